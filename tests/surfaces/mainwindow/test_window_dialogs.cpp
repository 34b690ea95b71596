#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QUrl>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "base/common/zsystemutils.h"
#include <QHostAddress>
#include "surfaces/views/zhostcustomstatuswidget.h"
#include "chromefixtures.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "surfaces/mainwindow/dialogs/zaboutdialog.h"
#include "base/core/zcommandaction.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zcontactdialog.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "platform/zetafunc/zetafuncsim.h"
#include "drivers/devices/zetamanager.h"
#include "surfaces/dialogs/settings/zfeedback.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/dialogs/settings/zglobalconnectsetting.h"
#include "surfaces/dialogs/settings/zglobalprogramset.h"
#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "surfaces/dialogs/settings/zgroupnetworkbox.h"
#include "surfaces/dialogs/settings/zhostsetdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "surfaces/dialogs/settings/zprojectnamedialog.h"
#include "base/core/zfileinimanager.h"
#include "platform/zconfig/zconfigkeys.h"
#include "surfaces/dialogs/panels/zmakevideopage.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmsgengine.h"
#include "base/core/znetworkadatper.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/externalpanels/zosckeyeditwidget.h"
#include "surfaces/dialogs/settings/zpeeraddressrow.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/project/document/ztemplatemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace mainwindowdialogtest {

// Handles the next modal frame dialog from its own event loop: act sees the frame, then the frame
// ends with the button (a reject when the button is 0 or the frame has none).
void onNextFrame(const std::function<void(ZFrameDialog *)> &act, ZFrameDialog::StandardButton button)
{
    chrometest::onNextFrame([act, button](ZFrameDialog *frame) {
        act(frame);
        if (button && frame->button(button))
            frame->button(button)->click();
        else
            frame->reject();
    });
}

// The first widget of the frame whose class is or derives from the name.
QWidget *pageOf(ZFrameDialog *frame, const char *className)
{
    for (QWidget *widget : frame->findChildren<QWidget *>()) {
        if (widget->inherits(className))
            return widget;
    }
    return nullptr;
}

// Answers every modal frame dialog while it lives: a text input gets the text and Ok, a question
// Yes, anything else Ok; the label texts of each frame are kept in order.
class FrameAnswerer
{
public:
    explicit FrameAnswerer(const QString &input)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, input] {
            ZFrameDialog *frame = zvtest::activeFrameDialog();
            if (!frame || handled.contains(frame))
                return;
            QStringList texts;
            for (QLabel *label : frame->findChildren<QLabel *>())
                texts << label->text();
            seen << texts.join(QLatin1Char('|'));
            if (auto *edit = frame->findChild<QLineEdit *>())
                edit->setText(input);
            QAbstractButton *answer = nullptr;
            for (QAbstractButton *button : frame->buttonRow()) {
                const ZFrameDialog::StandardButton which = ZFrameDialog::standardButton(button);
                if (which == ZFrameDialog::Yes || (which == ZFrameDialog::Ok && !answer))
                    answer = button;
            }
            // Clicked from the loop, so that a question the click opens is answered too
            if (answer)
                QMetaObject::invokeMethod(answer, &QAbstractButton::click, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(frame, &ZFrameDialog::reject, Qt::QueuedConnection);
            handled << frame;
        });
        timer.start(20);
    }

    QTimer timer;
    QStringList seen;
    // Frames answered and still alive (a gone frame's entry turns null).
    QList<QPointer<ZFrameDialog>> handled;
};

class WindowDialogTest : public chrometest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        client.local.program = QStringLiteral("Vox");
    }

    chrometest::ScriptedClient client;
};

TEST_F(WindowDialogTest, EachDialogEntryOpensItsPageInAFrameTitledAfterTheEntry)
{
    chrometest::NetworkScope scope(&client, 2);
    const struct
    {
        int id;
        const char *title;
        const char *page;
    } entries[] = {
        {2050, "联系我们", "ZContactDialog"},     {2051, "关于产品", "ZAboutDialog"},
        {2052, "问题反馈", "ZFeedback"},          {2085, "设备联动", "ZLinkageDeviceWidget"},
        {2088, "MIDI映射", "ZMidiKeyEditWidget"}, {2091, "DMX映射", "ZDmxKeyEditWidget"},
        {2095, "OSC映射", "ZOscKeyEditWidget"},   {2306, "控制端设置", "ZControlSetDlg"},
        {2307, "主端设置", "ZHostSetDlg"},        {2308, "从端设置", "ZSlaveSetDlg"},
        {2081, "系统设置", "ZGlobalSettingNewDlg"},
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.id);
        QString title;
        bool hasPage = false;
        onNextFrame(
            [&](ZFrameDialog *frame) {
                title = frame->windowTitle();
                hasPage = pageOf(frame, entry.page) != nullptr;
            },
            ZFrameDialog::StandardButton(0));
        ZDynamicMenu::execCommand(entry.id);
        EXPECT_EQ(title, QString::fromUtf8(entry.title));
        EXPECT_TRUE(hasPage) << entry.page;
    }
    for (int bits : {2, 4, 8})
        EXPECT_TRUE(ZSDNetwork::instance()->configuredConnections(bits).isEmpty()) << "closing the role pages applies nothing";
}

TEST_F(WindowDialogTest, HelpPagesTellOnlyWhatThisProgramHas)
{
    // The about page ends itself with its confirm button and shows the window's version
    QString version;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            version = frame->findChild<QLabel *>(QStringLiteral("label_version"))->text();
            EXPECT_TRUE(frame->buttonRow().isEmpty());
            frame->findChild<QAbstractButton *>(QStringLiteral("btnConfirm"))->click();
        },
        ZFrameDialog::StandardButton(0));
    ZDynamicMenu::execCommand(2051);
    EXPECT_EQ(version, ZorvaneWindow::versionText());

    // The contact page links http and https web sites only; the feedback page's mail line shows no
    // web site (no mail address ships)
    const std::pair<const char *, const char *> sites[] = {
        {"https://example.org/help", "<a href=\"https://example.org/help\" style=\"color:#2687fe; "
                                     "text-decoration:underline;\">https://example.org/help</a>"},
        {"javascript:alert(1)", "未设置网址"},
        {"", "未设置网址"},
    };
    for (const auto &[site, shown] : sites) {
        config->setConfigValue(QStringLiteral("HelpWebSite"), QString::fromLatin1(site));
        ZFeedback feedback;
        ZContactDialog contact;
        EXPECT_TRUE(feedback.addressLabel()->text().isEmpty()) << site;
        EXPECT_EQ(contact.addressLabel()->text(), QString::fromUtf8(shown)) << site;
    }
    EXPECT_EQ(ZContactDialog().size(), QSize(360, 383));

    // Contact closes only by its frame's close button: no standard buttons
    bool bare = false;
    onNextFrame([&](ZFrameDialog *frame) { bare = frame->buttonRow().isEmpty(); }, ZFrameDialog::StandardButton(0));
    ZDynamicMenu::execCommand(2050);
    EXPECT_TRUE(bare);

    // The OSC mapping page opens on the general actions with their addresses
    QString address;
    int rows = -1;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *page = static_cast<ZOscKeyEditWidget *>(pageOf(frame, "ZOscKeyEditWidget"));
            rows = page->tableWidget()->rowCount();
            address = page->tableWidget()->item(0, 2)->text();
        },
        ZFrameDialog::StandardButton(0));
    ZDynamicMenu::execCommand(2095);
    EXPECT_EQ(rows, 14);
    EXPECT_EQ(address, QStringLiteral("/osc/play/Globalplay"));
}

TEST_F(WindowDialogTest, TheProjectNamePageGivesFolderFileAndPath)
{
    ZFileIniManager::setValue(QStringLiteral("ProjectPath"), QString());
    ZProjectNameDialog page;
    EXPECT_EQ(page.folderBox()->text(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_TRUE(page.nameBox()->text().startsWith(QStringLiteral("工程-")));
    // Characters a file name cannot hold are not taken, nor a 33rd character
    page.nameBox()->clear();
    page.nameBox()->insert(QStringLiteral("a/b"));
    EXPECT_FALSE(page.nameBox()->text().contains(QLatin1Char('/')));
    page.nameBox()->setText(QString(40, QLatin1Char('x')));
    EXPECT_EQ(page.nameBox()->text().size(), 32);
    page.nameBox()->setText(QStringLiteral("  秀  "));
    page.folderBox()->setText(QStringLiteral("/tmp/shows"));
    QStringList result;
    page.getParam(&result);
    EXPECT_EQ(result, (QStringList{"/tmp/shows", "秀.Vox", "/tmp/shows/秀.Vox"}));
    // Blank names and folders are refused with a warning
    const std::pair<const char *, const char *> blanks[] = {{"   ", "工程名不能为空."}, {"秀", "工程路径不能为空."}};
    for (const auto &[name, told] : blanks) {
        page.nameBox()->setText(QString::fromUtf8(name));
        page.folderBox()->setText(*name == ' ' ? QStringLiteral("/tmp") : QStringLiteral("  "));
        QString text;
        chrometest::answerNextDialog(ZFrameDialog::Ok, &text);
        EXPECT_FALSE(page.onOk());
        EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << qPrintable(text);
    }
}

TEST_F(WindowDialogTest, TheProjectNamePageKeepsAScreenSizeWithinLimitsAndRefusesZero)
{
    ZProjectNameDialog page;
    page.nameBox()->setText(QStringLiteral("秀"));
    page.folderBox()->setText(QStringLiteral("/tmp"));
    // The row is there but not shown; its entries start at 1920 and 1080
    EXPECT_FALSE(page.widthBox()->isVisibleTo(&page));
    EXPECT_EQ(page.widthBox()->text(), QStringLiteral("1920"));
    EXPECT_EQ(page.heightBox()->text(), QStringLiteral("1080"));
    // Past 3840 (2160) the entry goes back to the last size taken
    page.widthBox()->setText(QStringLiteral("1280"));
    page.widthBox()->setText(QStringLiteral("4000"));
    EXPECT_EQ(page.widthBox()->text(), QStringLiteral("1280"));
    page.heightBox()->setText(QStringLiteral("2161"));
    EXPECT_EQ(page.heightBox()->text(), QStringLiteral("1080"));
    page.heightBox()->setText(QStringLiteral("720"));
    EXPECT_TRUE(page.onOk());
    EXPECT_EQ(page.canvasSize(), QSize(1280, 720));
    for (QLineEdit *entry : {page.widthBox(), page.heightBox()}) {
        const QString kept = entry->text();
        entry->setText(QStringLiteral("0"));
        QString text;
        chrometest::answerNextDialog(ZFrameDialog::Ok, &text);
        EXPECT_FALSE(page.onOk());
        EXPECT_TRUE(text.contains(QStringLiteral("屏幕宽高不能为0"))) << qPrintable(text);
        entry->setText(kept);
    }
    EXPECT_EQ(page.canvasSize(), QSize(1280, 720));
}

// A second new project is proposed in the folder the first was made in, typed or made there
TEST_F(WindowDialogTest, ASecondNewProjectIsProposedInTheFolderOfTheFirst)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString typed = home.filePath(QStringLiteral("shows"));
    ZFileIniManager::setValue(QStringLiteral("ProjectPath"), QString());
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *page = static_cast<ZProjectNameDialog *>(pageOf(frame, "ZProjectNameDialog"));
            ASSERT_NE(page, nullptr);
            page->nameBox()->setText(QStringLiteral("first"));
            page->folderBox()->setText(typed);
            // The missing folder is made
            onNextFrame([](ZFrameDialog *) {}, ZFrameDialog::Yes);
        },
        ZFrameDialog::Ok);
    ASSERT_TRUE(window->newProject(window, QString()));
    ASSERT_TRUE(QFileInfo(typed).isDir());
    QString proposed;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *page = static_cast<ZProjectNameDialog *>(pageOf(frame, "ZProjectNameDialog"));
            ASSERT_NE(page, nullptr);
            proposed = page->folderBox()->text();
        },
        ZFrameDialog::Cancel);
    EXPECT_FALSE(window->newProject(window, QString()));
    EXPECT_EQ(proposed, typed);
    ZProjectManager::instance()->closeWithoutAsking();
    ZFileIniManager::setValue(QStringLiteral("ProjectPath"), QString());
}

// The recording's folder is that of the last new project: "选择路径" in the new-project dialog keeps
// the chosen folder for the user, and the make-video page of the project made there proposes it.
TEST_F(WindowDialogTest, TheRecordingIsProposedInTheFolderOfTheNewProject)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString chosen = home.filePath(QStringLiteral("shows"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), QString());
    QString shown;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *page = static_cast<ZProjectNameDialog *>(pageOf(frame, "ZProjectNameDialog"));
            ASSERT_NE(page, nullptr);
            page->nameBox()->setText(QStringLiteral("recorded"));
            // The folder dialog, answered with the folder typed into it
            QTimer poll;
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                poll.stop();
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            poll.start();
            page->findChild<QPushButton *>(QStringLiteral("button_SelectPath"))->click();
            shown = page->folderBox()->text();
        },
        ZFrameDialog::Ok);
    ASSERT_TRUE(window->newProject(window, QString()));
    EXPECT_EQ(shown, chosen);
    ZProjectManager *projects = ZProjectManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    EXPECT_EQ(ZFileIniManager::getValue(QLatin1String(ZUserKey::ProjectPath)).toString(), chosen);

    ZMakeVideoPage recording;
    EXPECT_EQ(recording.findChild<QLineEdit *>(QStringLiteral("editPath"))->text().toStdString(), chosen.toStdString());
    projects->closeWithoutAsking();
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), QString());
}

TEST_F(WindowDialogTest, NewProjectAsksBeforeOverwritingOrMakingAFolder)
{
    QTemporaryDir folder;
    QFile existing(folder.filePath(QStringLiteral("show.Vox")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    auto fill = [](ZFrameDialog *frame, const QString &name, const QString &where) {
        auto *page = static_cast<ZProjectNameDialog *>(pageOf(frame, "ZProjectNameDialog"));
        ASSERT_NE(page, nullptr);
        page->nameBox()->setText(name);
        page->folderBox()->setText(where);
    };
    auto labels = [](ZFrameDialog *frame) {
        QStringList texts;
        for (QLabel *label : frame->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    };

    // An existing file: No shows a fresh page, which is cancelled
    QString question;
    bool freshPage = false;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            fill(frame, QStringLiteral("show"), folder.path());
            onNextFrame(
                [&](ZFrameDialog *box) {
                    question = labels(box);
                    onNextFrame(
                        [&](ZFrameDialog *again) {
                            auto *page = static_cast<ZProjectNameDialog *>(pageOf(again, "ZProjectNameDialog"));
                            freshPage = page && page->nameBox()->text().startsWith(QStringLiteral("工程-"));
                        },
                        ZFrameDialog::Cancel);
                },
                ZFrameDialog::No);
        },
        ZFrameDialog::Ok);
    EXPECT_FALSE(window->newProject(window, QString()));
    EXPECT_TRUE(question.contains(QStringLiteral("文件已存在，是否覆盖?"))) << qPrintable(question);
    EXPECT_TRUE(freshPage);

    // A missing folder: No makes nothing; a folder whose parent is missing cannot be made
    const struct
    {
        QString where;
        ZFrameDialog::StandardButton answer;
        const char *told;
    } folders[] = {{folder.filePath(QStringLiteral("new")), ZFrameDialog::No, nullptr},
                   {folder.filePath(QStringLiteral("no/such")), ZFrameDialog::Yes, "创建保存路径失败，请重新选择路径"}};
    for (const auto &f : folders) {
        QString asked;
        QString told;
        onNextFrame(
            [&](ZFrameDialog *frame) {
                fill(frame, QStringLiteral("秀"), f.where);
                onNextFrame(
                    [&](ZFrameDialog *box) {
                        asked = labels(box);
                        if (f.told)
                            onNextFrame([&](ZFrameDialog *warning) { told = labels(warning); }, ZFrameDialog::Yes);
                    },
                    f.answer);
            },
            ZFrameDialog::Ok);
        EXPECT_FALSE(window->newProject(window, QString()));
        EXPECT_TRUE(asked.contains(QStringLiteral("保存路径不存在，是否要新建?"))) << qPrintable(asked);
        if (f.told)
            EXPECT_TRUE(told.contains(QString::fromUtf8(f.told))) << qPrintable(told);
        EXPECT_FALSE(QFileInfo::exists(f.where));
    }
}

TEST_F(WindowDialogTest, SystemSettingsOpenOnTheirPageAndApplyOnOk)
{
    config->setConfigValue(QStringLiteral("defaultEnableZAR"), false);
    config->setConfigValue(QStringLiteral("ControlAddress"), QString());
    // The key opens the general page; Cancel applies nothing
    int page = -1;
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *settings = static_cast<ZGlobalSettingNewDlg *>(pageOf(frame, "ZGlobalSettingNewDlg"));
            page = settings->curPage();
            settings->connectPage()->tiqBox()->setChecked(true);
        },
        ZFrameDialog::Cancel);
    ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+K"));
    EXPECT_EQ(page, 0);
    // 2402 opens the connection page; Ok applies the Tiq default by command and stores the address
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *settings = static_cast<ZGlobalSettingNewDlg *>(pageOf(frame, "ZGlobalSettingNewDlg"));
            page = settings->curPage();
            EXPECT_EQ(settings->pageList()->currentItem()->text(), QStringLiteral("连接设置"));
            settings->connectPage()->tiqBox()->setChecked(true);
            settings->connectPage()->addressBox()->setText(QStringLiteral("10.1.2.3"));
        },
        ZFrameDialog::Ok);
    zmsg::post<ZMsg::OpenConnectionSettings>(nullptr, false);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(config->getConfigString(QStringLiteral("ControlAddress")), QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("defaultEnableZAR")); }, 10000));
    // A text that is no address leaves the stored one
    ZGlobalConnectSetting connection;
    connection.addressBox()->setValidator(nullptr);
    connection.addressBox()->setText(QStringLiteral("10.1.2"));
    QVariantMap changed;
    connection.getChangedSettings(changed);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(config->getConfigString(QStringLiteral("ControlAddress")), QStringLiteral("10.1.2.3"));
}

// A new equipment name typed in the settings is this host's name on the network, and the status
// bar shows it at once
TEST_F(WindowDialogTest, ANewEquipmentNameShowsInTheStatusBarAtOnce)
{
    chrometest::NetworkScope scope(&client, 2);
    client.local.name = QStringLiteral("vm");
    client.local.address = QHostAddress(QStringLiteral("127.0.0.1"));
    const QVariant saved = config->configVariant(QStringLiteral("EquipmentName"));
    auto *status = window->findChild<ZHostCustomStatusWidget *>();
    ASSERT_NE(status, nullptr);
    zmsg::post<ZMsg::NetworkConnectionsChanged>(
        nullptr, ZNetConnectRoleMessage(ZSDNetwork::instance()->role(), 0), false);
    ASSERT_EQ(status->ui().label_masterInfo->text(), QStringLiteral("本机:vm (127.0.0.1)"));
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *settings = static_cast<ZGlobalSettingNewDlg *>(pageOf(frame, "ZGlobalSettingNewDlg"));
            settings->programPage()->nameBox()->setText(QStringLiteral("StageA"));
        },
        ZFrameDialog::Ok);
    ZDynamicMenu::execCommand(2081);
    EXPECT_EQ(ZSDNetwork::instance()->ownData().name, QStringLiteral("StageA"));
    EXPECT_TRUE(zvtest::waitUntil(
        [&] { return status->ui().label_masterInfo->text() == QStringLiteral("本机:StageA (127.0.0.1)"); }, 5000))
        << qPrintable(status->ui().label_masterInfo->text());
    EXPECT_EQ(config->getConfigString(QStringLiteral("EquipmentName")), QStringLiteral("StageA"));
    config->setConfigValue(QStringLiteral("EquipmentName"), saved);
}

TEST_F(WindowDialogTest, TheGroupKeyTypedInTheSettingsStaysOnThisHost)
{
    chrometest::NetworkScope scope(&client, 2);
    client.addHost(QStringLiteral("10.0.0.4:Vox"), 4);
    config->setConfigValue(QStringLiteral("GroupKey"), QStringLiteral("old-secret"));
    config->setConfigValue(QStringLiteral("SDNetworkPort"), 57301);
    client.sent.clear();
    onNextFrame(
        [](ZFrameDialog *frame) {
            auto *settings = static_cast<ZGlobalSettingNewDlg *>(pageOf(frame, "ZGlobalSettingNewDlg"));
            ZGroupNetworkBox *box = settings->programPage()->networkBox();
            QTest::keyClicks(box->keyBox(), QStringLiteral("new-secret"));
            box->portBox()->setValue(57400);
        },
        ZFrameDialog::Ok);
    ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+K"));
    EXPECT_EQ(config->getConfigString(QStringLiteral("GroupKey")), QStringLiteral("new-secret"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigInt(QStringLiteral("SDNetworkPort")) == 57400; }, 10000));
    // The other changes went to the stand-by host by command; the key in none that reaches a host
    // (a command for no role bits reaches none)
    bool portSent = false;
    for (const auto &sent : qAsConst(client.sent)) {
        if (sent.bits == 0)
            continue;
        const QVariantMap values = sent.pack.indexedValue(0).toMap();
        EXPECT_FALSE(values.contains(QStringLiteral("GroupKey"))) << "command " << sent.type;
        portSent = portSent || values.contains(QStringLiteral("SDNetworkPort"));
    }
    EXPECT_TRUE(portSent) << "the settings command was forwarded";
}

TEST_F(WindowDialogTest, RolePagesApplyTheirSettingsAndConnectionsOnlyOnOk)
{
    chrometest::NetworkScope scope(&client, 2);
    ZSDNetwork::instance()->setConnections(8, {QStringLiteral("10.0.0.20:Vox")});
    config->setConfigValue(QStringLiteral("0SlaveAutoConnect"), false);
    config->setConfigValue(QStringLiteral("PrePlanSysnMode"), 0);

    // Master: the stand-by address and the auto-connect box; Cancel first, then Ok
    for (const auto button : {ZFrameDialog::Cancel, ZFrameDialog::Ok}) {
        onNextFrame(
            [](ZFrameDialog *frame) {
                auto *page = static_cast<ZHostSetDlg *>(pageOf(frame, "ZHostSetDlg"));
                page->standbyRow()->addressBox()->setText(QStringLiteral("10.0.0.7"));
                page->autoConnectBox()->setChecked(true);
            },
            button);
        ZDynamicMenu::execCommand(2307);
    }
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("0SlaveAutoConnect")));
    EXPECT_EQ(ZSDNetwork::instance()->configuredConnections(4), QStringList{QStringLiteral("10.0.0.7:Vox")});
    EXPECT_EQ(ZSDNetwork::instance()->configuredConnections(8), QStringList{QStringLiteral("10.0.0.20:Vox")});

    // Control: a complete address names the peer; a partial one leaves the connection as it was;
    // an empty box breaks it
    const std::pair<const char *, QStringList> typedCases[] = {
        {"10.0.1.4", {QStringLiteral("10.0.1.4:Vox")}},
        {"10.0.1", {QStringLiteral("10.0.1.4:Vox")}},
        {"10.0.1.", {QStringLiteral("10.0.1.4:Vox")}},
        {"", {}},
    };
    for (const auto &[typed, expected] : typedCases) {
        onNextFrame(
            [typed = typed](ZFrameDialog *frame) {
                pageOf(frame, "ZPeerAddressRow")->findChild<QLineEdit *>()->setText(QString::fromLatin1(typed));
            },
            ZFrameDialog::Ok);
        ZDynamicMenu::execCommand(2306);
        EXPECT_EQ(ZSDNetwork::instance()->configuredConnections(2), expected) << typed;
    }
    // The master's stand-by row alike
    onNextFrame([](ZFrameDialog *frame) {
        static_cast<ZHostSetDlg *>(pageOf(frame, "ZHostSetDlg"))->standbyRow()->addressBox()->setText(QStringLiteral("10.0"));
    }, ZFrameDialog::Ok);
    ZDynamicMenu::execCommand(2307);
    EXPECT_EQ(ZSDNetwork::instance()->configuredConnections(4), QStringList{QStringLiteral("10.0.0.7:Vox")});

    // Slave: the pre-plan match by name
    onNextFrame([](ZFrameDialog *frame) { pageOf(frame, "QComboBox")->setProperty("currentIndex", 1); },
                ZFrameDialog::Ok);
    ZDynamicMenu::execCommand(2308);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("PrePlanSysnMode")), 1);

    // The work-mode switch to slave writes the role, then opens the slave page
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    QString title;
    onNextFrame([&](ZFrameDialog *frame) { title = frame->windowTitle(); }, ZFrameDialog::Cancel);
    ZDynamicMenu::execCommand(2337);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")), 8);
    EXPECT_EQ(title, QStringLiteral("从端设置"));
}

TEST_F(WindowDialogTest, ConnectToTheControlledHostTogglesRelationTwo)
{
    chrometest::NetworkScope scope(&client, 1);
    ZSDNetwork *network = ZSDNetwork::instance();
    network->setConnections(2, {QStringLiteral("10.0.0.9:Vox")});
    ASSERT_FALSE(network->isRelationEnabled(2));
    ZDynamicMenu::execCommand(2310);
    EXPECT_TRUE(network->isRelationEnabled(2));
    EXPECT_EQ(client.madeConnections.value(2), QStringList{QStringLiteral("10.0.0.9:Vox")});
    ZDynamicMenu::execCommand(2310);
    EXPECT_FALSE(network->isRelationEnabled(2));
    EXPECT_EQ(client.madeConnections.value(2), QStringList());
}

// The Zeta connection of message 1109 on the simulated device: serial by the port name's trailing
// number, network by the adapter's IPv4 address and the device's "address:port".
TEST_F(WindowDialogTest, ZetaConnectionFollowsTheSettings)
{
    ZetaFuncSim *device = ZetaFuncSim::of(ZetaManager::instance()->funcObject());
    ASSERT_NE(device, nullptr);
    QString mac;
    QString local;
    for (const ZNetworkAdapterInfo &adapter : ZNetworkAdatper::systemAdapters()) {
        local = adapterIpv4Address(adapter.hardwareAddress);
        if (!local.isEmpty()) {
            mac = adapter.hardwareAddress;
            break;
        }
    }
    ASSERT_FALSE(local.isEmpty()) << "no adapter with an IPv4 address";
    const struct
    {
        int mode;
        const char *port;
        const char *target;
        const char *call;
    } cases[] = {
        {1, "ttyUSB3", "", "connectSerial(3,9600)"},
        {1, "COM12", "", "connectSerial(12,9600)"},
        {1, "无", "", nullptr},
        {1, "COM", "", nullptr},
        {0, "", "192.168.5.6:5000", "connectNetwork(192,168,5,6,5000)"},
        {0, "", "192.168.5:5000", nullptr},
        {0, "", "192.168.5.6", nullptr},
        {2, "COM4", "192.168.5.6:5000", nullptr},
    };
    // The rate chosen on the connection page of the settings dialog: the page stores the index
    // of its entry, the serial link opens with the rate
    onNextFrame(
        [&](ZFrameDialog *frame) {
            auto *settings = static_cast<ZGlobalSettingNewDlg *>(pageOf(frame, "ZGlobalSettingNewDlg"));
            settings->connectPage()->baudRateBox()->setCurrentText(QStringLiteral("9600"));
        },
        ZFrameDialog::Ok);
    ZMsgEngine::instance()->postMessage(2402, std::any(), false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigInt(ZConfigKey::LyraBaudRateWithZeta) == 3; }, 10000))
        << config->getConfigInt(ZConfigKey::LyraBaudRateWithZeta);
    config->setConfigValue(QStringLiteral("LyraAdapterMacAddressWithZeta"), mac);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + c.target);
        config->setConfigValue(QStringLiteral("LyraConnectModeWithZeta"), c.mode);
        config->setConfigValue(QStringLiteral("LyraCOMNameWithZeta"), QString::fromUtf8(c.port));
        config->setConfigValue(QStringLiteral("ZetaOfIpAddressSplitPort"), QString::fromLatin1(c.target));
        ASSERT_TRUE(device->waitIdle(5000));
        const size_t before = device->state().calls.size();
        zmsg::post<ZMsg::ApplyZetaConnection>(nullptr, false);
        ASSERT_TRUE(device->waitIdle(5000));
        const std::vector<std::string> calls = device->state().calls;
        if (c.call) {
            ASSERT_EQ(calls.size(), before + 1);
            EXPECT_EQ(calls.back(), c.call);
        } else {
            EXPECT_EQ(calls.size(), before);
        }
    }
}

// The store as a fresh install has it for the key: nothing in the file, and what the start gives.
void asFreshlyInstalled(const char *key)
{
    ZConfiger *config = ZConfiger::instance();
    QSettings file(config->settingsFilePath(), QSettings::IniFormat);
    file.remove(QLatin1String(key));
    file.sync();
    config->configs.remove(QLatin1String(key));
    config->loadConfig();
}

// The serial link to the Zeta device opens with the rate of the stored entry: on a fresh install
// the connection page shows 115200 and the link takes it; a file of an older version that holds
// a rate of the list keeps it.
TEST_F(WindowDialogTest, TheZetaSerialLinkTakesTheRateThePageShows)
{
    ZetaFuncSim *device = ZetaFuncSim::of(ZetaManager::instance()->funcObject());
    ASSERT_NE(device, nullptr);
    const struct
    {
        int stored; // -1: as freshly installed
        const char *shown;
        const char *call;
    } cases[] = {
        {-1, "115200", "connectSerial(3,115200)"},
        {57600, "57600", "connectSerial(3,57600)"},
        {2, "4800", "connectSerial(3,4800)"},
    };
    config->setConfigValue(QStringLiteral("LyraConnectModeWithZeta"), 1);
    config->setConfigValue(QStringLiteral("LyraCOMNameWithZeta"), QStringLiteral("ttyUSB3"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        if (c.stored < 0)
            asFreshlyInstalled(ZConfigKey::LyraBaudRateWithZeta);
        else
            config->setConfigValue(QLatin1String(ZConfigKey::LyraBaudRateWithZeta), c.stored);
        {
            ZGlobalConnectSetting page;
            EXPECT_EQ(page.baudRateBox()->currentText().toStdString(), c.shown);
            QVariantMap changed;
            page.getChangedSettings(changed);
            EXPECT_FALSE(changed.contains(QLatin1String(ZConfigKey::LyraBaudRateWithZeta))) << "shown as stored";
        }
        ASSERT_TRUE(device->waitIdle(5000));
        const size_t before = device->state().calls.size();
        ZMsgEngine::instance()->postMessage(1109, std::any(), false);
        ASSERT_TRUE(device->waitIdle(5000));
        const std::vector<std::string> calls = device->state().calls;
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back(), c.call);
    }
}

TEST_F(WindowDialogTest, TemplateLimitHoldsUnlessANameIsOverwritten)
{
    ZTemplateManager *templates = ZTemplateManager::instance();
    for (int i = 0; templates->templates().size() < 10; ++i) {
        chrometest::writeTemplate(QStringLiteral("模板%1").arg(i), {QRectF(0, 0, 100, 100)});
        templates->loadTemplates();
    }
    ASSERT_EQ(templates->templates().size(), 10);
    const QString existing = QStringLiteral("模板0");
    ASSERT_TRUE(templates->contains(existing));
    {
        FrameAnswerer answers(QStringLiteral("新的模板"));
        EXPECT_FALSE(window->saveAsTemplate(window));
        ASSERT_EQ(answers.seen.size(), 2) << qPrintable(answers.seen.join("\n"));
        EXPECT_TRUE(answers.seen.at(1).contains(QStringLiteral("已达最大模板数(限制10个)"))) << qPrintable(answers.seen.at(1));
        EXPECT_FALSE(templates->contains(QStringLiteral("新的模板")));
    }
    {
        FrameAnswerer answers(existing);
        window->saveAsTemplate(window);
        ASSERT_EQ(answers.seen.size(), 2) << qPrintable(answers.seen.join("\n"));
        EXPECT_TRUE(answers.seen.at(1).contains(QStringLiteral("已存在同名模板，是否覆盖?"))) << qPrintable(answers.seen.at(1));
        EXPECT_EQ(templates->templates().size(), 10);
    }
}

// The manual falls back to the web site of "HelpWebSite", http and https only.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

TEST_F(WindowDialogTest, ManualFallsBackToAnHttpWebSiteOnly)
{
    UrlCatcher catcher;
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    const std::pair<const char *, bool> sites[] = {
        {"https://example.org/manual", true}, {"http://example.org/", true},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"", false}};
    for (const auto &[site, opens] : sites) {
        catcher.opened.clear();
        config->setConfigValue(QStringLiteral("HelpWebSite"), QString::fromLatin1(site));
        QStringList seen;
        if (!opens)
            zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        ZDynamicMenu::execCommand(2049);
        EXPECT_EQ(catcher.opened, opens ? QList<QUrl>{QUrl(QString::fromLatin1(site))} : QList<QUrl>()) << site;
        // No manual and no site to show: it says so
        if (!opens) {
            ASSERT_FALSE(seen.isEmpty()) << site;
            EXPECT_EQ(seen.first(), QStringLiteral("用户手册"));
            EXPECT_TRUE(seen.contains(QStringLiteral("用户手册未安装，也没有设置帮助网址。"))) << site;
        }
    }
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// "日志文件目录" opens the dump folder itself in the file browser each time it is pressed, the page
// staying open; the mail line names no web site (no feedback address ships with the program)
TEST_F(WindowDialogTest, TheFeedbackPageOpensTheDumpFolderEachTimeItIsPressed)
{
    const QString dump = ZConfiger::getAppDataDumpPath();
    ASSERT_TRUE(QDir().mkpath(dump));
    config->setConfigValue(QStringLiteral("HelpWebSite"), QStringLiteral("https://help.example.org/"));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    {
        ZFeedback feedback;
        EXPECT_FALSE(feedback.addressLabel()->text().contains(QStringLiteral("example.org")))
            << feedback.addressLabel()->text().toStdString();
        EXPECT_FALSE(feedback.addressLabel()->openExternalLinks());
        feedback.dumpButton()->click();
        feedback.dumpButton()->click();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    config->setConfigValue(QStringLiteral("HelpWebSite"), QString());
    ASSERT_EQ(catcher.opened.size(), 2);
    for (const QUrl &url : qAsConst(catcher.opened))
        EXPECT_EQ(QDir(url.toLocalFile()).canonicalPath(), QDir(dump).canonicalPath()) << url.toString().toStdString();
}

// The assistant is the program "Sidekick" beside the running one, started by its absolute path.
TEST_F(WindowDialogTest, TheAssistantStartsBesideTheProgram)
{
    EXPECT_EQ(assistantProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/Sidekick"));
    QTemporaryDir marks;
    // A stand-in elsewhere: the built program stays untouched
    const QString helper = marks.filePath(QStringLiteral("Sidekick"));
    setAssistantProgram(helper);
    const QString mark = marks.filePath(QStringLiteral("started"));
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$0\" > '%1'\n").arg(mark).toUtf8());
    script.close();
    // Not executable: nothing starts, and it says so
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    ZDynamicMenu::execCommand(2056);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("Zorvane助手"));
    EXPECT_TRUE(seen.contains(QStringLiteral("Zorvane助手未安装。")));
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    ZDynamicMenu::execCommand(2056);
    const bool started = zvtest::waitUntil([&] { return QFileInfo(mark).size() > 0; }, 10000);
    setAssistantProgram(QString());
    ASSERT_TRUE(started);
    QFile told(mark);
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(told.readAll()).trimmed(), helper);
}

// The help entries whose files are not installed say so (the start page's "学习" is Alt+B, the
// study video)
TEST_F(WindowDialogTest, HelpEntriesWithoutTheirFilesSaySo)
{
    config->setConfigValue(QStringLiteral("HelpWebSite"), QString());
    const struct
    {
        std::function<void()> press;
        const char *title;
        const char *told;
    } entries[] = {{[this] { ZDynamicMenu::execCommand(2053); }, "快捷键速查", "快捷键速查表未安装。"},
                   {[this] { ZDynamicMenu::execCommand(2055); }, "学习", "学习视频未安装。"},
                   {[] { ZShortCutManager::instance()->activate(QStringLiteral("Alt+B")); }, "学习", "学习视频未安装。"}};
    for (const auto &entry : entries) {
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        entry.press();
        ASSERT_FALSE(seen.isEmpty()) << entry.title << " said nothing";
        EXPECT_EQ(seen.first(), QString::fromUtf8(entry.title));
        EXPECT_TRUE(seen.contains(QString::fromUtf8(entry.told))) << qPrintable(seen.join('|'));
    }
}

// Log-off goes through the session manager's fallback, which closes the window (and so asks the
// save question) unless the host runs unattended.
TEST_F(WindowDialogTest, UnattendedHostsLetTheSessionEndWithoutClosingTheWindow)
{
    for (const bool unattended : {true, false}) {
        config->setConfigValue(QStringLiteral("Unattended"), unattended);
        zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("Unattended")}, false);
        EXPECT_EQ(QGuiApplication::isFallbackSessionManagementEnabled(), !unattended);
    }
}

// The log panel: one resizable frame, shown without blocking, and the viewer gets its five sample
// entries of each level through the log manager
TEST_F(WindowDialogTest, TheLogPanelIsResizableAndWritesItsSampleEntries)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_NE(log, nullptr);
    // The sample entries only: the devices the window started log lines of their own meanwhile
    const ZLogMsgFilter samples = [](const ZLogMsgInfoPtr &entry) { return entry->text.startsWith(QStringLiteral("Test ")); };
    const int before = log->entries(samples).size();
    ZDynamicMenu::execCommand(2054);
    ZFrameDialog *panel = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<ZFrameDialog *>(top); frame && frame->windowTitle() == QStringLiteral("日志面板"))
            panel = frame;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_EQ(panel->resizeFlagsValue(), ZFrameDialog::ResizeFlags(ZFrameDialog::ResizeLeft | ZFrameDialog::ResizeRight |
                                                                     ZFrameDialog::ResizeTop | ZFrameDialog::ResizeBottom));
    ASSERT_TRUE(zvtest::waitUntil([&] { return log->entries(samples).size() >= before + 5; }, 5000));
    QStringList seen;
    for (const ZLogMsgInfoPtr &entry : log->entries(samples).mid(before))
        seen << QStringLiteral("%1/%2/%3").arg(entry->level).arg(entry->module).arg(entry->text);
    const QStringList expected = {QStringLiteral("1/64/Test ") + QStringLiteral("清空画布").repeated(18),
                                  QStringLiteral("2/64/Test 画布上某些文件不能清除"), QStringLiteral("4/64/Test 画布清空错误"),
                                  QStringLiteral("4/1024/Test 文件传输错误"), QStringLiteral("4/2048/Test 内核错误信息")};
    EXPECT_EQ(seen, expected);
    // A second call shows the same panel and writes nothing more
    ZDynamicMenu::execCommand(2054);
    QCoreApplication::processEvents();
    EXPECT_EQ(log->entries(samples).size(), before + 5);
    panel->hide();
}

// The unattended setting as stored at start decides the log-off form before any change is told
class UnattendedAtStart : public ::testing::Test
{
};

TEST_F(UnattendedAtStart, AHostStartedUnattendedLetsTheSessionEndWithoutClosing)
{
    ZConfiger *config = ZConfiger::instance();
    chrometest::setMasterWindowSettings(config);
    config->setConfigValue(QStringLiteral("Unattended"), true);
    QGuiApplication::setFallbackSessionManagementEnabled(true);
    auto *window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(QGuiApplication::isFallbackSessionManagementEnabled());
}

// The test's own bus daemon, made the system bus before the window first uses it.
class SystemBus : public chrometest::BusDaemon
{
public:
    SystemBus()
    {
        if (!address.isEmpty())
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toLocal8Bit());
    }
    ~SystemBus() { QDBusConnection::disconnectFromBus(QStringLiteral("logind")); }
    // Sends logind's PrepareForSleep under logind's name.
    bool announceSleep(bool start)
    {
        QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
        if (!logind.isConnected())
            return false;
        if (!registered)
            registered = logind.registerService(QStringLiteral("org.freedesktop.login1"));
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << start;
        return registered && logind.send(signal);
    }

    bool registered = false;
};

// Stage pauses queued so far, by side (true the real stage).
QList<bool> queuedPauses()
{
    QList<bool> sides;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        auto control = command.dynamicCast<CmdImpl::UserCommand::StagePlayControl>();
        if (control && control->mode() == CmdImpl::UserCommand::StagePlayControl::Pause)
            sides << (control->stages() == ZUserCallerImpl::sideStages(true));
    }
    return sides;
}

// A command that runs the body as its redo: while it runs, posted commands are held in the queue.
class HoldingCommand : public ZCMD::ZCommandAction
{
public:
    explicit HoldingCommand(std::function<void()> body) : m_body(std::move(body)) {}
    int type() const override { return 99037; }
    void redo() override { m_body(); }

private:
    std::function<void()> m_body;
};

// Counts logind's announcements as they reach the main thread.
class SleepCounter : public QObject
{
    Q_OBJECT

public:
    QList<bool> seen;

public slots:
    void onPrepareForSleep(bool start) { seen << start; }
};

TEST(SuspendTest, PrepareForSleepPausesBothStagesOfAnOpenProject)
{
    SystemBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    ZConfiger *config = ZConfiger::instance();
    chrometest::setMasterWindowSettings(config);
    auto *window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
    ASSERT_NE(window, nullptr);
    // Subscribed after the window, so it hears each announcement after the window did
    SleepCounter counter;
    ASSERT_TRUE(QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), &counter,
        SLOT(onPrepareForSleep(bool))));
    ZProjectManager *projects = ZProjectManager::instance();
    // The bus may install the match rules after connect returns: wake-ups (which pause nothing)
    // until the counter hears one, so the announcements below cannot be lost
    int sent = 0;
    for (; sent < 20 && counter.seen.isEmpty(); ++sent) {
        ASSERT_TRUE(bus.announceSleep(false));
        zvtest::waitUntil([&] { return !counter.seen.isEmpty(); }, 500);
    }
    ASSERT_FALSE(counter.seen.isEmpty()) << "the bus never delivered an announcement";
    // A wake-up sent before the rules were in place never comes; one sent after may still be on its way
    zvtest::waitUntil([&] { return counter.seen.size() == sent; }, 1000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(queuedPauses().isEmpty());
    counter.seen.clear();

    // Every announcement is handled while the queue is held, so what the window queued stays there
    QList<QList<bool>> pauses;
    auto announce = [&](bool start) {
        ASSERT_TRUE(bus.announceSleep(start));
        const int count = counter.seen.size() + 1;
        ASSERT_TRUE(zvtest::waitUntil([&] { return counter.seen.size() == count; }, 10000));
        // The window may hear it after the counter: one more turn of the loop for it
        QCoreApplication::processEvents();
        pauses << queuedPauses();
    };
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new HoldingCommand([&] {
        // Without a project, and when the machine wakes, nothing is paused
        announce(true);
        projects->setProjectState(ZProjectManager::Opened);
        announce(false);
        // Before a suspend both sides pause, the real stage first
        announce(true);
    })));
    EXPECT_EQ(counter.seen, (QList<bool>{true, false, true}));
    EXPECT_EQ(pauses, (QList<QList<bool>>{{}, {}, {true, false}}));
    projects->setProjectState(ZProjectManager::NoProject);
}

} // namespace mainwindowdialogtest

#include "test_window_dialogs.moc"
