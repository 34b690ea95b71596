// The system settings pages: what each shows from the store and what it reports after Ok.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTest>
#include <QUdpSocket>
#include <QValidator>

#include "surfaces/dialogs/settings/zbackupsetting.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zglobaldmxset.h"
#include "surfaces/dialogs/settings/zglobalofficeset.h"
#include "surfaces/dialogs/settings/zglobaloscset.h"
#include "surfaces/dialogs/settings/zglobalprogramset.h"
#include "base/core/zsystemshutdown.h"
#include <QTimeEdit>
#include "drivers/external/osc/zosc.h"
#include "surfaces/dialogs/settings/zglobalsetdecodeset.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace settingspagestest {

class SettingsPageTest : public ::testing::Test
{
protected:
    // The store's own defaults set aside: the pages show what is stored
    void SetUp() override
    {
        config = ZConfiger::instance();
        const QVariantMap stored{{QStringLiteral("AutoBackup"), false},
                                 {QStringLiteral("AutoBackupInterval"), 0},
                                 {QStringLiteral("PPTDefaultResolution"), QSize(-1, -1)},
                                 {QStringLiteral("PPTAnimationTechnology"), 0},
                                 {QStringLiteral("PPTImageMode"), false},
                                 {QStringLiteral("OfficeUltraTurning"), false},
                                 {QStringLiteral("DMXSubNet"), 0},
                                 {QStringLiteral("DMXUniverse"), 0},
                                 {QStringLiteral("DMXCHOFFSET"), 0}};
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
    }

    QVariantMap collect(ZBackupSetting &page)
    {
        QVariantMap settings;
        page.getParam(&settings);
        return settings;
    }
    template <class Page>
    QVariantMap collect(Page &page)
    {
        QVariantMap settings;
        page.getChangedSettings(settings);
        return settings;
    }

    ZConfiger *config = nullptr;
};

TEST_F(SettingsPageTest, BackupReportsItsIntervalOnEveryOk)
{
    {
        ZBackupSetting page;
        EXPECT_FALSE(page.enableBox()->isChecked());
        EXPECT_FALSE(page.intervalBox()->isEnabled());
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("AutoBackupInterval"), 0}}));
        page.enableBox()->click();
        EXPECT_TRUE(page.intervalBox()->isEnabled());
        page.intervalBox()->setFocus();
        QTest::keyClicks(page.intervalBox(), QStringLiteral("0"));
        EXPECT_TRUE(page.intervalBox()->text().isEmpty()) << "a zero is emptied at once";
        QTest::keyClicks(page.intervalBox(), QStringLiteral("12"));
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("AutoBackup"), true},
                                              {QStringLiteral("AutoBackupInterval"), 12}}));
        page.enableBox()->click();
        EXPECT_FALSE(page.intervalBox()->isEnabled());
        EXPECT_EQ(page.intervalBox()->text(), QStringLiteral("12")) << "the text stays and is reported";
    }
    const struct
    {
        int stored;
        const char *typed;
        int reported;
    } intervals[] = {{10, "", 5}, {10, "10", 10}, {150, nullptr, 150}, {0, "", 0}, {10, "7", 7}};
    for (const auto &c : intervals) {
        config->setConfigValue(QStringLiteral("AutoBackupInterval"), c.stored);
        ZBackupSetting page;
        if (c.typed)
            page.intervalBox()->setText(QLatin1String(c.typed));
        EXPECT_EQ(collect(page).value(QStringLiteral("AutoBackupInterval")), QVariant(c.reported)) << c.stored;
    }
}

TEST_F(SettingsPageTest, OfficeShowsStandardCustomOrNoSizeAndReportsChanges)
{
    {
        ZGlobalOfficeSet page;
        EXPECT_EQ(page.resolutionBox()->currentText(), QStringLiteral("默认"));
        EXPECT_EQ(page.resolutionBox()->count(), 27);
        EXPECT_EQ(page.animationBox()->currentText(), QStringLiteral("注入模式"));
        EXPECT_TRUE(page.showModeBox()->isChecked());
        EXPECT_FALSE(page.arrowTurningBox()->isChecked());
        EXPECT_FALSE(page.customFrame()->isVisibleTo(&page));
        EXPECT_TRUE(collect(page).isEmpty());
        page.resolutionBox()->setCurrentIndex(26);
        EXPECT_TRUE(page.customFrame()->isVisibleTo(&page));
        page.widthBox()->setValue(1920);
        page.heightBox()->setValue(1080);
        page.resolutionBox()->setCurrentIndex(26);
        page.showModeBox()->click();
        page.arrowTurningBox()->click();
        page.animationBox()->setCurrentIndex(1);
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("PPTDefaultResolution"), QSize(1920, 1080)},
                                              {QStringLiteral("PPTAnimationTechnology"), 1},
                                              {QStringLiteral("OfficeUltraTurning"), true},
                                              {QStringLiteral("PPTImageMode"), true}}));
        page.resolutionBox()->setCurrentIndex(3);
        EXPECT_FALSE(page.customFrame()->isVisibleTo(&page));
    }
    const struct
    {
        QSize stored;
        const char *shown;
        QSize spins;
        bool reported;
    } sizes[] = {
        {QSize(1920, 1080), "1920*1080", QSize(3840, 2160), false},
        {QSize(1000, 500), "自定义", QSize(1000, 500), false},
        {QSize(50, 20000), "自定义", QSize(100, 15360), true},
    };
    for (const auto &c : sizes) {
        config->setConfigValue(QStringLiteral("PPTDefaultResolution"), c.stored);
        ZGlobalOfficeSet page;
        EXPECT_EQ(page.resolutionBox()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(page.customFrame()->isVisibleTo(&page), c.spins != QSize(3840, 2160));
        EXPECT_EQ(QSize(page.widthBox()->value(), page.heightBox()->value()), c.spins);
        EXPECT_EQ(collect(page).contains(QStringLiteral("PPTDefaultResolution")), c.reported);
    }
}

TEST_F(SettingsPageTest, DmxReportsTheNumbersThatChanged)
{
    {
        ZGlobalDmxSet page;
        for (QComboBox *box : {page.subNetBox(), page.universeBox(), page.offsetBox()})
            EXPECT_EQ(box->currentText(), QStringLiteral("0"));
        EXPECT_EQ(page.subNetBox()->count(), 16);
        EXPECT_EQ(page.offsetBox()->count(), 512);
        EXPECT_EQ(page.offsetBox()->itemText(511), QStringLiteral("511"));
        EXPECT_TRUE(collect(page).isEmpty());
        page.universeBox()->setCurrentIndex(3);
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("DMXUniverse"), 3}}));
        page.universeBox()->setCurrentIndex(0);
        EXPECT_TRUE(collect(page).isEmpty()) << "changed and changed back";
    }
    config->setConfigValue(QStringLiteral("DMXSubNet"), 20);
    config->setConfigValue(QStringLiteral("DMXCHOFFSET"), 300);
    ZGlobalDmxSet page;
    EXPECT_EQ(page.subNetBox()->currentIndex(), -1) << "a number outside the list selects nothing";
    EXPECT_EQ(page.offsetBox()->currentText(), QStringLiteral("300"));
    EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("DMXSubNet"), -1}}));
}

TEST_F(SettingsPageTest, DecodingHoldsTheFrameRateAndReportsWhatChanged)
{
    const QVariantMap stored{{QStringLiteral("FPS"), 0},           {QStringLiteral("FPSFixed"), true},
                             {QStringLiteral("SyncFPS"), 7},       {QStringLiteral("YUV"), 1},
                             {QStringLiteral("HWDecode"), true},   {QStringLiteral("DropFrames"), false},
                             {QStringLiteral("RenderOptimize"), false}, {QStringLiteral("RenderEngine"), 2},
                             {QStringLiteral("PushStreamAddress"), QStringLiteral("rtmp://10.0.0.5/live")},
                             {QStringLiteral("AntiAliasingLevel"), 1}};
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        config->setConfigValue(it.key(), it.value());
    ZGlobalSetDecodeSet page;
    EXPECT_EQ(page.fpsBox()->value(), 10) << "a missing rate is held at the bottom";
    EXPECT_TRUE(page.fixedFpsButton()->isChecked());
    EXPECT_FALSE(page.syncFpsButton()->isChecked());
    EXPECT_EQ(page.syncFpsBox()->currentIndex(), -1);
    EXPECT_EQ(page.yuvBox()->currentText(), QStringLiteral("YUV-2"));
    EXPECT_EQ(page.renderEngineBox()->currentText(), QStringLiteral("OpenGL"));
    EXPECT_FALSE(page.renderEngineBox()->isVisibleTo(&page));
    EXPECT_FALSE(page.pushAddressBox()->isVisibleTo(&page));
    EXPECT_EQ(page.pushAddressBox()->text(), QStringLiteral("rtmp://10.0.0.5/live"));
    // Anti-aliasing offers the powers of two up to the engine's highest level, 1 at least
    ASSERT_GE(page.antiAliasingBox()->count(), 1);
    for (int i = 0; i < page.antiAliasingBox()->count(); ++i)
        EXPECT_EQ(page.antiAliasingBox()->itemText(i), QString::number(1 << i));
    EXPECT_EQ(page.antiAliasingBox()->currentText(), QStringLiteral("1"));

    page.syncFpsButton()->click();
    EXPECT_FALSE(page.fixedFpsButton()->isChecked()) << "one of the two";
    page.dropFramesBox()->click();
    QVariantMap changed = collect(page);
    changed.remove(QStringLiteral("Adapter")); // the engine's adapter, whatever this machine has
    EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("FPSFixed"), false},
                                    {QStringLiteral("FPS"), 10},
                                    {QStringLiteral("SyncFPS"), -1},
                                    {QStringLiteral("DropFrames"), true}}));
}

TEST_F(SettingsPageTest, OscStoresItsPortAndRestartsTheInputOnlyWhenSomethingChanged)
{
    config->setConfigValue(QStringLiteral("OSCInPort"), 0);
    config->setConfigValue(QStringLiteral("OSCInEnable"), false);
    ZOsc *osc = ZOsc::instance();
    {
        ZGlobalOscSet page;
        EXPECT_EQ(page.portBox()->text(), QStringLiteral("0"));
        EXPECT_FALSE(page.enableBox()->isChecked());
        EXPECT_TRUE(collect(page).isEmpty());
        EXPECT_EQ(osc->listeningPort(), 0) << "nothing changed, nothing opened";
        const QValidator *validator = page.portBox()->validator();
        const std::pair<const char *, QValidator::State> typed[] = {
            {"", QValidator::Intermediate}, {"80", QValidator::Intermediate}, {"1025", QValidator::Acceptable},
            {"65535", QValidator::Acceptable}, {"70000", QValidator::Invalid}, {"8a", QValidator::Invalid}};
        for (const auto &[text, state] : typed) {
            QString input = QLatin1String(text);
            int pos = 0;
            EXPECT_EQ(validator->validate(input, pos), state) << text;
        }
        QString fixed = QStringLiteral("80");
        validator->fixup(fixed);
        EXPECT_EQ(fixed, QStringLiteral("1025"));
    }
    // A free port: the input listens there once the page is accepted with the box ticked
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    const quint16 port = probe.localPort();
    probe.close();
    {
        ZGlobalOscSet page;
        page.enableBox()->click();
        page.portBox()->setText(QString::number(port));
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("OSCInEnable"), true}})) << "the port is stored, not reported";
        EXPECT_EQ(config->getConfigInt(QStringLiteral("OSCInPort")), int(port));
        EXPECT_EQ(osc->listeningPort(), port);
    }
    QUdpSocket sender;
    sender.writeDatagram(QByteArray("/show\0\0\0,\0\0\0", 12), QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return osc->receivedCount() == 1; }, 5000));
    // A port another socket holds: the open reports the failure and nothing listens
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    config->setConfigValue(QStringLiteral("OSCInPort"), int(holder.localPort()));
    EXPECT_FALSE(osc->open());
    EXPECT_EQ(osc->listeningPort(), 0);
    config->setConfigValue(QStringLiteral("OSCInPort"), int(port));
    ASSERT_TRUE(osc->open());
    config->setConfigValue(QStringLiteral("OSCInEnable"), true);
    ZGlobalOscSet page;
    page.enableBox()->click();
    EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("OSCInEnable"), false}}));
    EXPECT_EQ(osc->listeningPort(), 0) << "unticked: the input is closed at once";
}

TEST_F(SettingsPageTest, ProgramPageReportsThePasswordOnlyAsASaltedHash)
{
    const QVariantMap stored{{QStringLiteral("ZorvanePassword"), QStringLiteral("old-secret")},
                             {QStringLiteral("ZorvanePasswordTip"), QStringLiteral("abcdefghijklmnop")},
                             {QStringLiteral("EquipmentName"), QString(25, QLatin1Char('n'))},
                             {QStringLiteral("ShutDownTime"), 90000},
                             {QStringLiteral("ShutDownEnable"), false},
                             {QStringLiteral("AutoRun"), false},
                             {QStringLiteral("AutoLoadProject"), true},
                             {QStringLiteral("RealAutoPlay"), false},
                             {QStringLiteral("ChangeLayout"), false},
                             {QStringLiteral("ProgramSync"), false},
                             {QStringLiteral("Unattended"), false}};
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        config->setConfigValue(it.key(), it.value());
    {
        ZGlobalProgramSet page;
        EXPECT_TRUE(page.passwordBox()->text().isEmpty()) << "the stored password is never shown";
        EXPECT_EQ(page.nameBox()->text(), QString(20, QLatin1Char('n')));
        EXPECT_EQ(page.tipBox()->text(), QStringLiteral("abcdefghijklm"));
        EXPECT_EQ(page.shutDownTimeBox()->time(), QTime(1, 0));
        EXPECT_TRUE(page.checkBox(QStringLiteral("AutoLoadProject"))->isChecked());
        EXPECT_FALSE(page.checkBox(QStringLiteral("Unattended"))->isVisibleTo(&page));
        page.nameBox()->clear();
        const QVariantMap changed = collect(page);
        EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("ShutDownTime"), 3600},
                                        {QStringLiteral("ZorvanePasswordTip"), QStringLiteral("abcdefghijklm")}}))
            << "an emptied name keeps the stored one; an untouched password is not reported";
        EXPECT_EQ(ZSystemShutDown::instance()->scheduledTime(), 3600) << "handed to this host's timer";
        EXPECT_FALSE(ZSystemShutDown::instance()->isEnabled());
    }
    {
        ZGlobalProgramSet page;
        page.passwordBox()->setFocus();
        QTest::keyClicks(page.passwordBox(), QStringLiteral(" ^"));
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("中"));
        QCoreApplication::sendEvent(page.passwordBox(), &chinese);
        EXPECT_TRUE(page.passwordBox()->text().isEmpty()) << "white space, ^ and Chinese are refused";
        QTest::keyClicks(page.passwordBox(), QStringLiteral("new!pw1"));
        EXPECT_EQ(page.passwordBox()->text(), QStringLiteral("new!pw1"));
        const QString first = collect(page).value(QStringLiteral("ZorvanePassword")).toString();
        const QString second = collect(page).value(QStringLiteral("ZorvanePassword")).toString();
        EXPECT_FALSE(first.isEmpty());
        EXPECT_FALSE(first.contains(QStringLiteral("new!pw1")));
        EXPECT_NE(first, second) << "a new salt each time";
        config->setConfigValue(QStringLiteral("ZorvanePassword"), first);
        EXPECT_TRUE(config->checkPassword(QStringLiteral("ZorvanePassword"), QStringLiteral("new!pw1")));
        EXPECT_FALSE(config->checkPassword(QStringLiteral("ZorvanePassword"), QStringLiteral("old-secret")));
    }
    ZGlobalProgramSet page;
    page.passwordBox()->setFocus();
    QTest::keyClicks(page.passwordBox(), QStringLiteral("x"));
    QTest::keyClick(page.passwordBox(), Qt::Key_Backspace);
    EXPECT_EQ(collect(page).value(QStringLiteral("ZorvanePassword")), QVariant(QString()))
        << "typed and deleted: the password is removed";
}

// "定时关机"'s time takes keys as a spin box does: Up steps the minutes, Backspace clears them,
// typed digits fill them; the page reports the typed time
TEST_F(SettingsPageTest, TheShutDownTimeTakesTheArrowKeysBackspaceAndTypedDigits)
{
    config->setConfigValue(QStringLiteral("ShutDownTime"), 0);
    ZGlobalProgramSet page;
    QTimeEdit *edit = page.shutDownTimeBox();
    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->time(), QTime(0, 2));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("00::00"));
    QTest::keyClicks(edit, QStringLiteral("45"));
    EXPECT_EQ(edit->time(), QTime(0, 45));
    EXPECT_EQ(collect(page).value(QStringLiteral("ShutDownTime")), QVariant(2700));
}

TEST_F(SettingsPageTest, ProgramPageKeepsTheWeatherServiceAddressOverAReopening)
{
    const QString key = QStringLiteral("WeatherServiceAddress");
    const QString before = config->getConfigString(key);
    struct Case
    {
        const char *stored;
        const char *typed;
        // Null: nothing reported
        const char *reported;
        bool wrong;
    };
    const Case cases[] = {
        {"", "  https://weather.example:8443/api  ", "https://weather.example:8443/api", false},
        {"http://old.example/", "http://old.example/", nullptr, false},
        {"http://old.example/", "", "", false},
        {"http://old.example/", "ftp://files.example/", nullptr, true},
        {"", "weather.example", nullptr, true},
        {"", "http://", nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        config->setConfigValue(key, QString::fromUtf8(c.stored));
        QVariantMap changed;
        {
            ZGlobalProgramSet page;
            EXPECT_EQ(page.weatherBox()->text(), QString::fromUtf8(c.stored));
            EXPECT_FALSE(page.weatherHint()->isVisibleTo(&page)) << "a stored address is no wrong entry";
            page.weatherBox()->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(page.weatherHint()->isVisibleTo(&page), c.wrong);
            changed = collect(page);
        }
        EXPECT_EQ(changed.contains(key), c.reported != nullptr);
        if (!c.reported)
            continue;
        EXPECT_EQ(changed.value(key), QVariant(QString::fromUtf8(c.reported)));
        // Stored as the settings command does, the next page shows it and reports nothing
        config->setConfigValue(key, changed.value(key));
        ZGlobalProgramSet reopened;
        EXPECT_EQ(reopened.weatherBox()->text(), QString::fromUtf8(c.reported));
        EXPECT_FALSE(collect(reopened).contains(key));
    }
    config->setConfigValue(key, before);
}

} // namespace settingspagestest
