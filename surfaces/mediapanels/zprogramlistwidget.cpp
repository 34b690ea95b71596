#include "surfaces/mediapanels/zprogramlistwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "surfaces/mediapanels/ztabcontainer.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZProgramListWidget::ZProgramListWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZProgramListWidget"));
    resize(1022, 630);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_tabContainer = new ZTabContainer(frame);
    m_tabContainer->setObjectName(QStringLiteral("tabContainer"));
    m_tabContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabContainer->setStyleSheet(QStringLiteral("background-color: transparent;"));
    frameLayout->addWidget(m_tabContainer);
    layout->addWidget(frame);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("frame_8"));
    bar->setFixedHeight(28);
    bar->setStyleSheet(QStringLiteral("background-color: #1d1d1d;"));
    bar->setLineWidth(0);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_12"));
    barLayout->setSpacing(6);
    barLayout->setContentsMargins(2, 1, 0, 0);
    auto *buttons = new QFrame(bar);
    buttons->setObjectName(QStringLiteral("frame_11"));
    buttons->setFixedWidth(60);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_15"));
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(5, 0, 0, 0);
    m_addFolder = new ZUILIB::ZToolButton(buttons);
    m_addFolder->setObjectName(QStringLiteral("btnAddFolder"));
    m_addFolder->setFixedSize(24, 24);
    m_addProgram = new ZUILIB::ZToolButton(buttons);
    m_addProgram->setObjectName(QStringLiteral("btnAddProgram"));
    m_addProgram->setFixedSize(24, 24);
    buttonLayout->addWidget(m_addFolder);
    buttonLayout->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttonLayout->addWidget(m_addProgram);
    barLayout->addWidget(buttons);
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(bar);
    ZUILIB::setButtonImageFile(m_addFolder, QStringLiteral(":/project/Resources/project/btn_addfile_dis_nor_hover_press.png"));
    ZUILIB::setButtonImageFile(m_addProgram,
                               QStringLiteral(":/project/Resources/project/btn_listaddyuan_dis_nor_hover_press.png"));

    connect(m_addProgram, &QAbstractButton::clicked, this, &ZProgramListWidget::onAddProgram);
    connect(m_addFolder, &QAbstractButton::clicked, m_tabContainer, &ZTabContainer::newGroupOnCurrentPage);
    connect(m_tabContainer, &ZTabContainer::currentChanged, this, [this](int index) { m_currentTab = index; });
    for (int id : {ZMsg::GroupCreated, ZMsg::GroupDeleting, ZMsg::ItemCreated, ZMsg::ItemRemoving,
                   ZMsg::WorkModeSwitched, ZMsg::SaveProgram, ZMsg::NodeAdded, ZMsg::NodeRemoving})
        ZMsgEngine::instance()->subscribe(this, id);
    // The tool tips concern the two buttons only
    m_addFolder->setAttribute(Qt::WA_Hover);
    m_addProgram->setAttribute(Qt::WA_Hover);
    m_addFolder->installEventFilter(this);
    m_addProgram->installEventFilter(this);
}

ZProgramListWidget::~ZProgramListWidget() = default;

bool ZProgramListWidget::isProgramLibraryGroup(const ZMediaGroup *group)
{
    return group && (group->groupType() & AcceptedGroupTypes);
}

void ZProgramListWidget::onAddProgram()
{
    // Into this panel's library, whatever group another panel made current: its folder becomes
    // the current group the save commands store into
    ZMediaGroup *folder = m_tabContainer->saveTarget();
    if (!folder)
        return;
    ZMediaManager::instance()->setCurrentGroup(folder);
    ZDynamicMenu::execCommand(folder->isKVGroup() ? ZMenuId::SaveAsMainKv : ZMenuId::SaveAsPreplan);
}

void ZProgramListWidget::WorkModeChanged(bool realMode)
{
    Q_UNUSED(realMode)
    ZStageManager *stages = ZStageManager::instance();
    for (const QString &id : {ZStageIds::OutputStage, ZStageIds::PreeditStage}) {
        ZStageItem *stage = stages->findStage(id);
        if (!stage)
            continue;
        for (ZProgramItem *program : stage->programList()) {
            ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
            // At most once around a chain that loops back on itself
            QList<ZPrePlanMediaItem *> seen;
            while (preplan && !seen.contains(preplan)) {
                seen.append(preplan);
                emit preplan->invokeTypeChanged(preplan->invokeType());
                preplan = preplan->cloneSource(false);
            }
        }
    }
}

void ZProgramListWidget::addGroup(ZMediaGroup *group)
{
    m_tabContainer->addGroup(group);
}

void ZProgramListWidget::addMedia(ZMediaItemBase *item)
{
    m_tabContainer->addMedia(item);
}

void ZProgramListWidget::removeGroup(ZMediaGroup *group)
{
    m_tabContainer->removeGroup(group);
}

void ZProgramListWidget::removeMedia(ZMediaItemBase *item)
{
    m_tabContainer->removeMedia(item);
}

namespace {
bool alive(ZMediaNode *node)
{
    ZMediaManager *manager = ZMediaManager::instance();
    return node && manager && manager->isNodeAlive(node);
}
} // namespace

void ZProgramListWidget::customEvent(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::GroupCreated:
        // The message may arrive after its node went (a project closed behind a queued add)
        if (ZMediaGroup *group = zmsg::read<ZMsg::GroupCreated>(event); alive(group) && isProgramLibraryGroup(group))
            addGroup(group);
        break;
    case ZMsg::GroupDeleting:
        if (ZMediaGroup *group = zmsg::read<ZMsg::GroupDeleting>(event))
            removeGroup(group);
        break;
    case ZMsg::ItemCreated:
        if (ZMediaItemBase *item = zmsg::read<ZMsg::ItemCreated>(event);
            alive(item) && isProgramLibraryGroup(item->parentGroup()))
            addMedia(item);
        break;
    case ZMsg::ItemRemoving:
        if (ZMediaItemBase *item = zmsg::read<ZMsg::ItemRemoving>(event))
            removeMedia(item);
        break;
    case ZMsg::NodeAdded:
    case ZMsg::NodeRemoving: {
        const bool attached = id == ZMsg::NodeAdded;
        ZMediaNode *node = attached ? zmsg::read<ZMsg::NodeAdded>(event) : zmsg::read<ZMsg::NodeRemoving>(event);
        if (!alive(node))
            break;
        if (auto *group = qobject_cast<ZMediaGroup *>(node); group && node->nodeType() == ZMediaNode::GroupNode) {
            if (isProgramLibraryGroup(group))
                attached ? addGroup(group) : removeGroup(group);
        } else if (auto *item = qobject_cast<ZMediaItemBase *>(node); item && isProgramLibraryGroup(item->parentGroup())) {
            attached ? addMedia(item) : removeMedia(item);
        }
        break;
    }
    case ZMsg::WorkModeSwitched:
        if (const auto real = zmsg::read<ZMsg::WorkModeSwitched>(event))
            WorkModeChanged(*real);
        break;
    case ZMsg::SaveProgram:
        if (const auto guid = zmsg::read<ZMsg::SaveProgram>(event)) {
            if (auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(*guid)))
                m_tabContainer->saveProgram(program);
        }
        break;
    default:
        break;
    }
}

bool ZProgramListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::HoverEnter) {
        if (watched == m_addFolder)
            m_addFolder->setToolTip(tr("新建分组"));
        else if (watched == m_addProgram)
            m_addProgram->setToolTip(m_currentTab != 0 ? tr("添加子节目") : tr("另存为节目"));
    }
    return QWidget::eventFilter(watched, event);
}
