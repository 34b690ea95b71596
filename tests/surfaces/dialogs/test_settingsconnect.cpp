// The connection page (console address, text-command peers, cloud fields, the hidden splicer link),
// the unlock prompt, the display-mode settings and the autostart entry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "surfaces/dialogs/settings/zautostart.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zdisplayprogramset.h"
#include "surfaces/dialogs/settings/zdisplaysettingdlg.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"
#include "surfaces/dialogs/settings/zglobalconnectsetting.h"
#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "surfaces/dialogs/settings/zpassworddetectiondlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zusercallerimpl.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace settingsconnecttest {

QString key(const char *name)
{
    return QLatin1String(name);
}

class ConnectPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        const QVariantMap stored{{key("defaultEnableZAR"), false},      {key("defaultEnableRym"), false},
                                 {key("LyraConnectModeWithZeta"), 0},   {key("LyraAdapterMacAddressWithZeta"), QString()},
                                 {key("ZetaOfIpAddressSplitPort"), QString()}, {key("LyraCOMNameWithZeta"), QString()},
                                 {key("LyraBaudRateWithZeta"), 0},      {key("ControlAddress"), QString()},
                                 {key("TextCommandPeers"), QString()},  {key("ConsoleShutdownEnable"), false},
                                 {key("ConsoleKeysEnable"), false},     {key("CloudPlatformToken"), QString()},
                                 {key("CloudMediaRoot"), QString()}};
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
        console = ZNetDevManager::instance()->consoleDevice();
    }
    void TearDown() override
    {
        if (console)
            console->setPeer(QHostAddress());
    }
    static QVariantMap collect(ZGlobalConnectSetting &page)
    {
        QVariantMap settings;
        page.getChangedSettings(settings);
        return settings;
    }

    ZConfiger *config = nullptr;
    ZNetControlDev *console = nullptr;
};

TEST_F(ConnectPageTest, ShowsOnlyTiqAndTheConsoleAndReportsTheHiddenLinkAsStored)
{
    ZGlobalConnectSetting page;
    EXPECT_FALSE(page.zetaBlock()->isVisibleTo(&page));
    EXPECT_FALSE(page.rymBox()->isVisibleTo(&page));
    EXPECT_TRUE(page.tiqBox()->isVisibleTo(&page));
    EXPECT_TRUE(page.networkButton()->isChecked());
    QStringList rates;
    for (int i = 0; i < page.baudRateBox()->count(); ++i)
        rates << page.baudRateBox()->itemText(i);
    EXPECT_EQ(rates, (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(page.baudRateBox()->currentIndex(), 0);
    EXPECT_EQ(page.portBox()->itemText(0), QStringLiteral("无"));
    EXPECT_EQ(page.portBox()->currentIndex(), 0);
    for (int i = 1; i < page.portBox()->count(); ++i)
        EXPECT_TRUE(page.portBox()->itemText(i).startsWith(QStringLiteral("tty"))) << "Linux names";

    QVariantMap expected{{key("LyraCOMNameWithZeta"), QStringLiteral("无")}};
    if (page.adapterBox()->count() > 0)
        expected.insert(key("LyraAdapterMacAddressWithZeta"), page.adapterBox()->itemData(0).toString());
    EXPECT_EQ(collect(page), expected) << "nothing stored: the first adapter and no port are reported";
    EXPECT_TRUE(config->getConfigString(key("ControlAddress")).isEmpty());

    // A stored port that is gone, a baud rate outside the list
    config->setConfigValue(key("LyraCOMNameWithZeta"), QStringLiteral("ttyGone9"));
    config->setConfigValue(key("LyraBaudRateWithZeta"), 8);
    config->setConfigValue(key("LyraConnectModeWithZeta"), 1);
    ZGlobalConnectSetting later;
    EXPECT_EQ(later.portBox()->currentIndex(), 0);
    EXPECT_EQ(later.baudRateBox()->currentIndex(), -1);
    EXPECT_TRUE(later.serialButton()->isChecked());
    const QVariantMap changed = collect(later);
    EXPECT_EQ(changed.value(key("LyraCOMNameWithZeta")), QVariant(QStringLiteral("无")));
    EXPECT_FALSE(changed.contains(key("LyraBaudRateWithZeta")));
    EXPECT_FALSE(changed.contains(key("LyraConnectModeWithZeta")));
    later.networkButton()->setChecked(true);
    later.tiqBox()->click();
    later.tiqBox()->click();
    EXPECT_EQ(collect(later).value(key("LyraConnectModeWithZeta")), QVariant(0));
    EXPECT_FALSE(collect(later).contains(key("defaultEnableZAR"))) << "toggled and back";
}

TEST_F(ConnectPageTest, TheValidatorsTakeWholeAddressesOnly)
{
    ZGlobalConnectSetting page;
    const struct
    {
        QLineEdit *box;
        const char *text;
        QValidator::State state;
    } cases[] = {
        {page.addressBox(), "192.168.1.20", QValidator::Acceptable},
        {page.addressBox(), "192.168.", QValidator::Intermediate},
        {page.addressBox(), "256.1.1.1", QValidator::Invalid},
        {page.zetaAddressBox(), "10.0.0.1:65535", QValidator::Acceptable},
        {page.zetaAddressBox(), "10.0.0.1:65536", QValidator::Invalid},
        {page.zetaAddressBox(), "10.0.0.1:080", QValidator::Invalid},
    };
    for (const auto &c : cases) {
        QString text = QLatin1String(c.text);
        int position = 0;
        EXPECT_EQ(c.box->validator()->validate(text, position), c.state) << c.text;
    }
}

TEST_F(ConnectPageTest, TheConsoleAddressIsStoredAndGreetedAtEveryValidOk)
{
    ASSERT_NE(console, nullptr);
    QUdpSocket typed;
    ASSERT_TRUE(typed.bind(QHostAddress(QStringLiteral("127.0.0.2")), quint16(console->port()),
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    const auto greeted = [&typed] {
        return zvtest::waitUntil(
            [&] {
                while (typed.hasPendingDatagrams()) {
                    if (typed.receiveDatagram().data() == ZNetControlDev::announcement())
                        return true;
                }
                return false;
            },
            5000);
    };

    {
        ZGlobalConnectSetting page;
        page.addressBox()->setText(QStringLiteral(" 127.0.0.2 "));
        const QVariantMap changed = collect(page);
        EXPECT_FALSE(changed.contains(key("ControlAddress"))) << "never carried to other hosts";
        EXPECT_EQ(config->getConfigString(key("ControlAddress")), QStringLiteral("127.0.0.2"));
        EXPECT_EQ(console->peer(), QHostAddress(QStringLiteral("127.0.0.2")));
        EXPECT_TRUE(greeted()) << "the typed console is greeted";
    }
    {
        // Unchanged, it is stored and handed over again
        config->setConfigValue(key("ControlAddress"), QStringLiteral("127.0.0.2"));
        console->setPeer(QHostAddress());
        ZGlobalConnectSetting page;
        EXPECT_EQ(page.addressBox()->text(), QStringLiteral("127.0.0.2"));
        collect(page);
        EXPECT_EQ(console->peer(), QHostAddress(QStringLiteral("127.0.0.2")));
    }
    {
        ZGlobalConnectSetting page;
        page.addressBox()->setText(QStringLiteral("192.168."));
        collect(page);
        EXPECT_EQ(config->getConfigString(key("ControlAddress")), QStringLiteral("127.0.0.2")) << "intermediate input";
        EXPECT_EQ(console->peer(), QHostAddress(QStringLiteral("127.0.0.2")));
    }
    ZGlobalConnectSetting page;
    page.addressBox()->clear();
    collect(page);
    EXPECT_TRUE(config->getConfigString(key("ControlAddress")).isEmpty());
    EXPECT_TRUE(console->peer().isNull()) << "an empty address clears the peer";
}

// An address not yet whole, or a peer list with a part that is no address, keeps the dialog open
// on the connection page with a message; the stored values stay
TEST_F(ConnectPageTest, OkIsRefusedWithAMessageWhileAnAddressIsIncomplete)
{
    const struct
    {
        const char *address;
        const char *peers;
        const char *message;
    } cases[] = {{"10.1.2", "", "控制台地址不完整，请输入完整的IP地址!"},
                 {"192.168.", "10.0.0.1", "控制台地址不完整，请输入完整的IP地址!"},
                 {"", "10.0.0.1, 10.0.0", "文本指令地址有误，请输入以逗号分隔的IP地址!"},
                 {"127.0.0.3", "10.0.0.1,10.0.0.2", nullptr},
                 {"", "", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address + std::string(" / ") + c.peers);
        ZGlobalSettingNewDlg dialog;
        dialog.setCurPage(0);
        dialog.connectPage()->addressBox()->setText(QLatin1String(c.address));
        dialog.connectPage()->textPeersBox()->setText(QLatin1String(c.peers));
        static QStringList seen;
        seen.clear();
        if (!c.message) {
            EXPECT_TRUE(dialog.onOk());
            continue;
        }
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        EXPECT_FALSE(dialog.onOk());
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.message))) << seen.join('|').toStdString();
        EXPECT_EQ(dialog.curPage(), 2);
        EXPECT_TRUE(config->getConfigString(key("ControlAddress")).isEmpty());
    }
}

TEST_F(ConnectPageTest, ConsoleRightsAndCloudFieldsTravelButTheTokenStaysHere)
{
    config->setConfigValue(key("CloudPlatformToken"), QStringLiteral("old-token"));
    ZGlobalConnectSetting page;
    EXPECT_TRUE(page.tokenBox()->text().isEmpty()) << "the token is never shown";
    EXPECT_EQ(page.tokenBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page.tokenBox()->placeholderText(), QStringLiteral("留空则不修改"));
    EXPECT_FALSE(collect(page).contains(key("CloudPlatformToken"))) << "never in the map";
    EXPECT_EQ(config->getConfigString(key("CloudPlatformToken")), QStringLiteral("old-token")) << "left empty: kept";

    page.textPeersBox()->setText(QStringLiteral(" 10.0.0.5 ,10.0.0.6,"));
    page.shutdownBox()->click();
    page.keysBox()->click();
    page.tokenBox()->setText(QStringLiteral("new-token"));
    page.mediaRootBox()->setText(QStringLiteral("/srv/media"));
    QVariantMap changed = collect(page);
    changed.remove(key("LyraCOMNameWithZeta"));
    changed.remove(key("LyraAdapterMacAddressWithZeta"));
    EXPECT_EQ(changed, (QVariantMap{{key("TextCommandPeers"), QStringLiteral("10.0.0.5,10.0.0.6")},
                                    {key("ConsoleShutdownEnable"), true},
                                    {key("ConsoleKeysEnable"), true},
                                    {key("CloudMediaRoot"), QStringLiteral("/srv/media")}}));
    EXPECT_EQ(config->getConfigString(key("CloudPlatformToken")), QStringLiteral("new-token"));

    // A list with a part that is no address is not reported
    page.textPeersBox()->setText(QStringLiteral("10.0.0.5,pc-2"));
    EXPECT_FALSE(collect(page).contains(key("TextCommandPeers")));
    QString peers;
    EXPECT_TRUE(ZGlobalConnectSetting::normalisePeers(QString(), &peers));
    EXPECT_TRUE(peers.isEmpty());
}

TEST_F(ConnectPageTest, TabWalksFromTheAddressThroughTheConsoleRowsToTheToken)
{
    ZGlobalConnectSetting page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    page.addressBox()->setFocus();
    QStringList walked;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(walked, (QStringList{"lineEdit_textCommandPeers", "checkBox_consoleShutdown", "checkBox_consoleKeys",
                                   "lineEdit_cloudToken", "lineEdit_cloudMediaRoot"}));
}

// The prompt, run as the lock runs it; act sees it once it is up.
bool runPrompt(const std::function<void(ZFrameDialog *, ZPasswordDetectionDlg *)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        ZPasswordDetectionDlg *prompt = frame ? frame->findChild<ZPasswordDetectionDlg *>() : nullptr;
        if (!prompt)
            return;
        timer->stop();
        timer->deleteLater();
        act(frame, prompt);
    });
    timer->start(10);
    return ZUserCallerImpl::unlockPrompt() && ZUserCallerImpl::unlockPrompt()();
}

class PromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        config->setConfigValue(key("ZorvanePassword"), ZConfiger::passwordHash(QStringLiteral("s3cret")));
        config->setConfigValue(key("ZorvanePasswordTip"), QString());
    }
    void TearDown() override { config->setConfigValue(key("ZorvanePassword"), QString()); }
    ZConfiger *config = nullptr;
};

TEST_F(PromptTest, AWrongPasswordKeepsThePromptAndReturnOrEnterAnywhereChecks)
{
    const struct
    {
        const char *name;
        Qt::Key key;
    } cases[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList seen;
        const bool given = runPrompt([&](ZFrameDialog *frame, ZPasswordDetectionDlg *prompt) {
            seen << frame->windowTitle() << frame->button(ZFrameDialog::Apply)->text();
            EXPECT_FALSE(prompt->tipRow()->isVisibleTo(prompt));
            EXPECT_EQ(prompt->height(), 60);
            EXPECT_EQ(prompt->input()->echoMode(), QLineEdit::Password);
            prompt->visibleButton()->click();
            EXPECT_EQ(prompt->input()->echoMode(), QLineEdit::Normal) << "unchecked: shown in clear";
            prompt->visibleButton()->click();
            EXPECT_EQ(prompt->input()->echoMode(), QLineEdit::Password);
            prompt->input()->setText(QStringLiteral("guess"));
            frame->button(ZFrameDialog::Apply)->click();
            seen << prompt->errorLabel()->text();
            EXPECT_TRUE(frame->isVisible()) << "a wrong password keeps the prompt";
            QTest::keyClicks(prompt->input(), QStringLiteral("x"));
            seen << prompt->errorLabel()->text();
            prompt->input()->setText(QStringLiteral("s3cret"));
            // The key goes to the Cancel button, yet the check runs and Cancel never sees it
            QTest::keyClick(frame->button(ZFrameDialog::Cancel), c.key);
        });
        EXPECT_TRUE(given);
        EXPECT_EQ(seen, (QStringList{QStringLiteral("输入密码"), QStringLiteral("确定"), QStringLiteral("密码错误!"), QString()}));
    }
    EXPECT_FALSE(runPrompt([](ZFrameDialog *frame, ZPasswordDetectionDlg *) { frame->button(ZFrameDialog::Cancel)->click(); }));
}

TEST_F(PromptTest, ShowsTheHintAndTakesAnOlderClearTextPasswordOnce)
{
    config->setConfigValue(key("ZorvanePasswordTip"), QStringLiteral("the usual"));
    // Settings of an older version held the password in clear
    config->configs[key("ZorvanePassword")].value = QStringLiteral("plain-pw");
    const bool given = runPrompt([](ZFrameDialog *, ZPasswordDetectionDlg *prompt) {
        EXPECT_TRUE(prompt->tipRow()->isVisibleTo(prompt));
        EXPECT_EQ(prompt->tipLabel()->text(), QStringLiteral("the usual"));
        prompt->input()->setText(QStringLiteral("plain-pw"));
        prompt->onApply();
    });
    EXPECT_TRUE(given);
    const QString stored = config->getConfigString(key("ZorvanePassword"));
    EXPECT_TRUE(ZConfiger::isPasswordHash(stored)) << "replaced by its hash";
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(stored, QStringLiteral("plain-pw")));
}

class DisplaySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        const QVariantMap stored{{key("EquipmentName"), QStringLiteral("wall")}, {key("CachePath"), QString()},
                                 {key("AutoRun"), false}, {key("HWDecode"), false},
                                 {key("AioDemandWindowAutoShow"), false}};
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
    }
    ZConfiger *config = nullptr;
};

TEST_F(DisplaySettingsTest, TwoPagesAndOnlyTheirKeys)
{
    ZDisplaySettingDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(851, 511));
    ASSERT_EQ(dialog.pageList()->count(), 2);
    EXPECT_EQ(dialog.pageList()->item(0)->text(), QStringLiteral("程序设置"));
    EXPECT_EQ(dialog.pageList()->item(1)->text(), QStringLiteral("音频设置"));
    dialog.setCurPage(1);
    EXPECT_TRUE(dialog.audioPage()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.programPage()->isVisibleTo(&dialog));

    ZDisplayProgramSet *page = dialog.programPage();
    EXPECT_FALSE(page->demandWindowBox()->isVisibleTo(page));
    page->nameBox()->setText(QStringLiteral("  stage left  "));
    page->autoStartBox()->click();
    config->setConfigValue(key("CachePath"), QStringLiteral("C:\\cache"));
    config->setConfigValue(key("AioDemandWindowAutoShow"), true); // changed meanwhile
    QVariantMap result;
    dialog.getParam(&result);
    EXPECT_EQ(result.value(key("EquipmentName")), QVariant(QStringLiteral("stage left")));
    EXPECT_EQ(result.value(key("AutoRun")), QVariant(true));
    EXPECT_EQ(result.value(key("CachePath")), QVariant(QString())) << "the shown path, with slashes";
    EXPECT_FALSE(result.contains(key("AioDemandWindowAutoShow")));
    EXPECT_FALSE(config->getConfigBool(key("AioDemandWindowAutoShow"))) << "the page's value written back directly";
    const QStringList own{key("EquipmentName"), key("AutoRun"), key("CachePath"), key("HWDecode"), key("Adapter"),
                          key("AudioMode"), key("SoundCard1Index"), key("SoundCard1Name"), key("SoundCard2Index"),
                          key("SoundCard2Name"), key("SoundCard3Index"), key("SoundCard3Name")};
    for (const QString &name : result.keys())
        EXPECT_TRUE(own.contains(name) || name.startsWith(QLatin1String("SoundCard")) || name.startsWith(QLatin1String("Audio")))
            << name.toStdString();

    ZDisplayProgramSet emptied;
    emptied.nameBox()->clear();
    QVariantMap second;
    emptied.getChangedSettings(second);
    EXPECT_EQ(second.value(key("EquipmentName")), QVariant(QString())) << "the name may be emptied here";
}

TEST_F(DisplaySettingsTest, TheMediaCacheLosesPlainFilesWithoutMD5Only)
{
    QTemporaryDir dir;
    const QString cache = dir.path() + QStringLiteral("/mediaCache");
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/sub")));
    for (const char *name : {"a.mp4", "b_MD5.mp4", "md5-lower.jpg", ".hidden", "sub/inner.mp4"}) {
        QFile file(cache + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile outside(dir.path() + QStringLiteral("/keep.mp4"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    ZDisplayProgramSet page;
    page.pathBox()->setText(dir.path()); // chosen, not yet accepted
    page.clearButton()->click();
    QStringList left = QDir(cache).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".hidden", "b_MD5.mp4", "sub"}));
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/sub/inner.mp4")));
    EXPECT_TRUE(outside.exists());

    EXPECT_EQ(ZDisplayProgramSet::clearMediaCache(QString()), 0);
    EXPECT_EQ(ZDisplayProgramSet::clearMediaCache(QStringLiteral("relative")), 0);
    QTemporaryDir marked(QDir::tempPath() + QStringLiteral("/MD5-XXXXXX"));
    ASSERT_TRUE(QDir().mkpath(marked.path() + QStringLiteral("/mediaCache")));
    QFile kept(marked.path() + QStringLiteral("/mediaCache/x.mp4"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    EXPECT_EQ(ZDisplayProgramSet::clearMediaCache(marked.path()), 0) << "every path holds MD5";
    EXPECT_TRUE(kept.exists());
}

TEST(AutoStart, TheEntryIsWrittenWithTheProgramAndRemoved)
{
    const QString entry = ZAutoStart::entryPath();
    EXPECT_TRUE(entry.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("/autostart/zorvane.desktop")));
    ASSERT_TRUE(ZAutoStart::apply(true, QStringLiteral("/opt/zv tools/zorvane")));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/zv tools/zorvane\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_EQ(ZAutoStart::execValue(QStringLiteral("/a/$b\"c%d")), QStringLiteral("\"/a/\\\\$b\\\\\"c%%d\""));
    EXPECT_FALSE(ZAutoStart::apply(true, QStringLiteral("relative/zorvane")));
    ASSERT_TRUE(ZAutoStart::apply(false, QString()));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(ZAutoStart::apply(false, QString())) << "nothing to remove";
}

} // namespace settingsconnecttest
