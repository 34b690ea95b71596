// Menu commands and application-wide keys of the main window
#include "base/common/zsystemutils.h"
#include "surfaces/mainwindow/zorvanewindow.h"

#include "drivers/devices/zcomdevmanager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "actions/commands/cmdmousehiddenonoutscreen.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "model/project/document/st_recentprojectstru.h"
#include "surfaces/mainwindow/dialogs/zaboutdialog.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/dialogs/settings/zcontactdialog.h"
#include "surfaces/externalpanels/zdmxkeyeditwidget.h"
#include "surfaces/dialogs/settings/zfeedback.h"
#include "surfaces/dialogs/settings/zlinkagedevicewidget.h"
#include "surfaces/externalpanels/zmidikeyeditwidget.h"
#include "surfaces/externalpanels/zosckeyeditwidget.h"
#include "drivers/hosts/zsdnetwork.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/toolkit/dialogs/zlogmsgdisplaydlg.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmenucommands.h"
#include "base/core/zmessageids.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediatypes.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "model/stage/zscreendetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "surfaces/shell/menus/zmenurules.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/commands/zsyssetting.h"
#include "actions/user/zusercallerimpl.h"

namespace zorvanewindowcommands {

void queueSetting(const QString &key, const QVariant &value)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{key, value}})));
}

// Opens an http or https address with the desktop; anything else is refused.
bool openWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

// A document of the application folder in the current language; empty when missing.
QString languageDocument(const char *base)
{
    const QString language = ZConfiger::instance()->getConfigString(QStringLiteral("Language"));
    const QString folder = ZConfiger::getApplicationInstallPath();
    for (const QString &name : {QStringLiteral("%1_%2.pdf").arg(QString::fromLatin1(base), language),
                                QStringLiteral("%1.pdf").arg(QString::fromLatin1(base))}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// The key a shortcut name spells; "Atl+V" is Alt+V, and Qt spells the page keys "PgUp", "PgDown".
QKeySequence keyOfName(const QString &name)
{
    if (name == QLatin1String("Atl+V"))
        return QKeySequence(Qt::ALT | Qt::Key_V);
    if (name == QLatin1String("PageUp"))
        return QKeySequence(Qt::Key_PageUp);
    if (name == QLatin1String("PageDown"))
        return QKeySequence(Qt::Key_PageDown);
    return QKeySequence(name);
}

} // namespace zorvanewindowcommands

void ZorvaneWindow::switchScreenMode(const QString &argument)
{
    // Mirroring and extending need a second output; a switch that cannot run says why
    if (ZScreenDetector::connectedOutputs().size() < 2) {
        ZTipDlg::information(this, tr("屏幕模式"), tr("只连接了一个输出，复制模式和扩展模式需要至少两个输出。"),
                             ZTipDlg::Ok);
        return;
    }
    if (!ZScreenDetector::switchDisplayMode(argument))
        ZTipDlg::information(this, tr("屏幕模式"), tr("屏幕模式切换失败。"), ZTipDlg::Ok);
}

void ZorvaneWindow::declareMenuEntries()
{
    using namespace zorvanewindowcommands;
    using Entry = ZMenuEntry;
    using ZMenuRules::projectOpen;
    using ZMenuRules::workRole;
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    const Entry::Rule never = [] { return false; };
    const Entry::Rule notStudy = [] { return !ZMenuRules::isStudyEdition(); };
    const auto roleIs = [](int role) { return Entry::Rule([role] { return workRole() == role; }); };
    const auto setting = [](const char *key) { return Entry::Rule([key] { return ZMenuRules::settingBool(key); }); };
    const int file = ZMenuId::FileMenu, hosts = ZMenuId::MultiHostMenu, windows = ZMenuId::WindowMenu;
    const int settings = ZMenuId::SettingMenu, help = ZMenuId::HelpMenu;

    std::vector<Entry> rows = {
        Entry::action(file, ZMenuId::NewProject, "新建工程", [this] { newProject(this, QString()); })
            .shortcut("Ctrl+N").withPicture("icon_xinjian.png"),
        Entry::action(file, ZMenuId::OpenProject, "打开工程", [this] { openProject(this); })
            .shortcut("Ctrl+O").withPicture("icon_openfile.png"),
        Entry::submenuOf(file, ZMenuId::RecentProjects, "最近打开").withPicture("icon_dakaizuijin.png"),
    };
    // The recent projects, newest first, as many as the list holds
    for (int i = 0; i <= ZMenuId::RecentProjectLast - ZMenuId::RecentProjectFirst; ++i) {
        const auto pathAt = [i] {
            QVector<st_RecentProjectStru> recent;
            ZProjectRecorder::instance()->projects(recent);
            return i < recent.size() ? recent[i].path : QString();
        };
        rows.push_back(Entry::action(file, ZMenuId::RecentProjectFirst + i, "",
                                     [user, i] {
                                         st_RecentProjectStru recent;
                                         ZProjectRecorder::instance()->recentProject(recent, i);
                                         if (!recent.path.isEmpty())
                                             user->openProject(recent.path);
                                     })
                           .under(ZMenuId::RecentProjects)
                           .withText(pathAt)
                           .shownWhen([pathAt] { return !pathAt().isEmpty(); }));
    }
    const std::vector<Entry> more = {
        Entry::separator(file),
        Entry::action(file, ZMenuId::SaveTemplate, "保存模板", [this] { saveAsTemplate(this); })
            .shortcut("Ctrl+T").withPicture("icon_baocun.png").enabledWhen(projectOpen),
        Entry::action(file, ZMenuId::SaveProject, "保存工程", [user] { user->saveProject(); })
            .shortcut("Ctrl+S").withPicture("icon_baocun.png").enabledWhen(projectOpen),
        Entry::action(file, ZMenuId::SaveProjectAs, "另存为", [this] { saveProjectAs(); })
            .withPicture("icon_lingcunwei.png").enabledWhen(projectOpen),
        Entry::action(file, ZMenuId::PackProject, "工程打包", [this] { packProject(this); })
            .withPicture("icon_dabao.png").enabledWhen(projectOpen),
        Entry::action(file, ZMenuId::ScheduledTasks, "时间设定", [] { ZScheduledManager::instance()->showTaskDialog(); })
            .withPicture("icon_zidongbeifen.png").enabledWhen(projectOpen),
        Entry::separator(file),
        Entry::action(file, ZMenuId::CloseProject, "关闭工程", [user] { user->closeProject(true); })
            .withPicture("icon_zidongbeifen.png").enabledWhen(projectOpen),
        Entry::separator(file),
        Entry::action(file, ZMenuId::Quit, "退出", [this] { onClose(); }).shortcut("Ctrl+W").withPicture("icon_tuichu.png"),

        Entry::submenuOf(hosts, ZMenuId::WorkModeMenu, "工作模式").withPicture("icon_suofang.png"),
        Entry::action(hosts, ZMenuId::MasterMode, "主端模式", [this] { switchWorkMode(ZMenuId::MasterMode); })
            .under(ZMenuId::WorkModeMenu).withCheck(roleIs(2)),
        Entry::action(hosts, ZMenuId::ControlMode, "控制模式", [this] { switchWorkMode(ZMenuId::ControlMode); })
            .under(ZMenuId::WorkModeMenu).withCheck(never).shownWhen(never),
        Entry::action(hosts, ZMenuId::BackupMode, "备端模式", [this] { switchWorkMode(ZMenuId::BackupMode); })
            .under(ZMenuId::WorkModeMenu).withCheck(roleIs(4)),
        Entry::action(hosts, ZMenuId::SlaveMode, "从端模式", [this] { switchWorkMode(ZMenuId::SlaveMode); })
            .under(ZMenuId::WorkModeMenu).withCheck(roleIs(8)),
        Entry::action(hosts, ZMenuId::ControlSettings, "控制端设置", [this] { showControlSettings(); })
            .withCheck(never).shownWhen(never),
        Entry::action(hosts, ZMenuId::MasterSettings, "主端设置", [this] { showMasterSettings(); })
            .withCheck(never).shownWhen(roleIs(2)),
        Entry::action(hosts, ZMenuId::SlaveSettings, "从端设置", [this] { showSlaveSettings(); })
            .withCheck(never).shownWhen(roleIs(8)),
        Entry::action(hosts, ZMenuId::ManageSlaves, "从端管理", [this] { manageSlaves(); })
            .withCheck(never).shownWhen(roleIs(2)),
        Entry::action(hosts, ZMenuId::ConnectControlled, "连接受控端",
                      [] {
                          ZSDNetwork *network = ZSDNetwork::instance();
                          network->enableRelation(2, !network->isRelationEnabled(2));
                      })
            .withCheck([] { return ZSDNetwork::instance()->isRelationEnabled(2); }).shownWhen(never),

        Entry::action(windows, ZMenuId::OutputsOnTop, "输出窗口置顶",
                      [] {
                          const bool top = !ZMenuRules::settingBool("OutputTop");
                          ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), top);
                          queueSetting(QStringLiteral("OutputTop"), top);
                      })
            .shortcut("Alt+9").withCheck(setting("OutputTop")).onBackupHostToo(),
        Entry::action(windows, ZMenuId::HideMouseOnOutputs, "输出隐藏鼠标", [this] { toggleMouseHiddenOnOutput(); })
            .shortcut("Ctrl+Alt+M").withCheck(setting("MouseHiddenOnOutScreen")).onBackupHostToo(),

        Entry::action(settings, ZMenuId::SystemSettings, "系统设置", [this] { showSystemSettings(0); })
            .shortcut("Ctrl+K").withPicture("icon_setting.png").onBackupHostToo(),
        Entry::action(settings, ZMenuId::DeviceLinkage, "设备联动",
                      [this] {
                          ZFrameDialog dialog(tr("设备联动"), new ZLinkageDeviceWidget, this, ZFrameDialog::Close,
                                              ZFrameDialog::Close, ZFrameDialog::ResizeFlags(), false,
                                              QMargins(20, 20, 20, 15));
                          execFrameFor(dialog, nullptr);
                      })
            .withPicture("icon_shebeiliandong.png"),
        Entry::action(settings, ZMenuId::ChooseSlaves, "从端管理", [this] { chooseSlaves(); })
            .withPicture("icon_congduanguanli.png").shownWhen([] { return workRole() != 8; }),
        Entry::submenuOf(settings, ZMenuId::ScreenModeMenu, "屏幕模式").withPicture("icon_shebeimoshi.png"),
        // Clone when every active display shows the same picture, else extend
        Entry::action(settings, ZMenuId::CloneScreens, "复制模式", [this] { switchScreenMode(QStringLiteral("/clone")); })
            .under(ZMenuId::ScreenModeMenu).withPicture("icon_gouxuan.png")
            .withCheck([] { return ZScreenDetector::getDisplayConfigType() == 2; }),
        Entry::action(settings, ZMenuId::ExtendScreens, "扩展模式", [this] { switchScreenMode(QStringLiteral("/extend")); })
            .under(ZMenuId::ScreenModeMenu).withPicture("icon_gouxuan.png")
            .withCheck([] { return ZScreenDetector::getDisplayConfigType() != 2; }),
        Entry::action(settings, ZMenuId::MidiMapping, "MIDI映射", [this] { ZMidiKeyEditWidget::runDialog(this); })
            .withPicture("icon_MIDI.png"),
        Entry::action(settings, ZMenuId::DmxMapping, "DMX映射", [this] { ZDmxKeyEditWidget::runDialog(this); })
            .withPicture("icon_DMX.png"),
        Entry::action(settings, ZMenuId::OscMapping, "OSC映射", [this] { ZOscKeyEditWidget::runDialog(this); })
            .withPicture("icon_OSC.png"),

        Entry::action(help, ZMenuId::Assistant, "Zorvane助手",
                      [this] {
                          const QString helper = assistantProgram();
                          if (!QFileInfo(helper).isExecutable() || !QProcess::startDetached(helper, QStringList()))
                              ZTipDlg::information(this, tr("Zorvane助手"), tr("Zorvane助手未安装。"), ZTipDlg::Ok);
                      })
            .onBackupHostToo(),
        Entry::action(help, ZMenuId::StudyVideo, "使用向导", [this] { playStudyVideo(); }).onBackupHostToo(),
        Entry::action(help, ZMenuId::UserManual, "用户手册",
                      [this] {
                          const QString manual = languageDocument("manual");
                          const QString site = ZConfiger::instance()->getConfigString(QStringLiteral("HelpWebSite"));
                          if (!manual.isEmpty())
                              openHelpFile(tr("用户手册"), manual);
                          else if (!openWebAddress(site))
                              ZTipDlg::information(this, tr("用户手册"), tr("用户手册未安装，也没有设置帮助网址。"),
                                                   ZTipDlg::Ok);
                      })
            .onBackupHostToo(),
        Entry::action(help, ZMenuId::HotKeySheet, "快捷键速查",
                      [this] {
                          const QString sheet = languageDocument("hotkey");
                          if (!sheet.isEmpty())
                              openHelpFile(tr("快捷键速查"), sheet);
                          else
                              ZTipDlg::information(this, tr("快捷键速查"), tr("快捷键速查表未安装。"), ZTipDlg::Ok);
                      })
            .onBackupHostToo(),
        Entry::action(help, ZMenuId::ContactUs, "联系我们", [this] { showHelpPage(new ZContactDialog, tr("联系我们")); })
            .onBackupHostToo(),
        Entry::action(help, ZMenuId::AboutProduct, "关于产品",
                      [this] { showHelpPage(new ZAboutDialog(versionText()), tr("关于产品")); })
            .onBackupHostToo(),
        Entry::action(help, ZMenuId::Feedback, "问题反馈", [this] { showHelpPage(new ZFeedback, tr("问题反馈")); })
            .onBackupHostToo(),
        // Run by its id only
        Entry::action(0, ZMenuId::LogPanel, "日志面板", [this] { showLogPanel(); }),
    };
    rows.insert(rows.end(), more.begin(), more.end());
    ZMenuCommands::declare(this, rows);

    // The group's update and switches, after the tool bar's connection entries
    ZMenuCommands::declare(this,
                           {
                               // The study edition has no host group to update
                               Entry::action(hosts, ZMenuId::Update, "更新",
                                             [this] {
                                                 if (!ZMenuRules::isStudyEdition())
                                                     updateConnectedHosts();
                                             })
                                   .shortcut("F6").withPicture("icon_gengxin.png").enabledWhen(notStudy),
                           },
                           ZMenuId::SlaveConnection);
    ZMenuCommands::declare(
        this,
        {
            Entry::action(hosts, ZMenuId::LinkageMode, "实时联动模式",
                          [] {
                              ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"),
                                                                    !ZMenuRules::settingBool("SyncCommandEnable"));
                          })
                .withCheck(setting("SyncCommandEnable")),
            Entry::action(hosts, ZMenuId::TiqMode, "Tiq",
                          [this] {
                              // The Tiq signal goes to the splicer: without one it stays off and says why
                              if (!ZMenuRules::settingBool(ZConfigKey::EnableZAR) && !ZComDevManager::instance()->hasSplicer())
                                  ZTipDlg::information(this, tr("Tiq"), tr("没有连接拼接器，无法开启Tiq。"), ZTipDlg::Ok);
                              else
                                  queueSetting(QLatin1String(ZConfigKey::EnableZAR), !ZMenuRules::settingBool(ZConfigKey::EnableZAR));
                          })
                .withCheck(setting(ZConfigKey::EnableZAR)),
            Entry::action(hosts, ZMenuId::RymMode, "Rym",
                          [] { queueSetting(QStringLiteral("enableRym"), !ZMenuRules::settingBool("enableRym")); })
                .withCheck(setting("enableRym")).shownWhen(never),
        },
        ZMenuId::UpdateSlaves);
}

void ZorvaneWindow::showHelpPage(ZDialogContentBase *page, const QString &title)
{
    // The about and contact pages have no standard buttons: their own button or the frame's close ends them
    const bool bare = qobject_cast<ZAboutDialog *>(page) || qobject_cast<ZContactDialog *>(page);
    ZFrameDialog dialog(title, page, bare ? ZFrameDialog::StandardButtons() : ZFrameDialog::Ok, this);
    if (bare)
        dialog.setMargin(0, 0, 0, 0);
    execFrameFor(dialog, nullptr);
}

void ZorvaneWindow::updateConnectedHosts()
{
    ZUserCallerImpl::instance()->startRealStage(true);
    if (!ZProjectManager::instance()->isProjectOpen())
        return;
    ZSDNetwork *network = ZSDNetwork::instance();
    if (network && network->isValid() && !network->connectedNames(0xffffff).isEmpty())
        return;
    ZTipDlg::information(this, tr("更新"), tr("没有连接的从端，工程只在本机更新。"), ZTipDlg::Ok);
}

bool ZorvaneWindow::cornerHit() const
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    return QRect(0, height() - 20, 100, 20).contains(cursor);
}

void ZorvaneWindow::registerShortcuts()
{
    using namespace zorvanewindowcommands;
    ZShortCutManager *keys = ZShortCutManager::instance();
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    const std::pair<const char *, std::function<void()>> table[] = {
        {"Ctrl+Shift+Alt+T", [this] { if (cornerHit()) createDock(); }},
        {"Ctrl+Shift+Alt+L", [this] { if (cornerHit()) showLogPanel(); }},
        {"Ctrl+L", [user] { user->lockEditArea(!ZMenuRules::settingBool("RT_Locked")); }},
        {"Ctrl+B", [user] { user->blackSwitch(!ZMenuRules::settingBool("RT_BlackOutput")); }},
        // The show's mute, as the mute buttons: the state it reads is the one the command writes
        {"Atl+V", [user] { user->setMute(!ZMenuRules::settingBool("Mute")); }},
        {"Space", [this] { toggleStagePlay(); }},
        {"F7", [this] { toggleLotteryDraw(); }},
        {"Up", [this] { officePreviousPage(); }},
        {"Down", [this] { officeNextPage(); }},
        {"Left", [this] { officePreviousPage(); }},
        {"Right", [this] { officeNextPage(); }},
        {"Alt+P", [this] { toggleOfficePlay(); }},
        {"PageUp", [this] { officePreviousPage(); }},
        {"PageDown", [this] { officeNextPage(); }},
        {"Alt+B", [this] { playStudyVideo(); }},
    };
    for (const auto &entry : table) {
        const QString name = QString::fromLatin1(entry.first);
        const QKeySequence key = keyOfName(name);
        keys->registerShortCut(name, key, entry.second, true);
        if (name == QLatin1String("Alt+P")) {
            if (ZShortCutHandler *handler = keys->defaultHandler())
                handler->setEnabled(QStringList{"Up", "Down", "Left", "Right"}, ZMenuRules::settingBool("OfficeUltraTurning"), false);
        }
    }
}

void ZorvaneWindow::bindMenuKeys()
{
    // The keys of the menu entries, named by their text, application-wide like the keys above
    ZMenuCommands::installKeyBinder([](const QString &key, QObject *owner, const std::function<void()> &trigger) {
        ZShortCutManager *keys = ZShortCutManager::instance();
        return owner ? keys->registerShortCut(key, QKeySequence(key), owner, trigger)
                     : keys->registerShortCut(key, QKeySequence(key), trigger);
    });
}

void ZorvaneWindow::toggleMouseHiddenOnOutput()
{
    const bool hidden = !ZMenuRules::settingBool("MouseHiddenOnOutScreen");
    ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::MouseHiddenOnOutScreen(hidden)));
}

void ZorvaneWindow::playStudyVideo()
{
    const QString path = QStringLiteral("%1//%2").arg(ZConfiger::getApplicationInstallPath(), tr("study.mp4"));
    if (QFileInfo::exists(path))
        openHelpFile(tr("学习"), path);
    else
        ZTipDlg::information(this, tr("学习"), tr("学习视频未安装。"), ZTipDlg::Ok);
}

void ZorvaneWindow::openHelpFile(const QString &title, const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ZTipDlg::information(this, title, tr("没有能打开%1的程序。").arg(QDir::toNativeSeparators(path)), ZTipDlg::Ok);
}

void ZorvaneWindow::showLogPanel()
{
    if (!m_logPanel) {
        auto *viewer = new ZLogMsgDisPlayDlg;
        m_logPanel = new ZFrameDialog(tr("日志面板"), viewer, ZFrameDialog::Ok, nullptr, true);
        // Sample entries of each level, so the viewer's filters show something to work on
        if (ZLogMsgManage *log = ZLogMsgManage::instance()) {
            log->info(64, QStringLiteral("Test ") + QStringLiteral("清空画布").repeated(18));
            log->warning(64, QStringLiteral("Test 画布上某些文件不能清除"));
            log->error(64, QStringLiteral("Test 画布清空错误"));
            log->error(1024, QStringLiteral("Test 文件传输错误"));
            log->error(2048, QStringLiteral("Test 内核错误信息"));
        }
    }
    m_logPanel->show();
}

void ZorvaneWindow::toggleStagePlay()
{
    // A held Space repeats while the command waits for the host group: one toggle at a time
    static bool running = false;
    if (running)
        return;
    const QStringList stages = ZUserCallerImpl::sideStages(ZMenuRules::settingBool("RealMode"));
    ZStageItem *stage = StageManagerGetter()->findStage(stages.first());
    const QList<ZProgramItem *> programs = stage ? stage->programList() : QList<ZProgramItem *>();
    if (programs.isEmpty())
        return;
    using Control = CmdImpl::UserCommand::StagePlayControl;
    const int mode = programs.first()->isProgramPlaying() ? Control::Pause : Control::Play;
    running = true;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Control(stages, mode, true)));
    running = false;
}

QList<ZMediaItemBase *> ZorvaneWindow::officeItemsOnOutput(int types)
{
    QList<ZMediaItemBase *> items;
    for (ZProgramItem *program : ZProgramManager::instance()->realStagePrograms()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(types)) {
            ZMediaItemBase *media = file->mediaItem();
            if (media && file->isTimeInSpan(-1) && !items.contains(media))
                items << media;
        }
    }
    return items;
}

void ZorvaneWindow::toggleOfficePlay()
{
    for (ZMediaItemBase *item : officeItemsOnOutput(MT_PPT)) {
        if (auto *deck = qobject_cast<ZPowerPointMediaItem *>(item))
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePlayPause(deck->guid(), !deck->isPlaying())));
    }
}

void ZorvaneWindow::officePreviousPage()
{
    CmdImpl::Media::OfficePrevNext::turnPages(officeItemsOnOutput(MT_PPT | MT_Word | MT_PDF | MT_Excel), true);
}

void ZorvaneWindow::officeNextPage()
{
    CmdImpl::Media::OfficePrevNext::turnPages(officeItemsOnOutput(MT_PPT | MT_Word | MT_PDF | MT_Excel), false);
}

void ZorvaneWindow::toggleLotteryDraw()
{
    ZLotteryMediaItem::toggleDrawsOnStage();
}
