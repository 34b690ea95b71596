// The system settings dialog of the running window: the built pages report their changes as one
// settings command, on Ok only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include "chromefixtures.h"
#include "surfaces/dialogs/settings/zautostart.h"
#include "surfaces/dialogs/settings/zbackupsetting.h"
#include "surfaces/dialogs/settings/zdisplayprogramset.h"
#include "surfaces/dialogs/settings/zdisplaysettingdlg.h"
#include "surfaces/dialogs/settings/zglobalconnectsetting.h"
#include "surfaces/dialogs/settings/zglobalprogramset.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "base/core/zpowercontrol.h"
#include "drivers/devices/zvideoconsolesettings.h"
#include "surfaces/dialogs/settings/zpassworddetectiondlg.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"
#include "surfaces/dialogs/settings/zglobaldmxset.h"
#include "surfaces/dialogs/settings/zglobalmidiset.h"
#include "surfaces/dialogs/settings/zglobalofficeset.h"
#include "surfaces/dialogs/settings/zglobalsetgeneralsetpage.h"
#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace windowsettingstest {

// A frame of the console protocol: group, code, five arguments, sum, CR LF.
QByteArray consoleFrame(int group, int code, const QByteArray &args)
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code)).append(char(5 + args.size() + 3)).append(char(0)).append(args);
    quint8 sum = 0;
    for (char c : f)
        sum = quint8(sum + quint8(c));
    return f.append(char(sum)).append("\r\n");
}

class RecordingPower : public ZPowerControl
{
public:
    bool powerOff(QString *) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

class WindowSettingsTest : public chrometest::MainWindowTest
{
protected:
    // Opens the settings with Ctrl+K; edit sees the dialog, then the button ends it.
    void runSettings(const std::function<void(ZGlobalSettingNewDlg *)> &edit, ZFrameDialog::StandardButton button)
    {
        chrometest::onNextFrame<ZGlobalSettingNewDlg>([edit, button](ZFrameDialog *frame) {
            edit(frame->findChild<ZGlobalSettingNewDlg *>());
            frame->button(button)->click();
        });
        ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+K"));
    }
};

TEST_F(WindowSettingsTest, BuiltPagesApplyTheirChangesOnOkOnly)
{
    config->setConfigValue(QStringLiteral("DMXUniverse"), 1);
    config->setConfigValue(QStringLiteral("OfficeUltraTurning"), false);
    config->setConfigValue(QStringLiteral("AutoBackup"), false);
    config->setConfigValue(QStringLiteral("AudioMode"), 0);
    config->setConfigValue(QStringLiteral("BlackNoAudio"), false);
    config->setConfigValue(QStringLiteral("MidiAllChn"), false);
    config->setConfigValue(QStringLiteral("MidiUsedChn"), 3);
    QStringList pages;
    auto edit = [&pages](ZGlobalSettingNewDlg *settings) {
        pages.clear();
        for (int row : {0, 3, 4, 5, 7, 8}) {
            settings->setCurPage(row);
            pages << settings->pageList()->currentItem()->text();
        }
        // The MIDI row shows its page
        settings->setCurPage(7);
        EXPECT_TRUE(settings->midiPage()->isVisibleTo(settings));
        settings->midiPage()->allChannelsButton()->click();
        settings->dmxPage()->universeBox()->setCurrentIndex(4);
        settings->audioPage()->modeBox()->setCurrentIndex(1);
        settings->generalPage()->checkBoxOf(QStringLiteral("BlackNoAudio"))->click();
        settings->officePage()->arrowTurningBox()->click();
        settings->backupPage()->enableBox()->click();
        settings->backupPage()->intervalBox()->setText(QStringLiteral("9"));
    };
    runSettings(edit, ZFrameDialog::Cancel);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("常规设置"), QStringLiteral("自动备份"), QStringLiteral("音频设置"), QStringLiteral("Office设置"),
                                  QStringLiteral("MIDI"), QStringLiteral("DMX")}));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("DMXUniverse")), 1) << "Cancel applies nothing";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("OfficeUltraTurning")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AudioMode")), 0);
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("BlackNoAudio")));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("MidiAllChn")));

    runSettings(edit, ZFrameDialog::Ok);
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigInt(QStringLiteral("DMXUniverse")) == 4; }, 10000));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("OfficeUltraTurning")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("AutoBackup")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AutoBackupInterval")), 9);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AudioMode")), 1);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("BlackNoAudio")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("MidiAllChn")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("MidiUsedChn")), 3) << "all channels: the one channel is kept";
}

TEST_F(WindowSettingsTest, PasswordAddressAndAutostartTakeEffectAndTheLockAsksForThePassword)
{
    config->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
    config->setConfigValue(QStringLiteral("AutoRun"), false);
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    QFile::remove(ZAutoStart::entryPath());
    QSize body;
    runSettings(
        [&body](ZGlobalSettingNewDlg *settings) {
            body = settings->size();
            settings->setCurPage(6);
            settings->programPage()->passwordBox()->setText(QStringLiteral("door-7"));
            settings->programPage()->checkBox(QStringLiteral("AutoRun"))->click();
            settings->setCurPage(2);
            settings->connectPage()->addressBox()->setText(QStringLiteral("127.0.0.9"));
        },
        ZFrameDialog::Ok);
    EXPECT_EQ(body, QSize(836, 528));
    EXPECT_EQ(config->getConfigString(QStringLiteral("ControlAddress")), QStringLiteral("127.0.0.9"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(ZAutoStart::entryPath()); }, 10000))
        << "the autostart entry follows the setting";
    const QString stored = config->getConfigString(QStringLiteral("ZorvanePassword"));
    EXPECT_TRUE(ZConfiger::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("door-7")));
    QFile entry(ZAutoStart::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(QCoreApplication::applicationFilePath()));

    // Ctrl+L locks at once; unlocking asks for the password
    ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+L"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("RT_Locked")); }, 10000));
    QStringList errors;
    chrometest::onNextFrame<ZPasswordDetectionDlg>([&errors](ZFrameDialog *frame) {
        auto *prompt = frame->findChild<ZPasswordDetectionDlg *>();
        prompt->input()->setText(QStringLiteral("wrong"));
        prompt->onApply();
        errors << prompt->errorLabel()->text();
        prompt->input()->setText(QStringLiteral("door-7"));
        prompt->onApply();
    });
    ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+L"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !config->getConfigBool(QStringLiteral("RT_Locked")); }, 10000));
    EXPECT_EQ(errors, QStringList{QStringLiteral("密码错误!")});

    // Switched off: the entry goes
    runSettings([](ZGlobalSettingNewDlg *settings) { settings->programPage()->checkBox(QStringLiteral("AutoRun"))->click(); },
                ZFrameDialog::Ok);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !QFile::exists(ZAutoStart::entryPath()); }, 10000));
    config->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
}

TEST_F(WindowSettingsTest, TheDisplayVariantOpensItsTwoPageSettings)
{
    const QString variant = config->getConfigString(QStringLiteral("ExeName"));
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    config->setConfigValue(QStringLiteral("EquipmentName"), QStringLiteral("old"));
    QSize body;
    int rows = 0;
    chrometest::onNextFrame<ZDisplaySettingDlg>([&](ZFrameDialog *frame) {
        auto *settings = frame->findChild<ZDisplaySettingDlg *>();
        body = settings->size();
        rows = settings->pageList()->count();
        settings->programPage()->nameBox()->setText(QStringLiteral(" wall 2 "));
        frame->button(ZFrameDialog::Ok)->click();
    });
    ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+K"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigString(QStringLiteral("EquipmentName")) == QStringLiteral("wall 2"); }, 10000));
    EXPECT_EQ(body, QSize(851, 511));
    EXPECT_EQ(rows, 2);
    config->setConfigValue(QStringLiteral("ExeName"), variant);
}

TEST_F(WindowSettingsTest, TheTypedConsoleMayShutDownOnceAllowedAndAStrangerIsNotHeard)
{
    config->setConfigValue(QStringLiteral("ConsoleShutdownEnable"), false);
    ZNetControlDev *console = ZNetDevManager::instance()->consoleDevice();
    ASSERT_NE(console, nullptr);
    const quint16 port = quint16(console->port());
    QUdpSocket typed;
    QUdpSocket stranger;
    ASSERT_TRUE(typed.bind(QHostAddress(QStringLiteral("127.0.0.2")), port,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), port,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    RecordingPower power;
    ZVideoConsoleSettings::setPowerControl(&power);
    runSettings(
        [](ZGlobalSettingNewDlg *settings) {
            settings->setCurPage(2);
            settings->connectPage()->addressBox()->setText(QStringLiteral("127.0.0.2"));
            settings->connectPage()->shutdownBox()->click();
        },
        ZFrameDialog::Ok);
    ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("ConsoleShutdownEnable")); }, 10000))
        << "the console right travels in the settings command";
    // The answer to a frame, the greeting passed over
    const auto answer = [](QUdpSocket &socket, int timeoutMs) {
        QByteArray data;
        zvtest::waitUntil(
            [&] {
                while (socket.hasPendingDatagrams()) {
                    const QByteArray d = socket.receiveDatagram().data();
                    if (d != ZNetControlDev::announcement()) {
                        data = d;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return data;
    };
    const QByteArray shutdown = consoleFrame(0, 25, QByteArray::fromHex("1111000000"));
    stranger.writeDatagram(shutdown, QHostAddress::LocalHost, port);
    typed.writeDatagram(shutdown, QHostAddress::LocalHost, port);
    EXPECT_EQ(answer(typed, 5000).mid(5, 2).toHex(), QByteArray("aaaa"));
    EXPECT_EQ(power.calls, 1) << "only the typed console's frame acted";
    EXPECT_TRUE(answer(stranger, 1000).isEmpty()) << "a stranger gets no answer";
    ZVideoConsoleSettings::setPowerControl(nullptr);
    config->setConfigValue(QStringLiteral("ConsoleShutdownEnable"), false);
    console->setPeer(QHostAddress());
}

} // namespace windowsettingstest
