#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/panels/zetainputsrcargpage.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zpreplaninfopage.h"
#include "surfaces/dialogs/panels/zplayprogresspage.h"
#include "surfaces/dialogs/panels/zfiletransferpage.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/media/zmediatypes.h"

namespace {
// The second stages of the pre-edit and the real side: their files are Zeta input sources
const QString ZetaStages[2] = {QStringLiteral("{0707F2BA-3C29-49E9-929E-302A33AF785F}"),
                               QStringLiteral("{30ADCC20-7745-4EF4-A0C0-0EC15BFD740C}")};
} // namespace

ZProgFileQuickSettingDlg::ZProgFileQuickSettingDlg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZProgFileQuickSettingDlg"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_tabs);
    auto *setting = new QWidget;
    setting->setObjectName(QStringLiteral("tab_setting"));
    auto *settingColumn = new QVBoxLayout(setting);
    settingColumn->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(setting);
    m_stack->setObjectName(QStringLiteral("stackedWidget_setting"));
    m_stack->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget_setting{background:#0B0B0B;}"));
    settingColumn->addWidget(m_stack);
    m_tabs->addTab(setting, tr("   ") + tr("参数设置") + tr("   "));
    m_filePage = new ZProgramFileArgPage(m_stack);
    m_stack->insertWidget(0, m_filePage);
    m_prePlanPage = new ZPrePlanInfoPage(m_stack);
    m_stack->insertWidget(1, m_prePlanPage);
    m_zetaPage = new ZetaInputSrcArgPage(m_stack);
    m_stack->insertWidget(2, m_zetaPage);
    m_stack->setCurrentIndex(0);
    // The progress page follows the show only once the operator looks at it
    m_progressTab = new QWidget;
    m_progressTab->setObjectName(QStringLiteral("tab_playProgress"));
    auto *progressColumn = new QVBoxLayout(m_progressTab);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(m_progressTab, tr("   ") + tr("播放进度") + tr("   "));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_progressTab)
            progressPage();
    });
    m_transferPage = new ZFileTransferPage(22);
    m_tabs->addTab(m_transferPage, tr("更新"));
    ZMsgEngine *engine = ZMsgEngine::instance();
    // Drags over the tabs switch to the tab under them
    m_tabs->tabBar()->setAcceptDrops(true);
    m_tabs->tabBar()->setChangeCurrentOnDrag(true);
    for (int id : {ZMsg::EditForbidden, ZMsg::BlackSwitchEnd, ZMsg::EditFileSelected, ZMsg::CurrentItem,
                   ZMsg::LibraryChanged, ZMsg::ProjectCloseDone, ZMsg::BackToFirstPage,
                   ZMsg::WorkModeSwitched, ZMsg::CurrentControl})
        engine->subscribe(this, id);
}

ZPlayProgressPage *ZProgFileQuickSettingDlg::progressPage()
{
    if (!m_progressPage) {
        m_progressPage = new ZPlayProgressPage(m_progressTab);
        m_progressTab->layout()->addWidget(m_progressPage);
        m_progressPage->show();
        m_progressPage->showOpenPrograms();
    }
    return m_progressPage;
}

ZProgFileQuickSettingDlg::~ZProgFileQuickSettingDlg()
{
    ZMsgEngine::instance()->removeReceiver(this);
}

void ZProgFileQuickSettingDlg::setPagesEnabled(bool enabled)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(enabled);
}

void ZProgFileQuickSettingDlg::showPrePlanPage(ZPrePlanMediaItem *prePlan)
{
    if (!prePlan || !ZSafeObjectRegistry::instance()->isAlive(prePlan) || prePlan->inHiddenGroup())
        return;
    m_stack->setCurrentIndex(1);
    ZProgramManager::instance()->setCurSelectFile(nullptr);
}

void ZProgFileQuickSettingDlg::customEvent(QEvent *event)
{
    const bool realMode = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    switch (int(event->type())) {
    case ZMsg::EditForbidden:
    case ZMsg::BlackSwitchEnd: {
        // Editing forbidden (true) or allowed; in pre-edit mode nothing is forbidden
        const auto forbidden = int(event->type()) == ZMsg::EditForbidden ? zmsg::read<ZMsg::EditForbidden>(event)
                                                                         : zmsg::read<ZMsg::BlackSwitchEnd>(event);
        if (!forbidden || (!realMode && *forbidden))
            return;
        setPagesEnabled(!*forbidden);
        return;
    }
    case ZMsg::WorkModeSwitched:
        if (!realMode)
            setPagesEnabled(true);
        return;
    case ZMsg::LibraryChanged: {
        // A pre-plan picked in the program list or changed shows its page
        ZMediaItemBase *item = zmsg::read<ZMsg::LibraryChanged>(event);
        if (item && ZSafeObjectRegistry::instance()->isAlive(item))
            showPrePlanPage(qobject_cast<ZPrePlanMediaItem *>(item));
        return;
    }
    case ZMsg::CurrentControl:
        // A timeline control became current: it has no page here
        return;
    case ZMsg::EditFileSelected: {
        ZProgramFileItemBase *file = zmsg::read<ZMsg::EditFileSelected>(event);
        if (!file || !ZSafeObjectRegistry::instance()->isAlive(file) || !file->program())
            return;
        ZStageItem *stage = file->program()->renderStage();
        const bool zeta = stage && (stage->guid() == ZetaStages[0] || stage->guid() == ZetaStages[1]);
        m_stack->setCurrentIndex(zeta ? 2 : 0);
        return;
    }
    case ZMsg::ProjectCloseDone:
        m_stack->setCurrentIndex(0);
        return;
    case ZMsg::CurrentItem: {
        // A pre-plan selected in the library shows its information page
        ZMediaItemBase *node = zmsg::read<ZMsg::CurrentItem>(event);
        if (node && ZSafeObjectRegistry::instance()->isAlive(node) && node->mediaType() == MT_PrePlan)
            m_stack->setCurrentIndex(1);
        return;
    }
    case ZMsg::BackToFirstPage: {
        const auto index = zmsg::read<ZMsg::BackToFirstPage>(event);
        if (index && *index >= 0 && *index < m_stack->count())
            m_stack->setCurrentIndex(*index);
        return;
    }
    default:
        return;
    }
}
