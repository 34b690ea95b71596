#include "surfaces/views/ztoolbar.h"
#include "surfaces/views/zsurfacesviewsinit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidgetAction>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/shell/menus/zmenurules.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/settings/zglobaldisplayparamwidget.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/core/zstartuphooks.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"
#include "base/core/zservicehooks.h"

namespace ztoolbar {
const char kToolbar[] = ":/toolbar/Resources/toolbar/";
const char kControl[] = ":/control/Resources/control/";

QString picture(const char *folder, const char *name)
{
    return QString::fromLatin1(folder) + QString::fromLatin1(name);
}

std::function<void(QAction *)> shortcut(const QString &key)
{
    return [key](QAction *) { ZShortCutManager::instance()->activate(key); };
}

// The bars alive, for the exit hook
QList<QPointer<ZToolBar>> &liveToolBars()
{
    static QList<QPointer<ZToolBar>> bars;
    return bars;
}

bool isStudy()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Study");
}
} // namespace ztoolbar

void registerToolBarExitHook()
{
    using namespace ztoolbar;
    registerExitHook([] {
        const QList<QPointer<ZToolBar>> bars = liveToolBars();
        for (const QPointer<ZToolBar> &bar : bars) {
            if (bar)
                bar->releaseButtons();
        }
    });
}

QToolButton *addMenuToolButton(QToolBar *bar, const QString &strip, const QList<QAction *> &actions,
                               const std::function<void(QAction *)> &handler)
{
    const QIcon icon = iconFromImageStrip(strip);
    for (QAction *action : actions) {
        action->setIconVisibleInMenu(false);
        action->setIcon(icon);
    }
    auto *button = new QToolButton;
    QAction *widgetAction = bar->addWidget(button);
    widgetAction->setIcon(icon);
    button->setDefaultAction(actions.isEmpty() ? widgetAction : actions.first());
    if (actions.size() > 1) {
        auto *menu = new QMenu;
        menu->addActions(actions);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        QObject::connect(button, &QObject::destroyed, menu, &QObject::deleteLater);
    }
    QObject::connect(button, &QToolButton::triggered, button, [button, handler](QAction *action) {
        if (handler)
            handler(action);
        button->setDefaultAction(action);
    }, Qt::DirectConnection);
    return button;
}

QToolButton *addToggleToolButton(QToolBar *bar, const QString &uncheckedStrip, const QString &checkedStrip,
                                 QAction *action, const std::function<void(bool)> &handler)
{
    action->setIcon(iconFromImageStrip(uncheckedStrip));
    auto *button = new QToolButton;
    action->setCheckable(true);
    bar->addWidget(button);
    action->setIcon(iconFromImageStrip(uncheckedStrip));
    button->setDefaultAction(action);
    QObject::connect(action, &QAction::toggled, action, [action, handler, uncheckedStrip, checkedStrip](bool checked) {
        if (handler)
            handler(checked);
        action->setIcon(iconFromImageStrip(action->isChecked() ? checkedStrip : uncheckedStrip));
    }, Qt::DirectConnection);
    return button;
}

ZToolBar::ZToolBar(QWidget *parent)
    : QToolBar(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZToolBar"));
    resize(400, 300);
    setWindowTitle(tr("ZToolBar"));
    QMetaObject::connectSlotsByName(this);
    ZMsgEngine::instance()->subscribe(this, ZMsg::NetworkConnectionsChanged);
    ztoolbar::liveToolBars().append(this);
    m_slaveUpdater = [](const QStringList &names) { ZUserCallerImpl::instance()->syncProjectToHosts(names, false); };
}

ZToolBar::~ZToolBar()
{
    ztoolbar::liveToolBars().removeAll(this);
    ztoolbar::liveToolBars().removeAll(nullptr);
    ZMsgEngine::instance()->removeReceiver(this);
    messageHandlers.clear();
}

void ZToolBar::releaseButtons()
{
    const QList<QAction *> list = actions();
    for (QAction *action : list) {
        if (auto *holder = qobject_cast<QWidgetAction *>(action)) {
            removeAction(holder);
            delete holder;
        }
    }
    m_buttons.clear();
}

void ZToolBar::keep(QAction *action, QToolButton *button)
{
    m_actions.append(action);
    m_buttons.append(button);
}

void ZToolBar::customEvent(QEvent *event)
{
    const auto handler = messageHandlers.constFind(int(event->type()));
    if (handler != messageHandlers.constEnd() && *handler)
        (*handler)();
}

void ZToolBar::setupButtons()
{
    using ztoolbar::picture;
    using ztoolbar::shortcut;
    const struct
    {
        const char *name;
        const char *key;
        const char *folder;
        const char *strip;
    } keyed[] = {
        {"新建工程", "Ctrl+N", ztoolbar::kToolbar, "btn_xinjiangongcheng_dis_nor_hot_pre.png"},
        {"打开工程", "Ctrl+O", ztoolbar::kToolbar, "btn_dakaigongcheng_dis_nor_hot_pre.png"},
        {"保存工程", "Ctrl+S", ztoolbar::kToolbar, "btn_baocuigongcheng_dis_nor_hot_pre.png"},
        {"画布+", "Ctrl++", ztoolbar::kControl, "btn_fangda_dis_nor_hot_press.png"},
        {"画布-", "Ctrl+-", ztoolbar::kControl, "btn_suoxiao_dis_nor_hot_press.png"},
        {"回原点", "Ctrl+R", ztoolbar::kControl, "btn_huiyuandian_dis_nor_hot_press.png"},
    };
    for (int i = 0; i < 6; ++i) {
        const QString key = QString::fromLatin1(keyed[i].key);
        auto *action = new QAction(tr(keyed[i].name) + QStringLiteral("[%1]").arg(key), this);
        keep(action, addMenuToolButton(this, picture(keyed[i].folder, keyed[i].strip), {action}, shortcut(key)));
        if (i == 2)
            addSeparator();
    }
    auto *spacer = new QWidget(this);
    spacer->setFixedWidth(6);
    spacer->setStyleSheet(QStringLiteral("background:transparent;"));
    addWidget(spacer);

    ZConfiger *config = ZConfiger::instance();
    const bool showFps = config->getConfigBool(QStringLiteral("ShowFPS"));
    auto *fps = new QAction(showFps ? tr("隐藏帧率") : tr("显示帧率"), this);
    keep(fps, addToggleToolButton(this, picture(ztoolbar::kToolbar, "btn_fpsclose_dis_nor_hot_pre.png"),
                                  picture(ztoolbar::kToolbar, "btn_fpsopen_dis_nor_hot_pre.png"), fps,
                                  [fps](bool checked) { applyShowFps(fps, checked); }));
    ZMenuCommands::declare(fps, {ZMenuEntry::action(0, ZMenuId::ShowFps, "显示帧率", [fps] { fps->toggle(); })});
    fps->setChecked(showFps);

    auto *brightness = new QAction(tr("全局输出亮度/对比度"), this);
    keep(brightness, addMenuToolButton(this, picture(ztoolbar::kToolbar, "btn_liangdu_dis_nor_hot_pre.png"), {brightness},
                                       [this](QAction *) {
                                           auto *panel = new ZGlobalDisplayParamWidget;
                                           ZFrameDialog dialog(tr("全局输出亮度/对比度"), panel, this, ZFrameDialog::NoButton,
                                                               ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(),
                                                               false, QMargins(20, 26, 20, 10));
                                           execFrameFor(dialog, nullptr);
                                       }));

    auto *openAll = new QAction(tr("打开全部显示口"), this);
    keep(openAll, addMenuToolButton(this, picture(ztoolbar::kToolbar, "btn_dakaixianshikou_dis_nor_hot_pre.png"), {openAll},
                                    [](QAction *) { ZMonitorManager::instance()->setMonitorsOpened(true); }));
    auto *closeAll = new QAction(tr("关闭全部显示口"), this);
    keep(closeAll, addMenuToolButton(this, picture(ztoolbar::kToolbar, "btn_guanbixianshikou_dis_nor_hot_pre.png"), {closeAll},
                                     [](QAction *) { ZMonitorManager::instance()->setMonitorsOpened(false); }));
    // The canvas menu's output entries, after its return to the origin
    const int canvas = ZMenuId::StageMenu;
    ZMenuCommands::declare(
        this,
        {ZMenuEntry::separator(canvas), ZMenuEntry::separator(canvas),
         ZMenuEntry::action(canvas, ZMenuId::Brightness, "全局亮度/对比度调节", [brightness] { brightness->trigger(); }),
         ZMenuEntry::separator(canvas),
         ZMenuEntry::action(canvas, ZMenuId::OpenAllOutputs, "打开所有显示口", [openAll] { openAll->trigger(); })
             .withPicture(":/toolbar/Resources/toolbar/icon_dakaixsk.png"),
         ZMenuEntry::action(canvas, ZMenuId::CloseAllOutputs, "关闭所有显示口", [closeAll] { closeAll->trigger(); })
             .withPicture(":/toolbar/Resources/toolbar/icon_gbixsk.png")},
        ZMenuId::BackToOrigin);
    addSeparator();

    const bool study = ztoolbar::isStudy();
    auto *update = new QAction(tr("更新从端"), this);
    QToolButton *updateButton = addMenuToolButton(this, picture(ztoolbar::kToolbar, "btn_filetransfer_dis_nor_hot_pre.png"),
                                                  {update}, [this](QAction *) { chooseAndUpdateSlaves(); });
    keep(update, updateButton);
    if (study)
        updateButton->setDisabled(true);

    auto *slaves = new QAction(tr("连接从端"), this);
    QToolButton *slavesButton = addToggleToolButton(
        this, picture(ztoolbar::kToolbar, "btn_annex_dis_nor_hot_pre.png"),
        picture(ztoolbar::kToolbar, "btn_selannex_dis_nor_hot_pre.png"), slaves, [this, slaves](bool checked) {
            if (checked && !hasRelationToConnect(slaves, 8, tr("连接从端"), tr("没有设置从端，无法连接从端。")))
                return;
            ZSDNetwork::instance()->enableRelation(8, checked);
            slaves->setText(checked ? tr("断开主从连接") : tr("连接从端"));
        });
    keep(slaves, slavesButton);
    if (study)
        slavesButton->setDisabled(true);
    else if (config->getConfigBool(QStringLiteral("0SlaveAutoConnect")))
        slaves->trigger();

    auto *backup = new QAction(tr("连接备端"), this);
    QToolButton *backupButton = addToggleToolButton(
        this, picture(ztoolbar::kToolbar, "btn_backup_dis_nor_hot_pre.png"),
        picture(ztoolbar::kToolbar, "btn_selbackup_dis_nor_hot_pre.png"), backup, [this, backup](bool checked) {
            if (checked && !hasRelationToConnect(backup, 4, tr("连接备端"), tr("没有设置备端IP，无法连接备端。")))
                return;
            ZSDNetwork::instance()->enableRelation(4, checked);
            backup->setText(checked ? tr("断开主备连接") : tr("连接备端"));
        });
    keep(backup, backupButton);
    // The multi-host menu's connection entries follow its controlled-end entry, the update of the
    // chosen slaves follows "更新"; a master's only, none in the study edition
    const int hosts = ZMenuId::MultiHostMenu;
    const ZMenuEntry::Rule master = [] { return ZMenuRules::workRole() == 2; };
    const ZMenuEntry::Rule notStudy = [] { return !ZMenuRules::isStudyEdition(); };
    const auto relation = [](int kind) { return ZMenuEntry::Rule([kind] { return ZSDNetwork::instance()->isRelationEnabled(kind); }); };
    ZMenuCommands::declare(
        this,
        {ZMenuEntry::action(hosts, ZMenuId::BackupConnection, "连接备端", [backup] { backup->toggle(); })
             .withCheck(relation(4)).shownWhen(master).enabledWhen(notStudy),
         ZMenuEntry::action(hosts, ZMenuId::SlaveConnection, "连接从端", [slaves] { slaves->toggle(); })
             .withCheck(relation(8)).shownWhen(master).enabledWhen(notStudy)},
        ZMenuId::ConnectControlled);
    ZMenuCommands::declare(this,
                           {ZMenuEntry::action(hosts, ZMenuId::UpdateSlaves, "更新从端", [update] { update->trigger(); })
                                .shownWhen(master).enabledWhen(notStudy)},
                           ZMenuId::Update);
    if (study)
        backupButton->setDisabled(true);
    messageHandlers.insert(2514, [slaves, backup] {
        slaves->setChecked(false);
        backup->setChecked(false);
    });

    auto *refresh = new QAction(tr("更新") + QStringLiteral("[F6]"), this);
    QToolButton *refreshButton = addMenuToolButton(this, picture(ztoolbar::kToolbar, "btn_gengxin_dis_nor_hot_pre.png"),
                                                   {refresh}, shortcut(QStringLiteral("F6")));
    keep(refresh, refreshButton);
    if (study)
        refreshButton->setDisabled(true);
    m_buttonsMade = true;
}

void ZToolBar::applyShowFps(QAction *action, bool checked)
{
    const QList<ZRenderRectBase *> rects = ZRenderRectManager::instance()->getRenderRectList(
        [](ZRenderRectBase *rect) { return dynamic_cast<ZProgramFileItemBase *>(rect->owner()) != nullptr; });
    ZConfiger::instance()->setConfigValue(QStringLiteral("ShowFPS"), checked);
    action->setText(checked ? tr("隐藏帧率") : tr("显示帧率"));
    for (ZRenderRectBase *rect : rects) {
        if (ZRenderRectBase *frame = rect->renderFrame())
            frame->setFPSVisible(checked);
    }
}

bool ZToolBar::hasRelationToConnect(QAction *action, int relation, const QString &title, const QString &why)
{
    if (!ZSDNetwork::instance()->configuredConnections(relation).isEmpty())
        return true;
    // Nothing to connect: the button stays off and says why (a start that connects by itself
    // stays silent)
    {
        const QSignalBlocker blocker(action);
        action->setChecked(false);
    }
    if (m_buttonsMade)
        ZServiceHooks::tip(ZServiceHooks::WarningTip, title, why);
    return false;
}

void ZToolBar::chooseAndUpdateSlaves()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    auto *page = new ZDeviceSelectionWidget(8, true);
    page->refreshDeviceList();
    auto *dialog = new ZFrameDialog(tr("选择从端"), page, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                                    QApplication::activeWindow());
    dialog->updateButtonMask(ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel));
    dialog->setFixedWidth(800);
    QStringList kept;
    if (execFrameFor(*dialog, nullptr) == ZFrameDialog::Ok) {
        QStringList chosen;
        dialog->getResult(&chosen);
        const QStringList listed = network->connectionNames(8);
        for (const QString &name : chosen) {
            if (listed.contains(name))
                kept << name;
        }
    }
    delete dialog;
    if (m_slaveUpdater)
        m_slaveUpdater(kept);
}
