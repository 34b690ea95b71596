#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "kinds/items/device/cmdaddcapdev.h"
#include "actions/media/cmdaddtimer.h"
#include "kinds/items/device/cmddevicerefreshcore.h"
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "actions/media/cmdtimersetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "mediacommandfixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "actions/commands/zsyssetting.h"
#include "surfaces/dialogs/settings/zglobalofficeset.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace mediacmdtest {
namespace {

class OfficeDeviceCommands : public MediaCommandTest
{
protected:
    static QVariant run(ZCMD::ZCommandBase *command) { return ZCMD::executeCommand(ZCMD::ZCommandPtr(command)); }
    // The command rebuilt from its pack, as a receiving host runs it.
    static QVariant runRebuilt(ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        return ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
    }
};

TEST_F(OfficeDeviceCommands, ExcelAndWordSettingsReachTheItemAndItsRecord)
{
    auto *sheet = dynamic_cast<ZExcelMediaItem *>(addDocument("sheet.xlsx", 3));
    auto *text = dynamic_cast<ZWordImageMediaItem *>(addDocument("text.docx", 3));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(text);
    ExcelPageSetting page;
    page.m1 = 10;
    page.m2 = 20;
    page.m3 = 30;
    page.m4 = 40;
    page.pageSize = QSize(800, 600);
    runRebuilt(new CmdImpl::Media::ExcelSetting(sheet, true, 700, true, page));
    EXPECT_TRUE(sheet->isInverted());
    EXPECT_TRUE(sheet->isAutoTurn());
    EXPECT_EQ(sheet->turnInterval(), 700);
    EXPECT_EQ(sheet->pageSetting(), page);
    EXPECT_EQ(sheet->info().width, 840) << "page width and the margins m1 and m3";
    EXPECT_EQ(sheet->info().height, 660) << "page height and the margins m2 and m4";
    const auto *record = dynamic_cast<const st_OfficeMediaStru *>(&sheet->info());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->autoPlay && record->inverted);
    EXPECT_EQ(record->timeInterval, 700);

    runRebuilt(new CmdImpl::Media::WordSetting(text, false, 400, true));
    EXPECT_FALSE(text->isAutoTurn());
    EXPECT_TRUE(text->isInverted());
    run(new CmdImpl::Media::WordSetting(text, true, 400, false));
    EXPECT_TRUE(text->isAutoTurn());
    EXPECT_FALSE(text->isInverted());

    ZDataPack bare = CmdImpl::Media::ExcelSetting(sheet, false, 1, false, page).pack().clone();
    bare.setValue("_key4", 9);
    const ExcelPageSetting defaults = CmdImpl::Media::ExcelSetting(bare).page();
    EXPECT_EQ(defaults.pageSize, QSize(-1, -1));
    EXPECT_EQ(defaults.m1 + defaults.m2 + defaults.m3 + defaults.m4, 0);
    EXPECT_EQ(defaults.turnInterval, 1);
    EXPECT_EQ(defaults.scrollSpeed, 50);
    EXPECT_TRUE(defaults.turnPages);
    EXPECT_EQ(defaults.colour, QColor(Qt::white));
}

TEST_F(OfficeDeviceCommands, AutomaticTurningWaitsForAProgramAndNeverRunsFasterThanOnceASecond)
{
    ZOfficeMedia *text = addDocument("pages.docx", 3);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->pageCount(), 3);
    run(new CmdImpl::Media::WordSetting(text, true, 5, false));
    EXPECT_TRUE(text->isPageTimerActive());
    EXPECT_EQ(text->turnInterval(), 5) << "kept as given";
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(text->currentPageIndex(), 0) << "no program shows the document: it does not turn";
    // By command the pages stop at the last one.
    for (int i = 0; i < 4; ++i)
        run(new CmdImpl::Media::OfficePrevNext(text, 0));
    EXPECT_EQ(text->currentPageIndex(), 2);
    run(new CmdImpl::Media::WordSetting(text, false, 5, false));
    EXPECT_FALSE(text->isPageTimerActive());
}

TEST_F(OfficeDeviceCommands, SlideShowSettingsLoadAgainForImageModeOrAModeNotInForce)
{
    auto *deck = dynamic_cast<ZPowerPointMediaItem *>(addDocument("deck.pptx", 4));
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->initState(), 3) << qPrintable(deck->info().excp);
    EXPECT_EQ(deck->playMode(), 2) << "the slide pictures of the finished export";
    EXPECT_EQ(deck->pageCount(), 4);
    int loads = 0;
    QObject::connect(deck, &ZCoreMediaCreator::initStateChangedSignal, deck, [&] {
        if (deck->initState() == 3)
            ++loads;
    });
    // Here no document player runs: every capture fails and the deck plays its pictures.
    const struct
    {
        int mode;
        QSize size;
        int loads;
        bool captureFailed;
    } steps[] = {
        {1, QSize(800, 600), 1, true},  // a new mode loads again
        {1, QSize(640, 480), 2, true},  // capture preferred but not in force: again
        {1, QSize(640, 480), 3, true},  // nothing differs, the mode is still not in force
        {2, QSize(640, 480), 4, false}, // image mode always loads again
        {2, QSize(640, 480), 4, false}, // nothing differs: nothing
        {2, QSize(320, 240), 5, false},
    };
    for (const auto &step : steps) {
        runRebuilt(new CmdImpl::Media::PptSetting(deck, true, 900, step.mode, step.size));
        EXPECT_EQ(deck->preferredPlayMode(), step.mode);
        EXPECT_EQ(deck->renderSize(), step.size);
        EXPECT_EQ(loads, step.loads) << step.mode << " " << step.size.width();
        EXPECT_EQ(deck->playMode(), 2);
        EXPECT_EQ(deck->captureFailed(), step.captureFailed);
        EXPECT_EQ(deck->info().width, 64) << "the pictures' size";
    }
    EXPECT_TRUE(deck->isAutoTurn());

    // Play and pause move a live show only; the pictures have none.
    runRebuilt(new CmdImpl::Media::OfficePlayPause(deck->guid(), false));
    EXPECT_TRUE(deck->isPlaying());
    ZOfficeMedia *sheet = addDocument("other.xlsx", 2);
    ASSERT_TRUE(sheet);
    run(new CmdImpl::Media::OfficePlayPause(sheet->guid(), false));
    run(new CmdImpl::Media::PptSetting(sheet, false, 1, 2, QSize(1, 1)));
    EXPECT_FALSE(sheet->isAutoTurn()) << "a command for a deck leaves a sheet alone";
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

// "PPT默认分辨率" on a fresh install shows "默认", and a new PowerPoint then takes the size of the
// screen at (1, 1), here not 1920 x 1080; a size chosen on the page is taken, and "默认" chosen
// again gives the screen's size again.
TEST_F(OfficeDeviceCommands, ANewDeckTakesTheScreensSizeUnlessThePageGivesOne)
{
    QScreen *screen = QGuiApplication::screenAt(QPoint(1, 1));
    ASSERT_NE(screen, nullptr);
    const QSize screenSize = screen->size();
    ASSERT_NE(screenSize, QSize(1920, 1080)) << "the screen is to differ from any fixed size";
    asFreshlyInstalled(ZConfigKey::PPTDefaultResolution);
    const auto box = [](ZGlobalOfficeSet &page) {
        return page.findChild<QComboBox *>(QStringLiteral("cbPPTDefaultResolution"));
    };
    {
        ZGlobalOfficeSet page;
        ASSERT_NE(box(page), nullptr);
        EXPECT_EQ(box(page)->currentText().toStdString(), "默认");
        QVariantMap changed;
        page.getChangedSettings(changed);
        EXPECT_FALSE(changed.contains(QLatin1String(ZConfigKey::PPTDefaultResolution))) << "nothing chosen, nothing stored";
    }
    auto *fresh = dynamic_cast<ZPowerPointMediaItem *>(addDocument("fresh.pptx", 2));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->renderSize(), screenSize);

    const struct
    {
        const char *chosen;
        QSize size;
    } choices[] = {{"1280*720", QSize(1280, 720)}, {"默认", screenSize}};
    int made = 0;
    for (const auto &c : choices) {
        {
            ZGlobalOfficeSet page;
            box(page)->setCurrentIndex(box(page)->findText(QString::fromUtf8(c.chosen)));
            QVariantMap changed;
            page.getChangedSettings(changed);
            run(new CmdImpl::GlobalCtrl::SysSetting(changed));
        }
        auto *deck = dynamic_cast<ZPowerPointMediaItem *>(addDocument(QStringLiteral("deck%1.pptx").arg(++made), 2));
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->renderSize(), c.size) << c.chosen;
    }
    ZConfiger::instance()->setConfigValue(QLatin1String(ZConfigKey::PPTDefaultResolution), QVariant());
}

TEST_F(OfficeDeviceCommands, ADeckPackKeepsItsModeAndSizeAndAPeersPackAppliesThem)
{
    // A new file's show is asked at the default resolution of the settings.
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTDefaultResolution"), QSize(1024, 768));
    auto *deck = dynamic_cast<ZPowerPointMediaItem *>(addDocument("deck.pptx", 3));
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTDefaultResolution"), QVariant());
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->initState(), 3) << qPrintable(deck->info().excp);
    EXPECT_EQ(deck->renderSize(), QSize(1024, 768));
    runRebuilt(new CmdImpl::Media::PptSetting(deck, false, 3000, 2, QSize(1280, 720)));
    ZDataPack pack;
    deck->writePack(pack);
    EXPECT_EQ(pack.value(QStringLiteral("rwidth")).toInt(), 1280);
    EXPECT_EQ(pack.value(QStringLiteral("rheight")).toInt(), 720);
    EXPECT_EQ(QByteArray::fromBase64(pack.value(QStringLiteral("excelStream")).toString().toLocal8Bit()),
              ZPowerPointMediaItem::encodeExtraState(2))
        << "the preferred mode as int32";

    // The item's own pack changes nothing; a peer's with other values applies them.
    int loads = 0;
    QObject::connect(deck, &ZCoreMediaCreator::initStateChangedSignal, deck, [&] {
        if (deck->initState() == 3)
            ++loads;
    });
    deck->updateFromPack(pack);
    EXPECT_EQ(loads, 0);
    ZDataPack peer = pack.clone();
    peer.setValue(QStringLiteral("rwidth"), 800);
    peer.setValue(QStringLiteral("rheight"), 600);
    peer.setValue(QStringLiteral("autoPlay"), true);
    peer.setValue(QStringLiteral("timeInterval"), 5000);
    peer.setValue(QStringLiteral("name"), QStringLiteral("renamed.pptx"));
    deck->updateFromPack(peer);
    EXPECT_EQ(deck->renderSize(), QSize(800, 600));
    EXPECT_EQ(deck->preferredPlayMode(), 2);
    EXPECT_TRUE(deck->isAutoTurn());
    EXPECT_EQ(deck->turnInterval(), 5000);
    EXPECT_EQ(deck->name(), QStringLiteral("renamed.pptx"));
    EXPECT_EQ(loads, 1) << "loaded again with the new size";
}

TEST_F(OfficeDeviceCommands, TimerSettingTravelsWholeAndReachesTheCountDown)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    run(new CmdImpl::Media::AddTimer(guid, media, true));
    auto *timer = dynamic_cast<ZCountDownMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(timer);
    st_CountDownMediaStru settings = timer->settings();
    settings._timingLength = 300;
    settings._prefixStr = QStringLiteral("Start in ");
    settings._bMinuteShow = true;
    runRebuilt(new CmdImpl::Media::TimerSetting(timer, settings, QStringLiteral("05:00")));
    EXPECT_EQ(timer->settings()._timingLength, 300);
    EXPECT_EQ(timer->settings()._prefixStr, QStringLiteral("Start in "));
    EXPECT_TRUE(timer->settings()._bMinuteShow);

    const ZDataPack pack = CmdImpl::Media::TimerSetting(timer, settings, "x").pack().clone();
    resetLibrary();
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(245, pack);
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(rebuilt->canExecute()) << "the count-down is gone";
}

TEST_F(OfficeDeviceCommands, CaptureCardsAreMadeFromTheirDescriptionAndReopenWhenItChanges)
{
    mediatest::Recorder recorder({1612});
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QStringList description{"Cam 1", "/dev/video7", "hw:7", "info", "params"};
    const QVariant result = runRebuilt(new CmdImpl::Media::AddCapDev(guid, media->guid(), description));
    auto *device = dynamic_cast<ZDeviceMediaItem *>(result.value<QObject *>());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->guid(), guid);
    EXPECT_EQ(device->mediaType(), 0x20);
    EXPECT_EQ(device->name(), QStringLiteral("Cam 1"));
    EXPECT_EQ(device->parentNode(), media);
    EXPECT_TRUE(device->isKeepCoreOpen());
    EXPECT_EQ(device->deviceDescription(), description.mid(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(1612), 1);

    EXPECT_FALSE(run(new CmdImpl::Media::AddCapDev(guid, media->guid(), description)).value<QObject *>())
        << "a GUID in use makes nothing";
    auto *loose = dynamic_cast<ZDeviceMediaItem *>(
        run(new CmdImpl::Media::AddCapDev(ZSafeObjectRegistry::createGuid(), QStringLiteral("{no-group}"), {"Cam 2"}))
            .value<QObject *>());
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->parentNode(), nullptr) << "no live group: made without a parent";
    EXPECT_EQ(loose->deviceDescription(), (QStringList{"", "", "", ""}));
    manager->removeItem(loose);

    const struct
    {
        QStringList list;
        QString name;
        int reopens;
    } refreshes[] = {
        {{"Renamed", "/dev/video7", "hw:7", "info"}, "Cam 1", 0},            // four strings: nothing
        {{"Renamed", "/dev/video7", "hw:7", "info", "params"}, "Renamed", 0}, // same device: a rename
        {{"Renamed", "/dev/video8", "hw:7", "info", "params"}, "Renamed", 1}, // a new device path
        {{"Cam", "/dev/video8", "hw:7", "info", "params", "x"}, "Renamed", 1},
    };
    for (const auto &each : refreshes) {
        runRebuilt(new CmdImpl::Media::DeviceRefreshCore(guid, each.list));
        EXPECT_EQ(device->name(), each.name);
        EXPECT_EQ(device->reopenCount(), each.reopens);
    }
    EXPECT_EQ(device->deviceDescription().first(), QStringLiteral("/dev/video8"));
}

} // namespace
} // namespace mediacmdtest
