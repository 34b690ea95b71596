// The time-code fields of the system settings' "MIDI" page on real ports of the test's JACK
// server: what they show from the store, what they report after Ok and, run as the settings
// command, what takes effect at once: the MIDI input reads timecode from the port chosen, and an
// output named makes the MIDI timecode sender that follows the output stage's pre-plan.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <rtmidi/RtMidi.h>

#include "externalfixture.h"
#include "model/show/istagedirectory.h"
#include "model/project/timecode/mtcpacket.h"
#include "mtcreceivertest.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/ltc/zaudioin.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "surfaces/dialogs/settings/zglobalmidiset.h"
#include "model/media/zmediamanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "drivers/external/midi/zmiditimecodesender.h"
#include "drivers/external/midi/zmiditransport.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/commands/zsyssetting.h"
#include "drivers/external/ztimecoderouting.h"
#include "surfaces/dialogs/settings/ztimecodesetbox.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace timecodesettingstest {

const QString kReceiverName = QStringLiteral("MTC receiver");

QStringList texts(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

QStringList rows(QListWidget *list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// The row of the name ticked or not
void tick(QListWidget *list, const QString &name, bool on)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == name)
            list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

class TimeCodeSettings : public mtctest::MtcReceiverTest<ExternalControlTest>
{
protected:
    static void TearDownTestSuite()
    {
        clock.reset();
        MtcReceiverTest::TearDownTestSuite();
    }
    void beforeExternalControl() override
    {
        ZConfiger *config = ZConfiger::instance();
        const QVariantMap stored{{QStringLiteral("TimeCodeMode"), 0},
                                 {QStringLiteral("MTCDeviceName"), QString()},
                                 {QStringLiteral("LTCDeviceName"), QString()},
                                 {QStringLiteral("MTCOutDevs"), QString()},
                                 {QStringLiteral("MTCOutObj"), 0},
                                 {QStringLiteral("MTCOutFPS"), 1}};
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
        if (!clock) {
            clock = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Clock");
            clock->openVirtualPort("mtc");
        }
        ZDmx::setListenPort(0);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MtcReceiverTest::SetUp());
        ASSERT_TRUE(zvtest::waitUntil([] { return midiInputPorts().contains(QStringLiteral("Clock:mtc")); }, 5000))
            << qPrintable(midiInputPorts().join(QStringLiteral(", ")));
        // What an earlier test named is taken back, as an Ok that clears it does
        accept({{QStringLiteral("MTCOutDevs"), QString()}});
        receiver->clear();
    }
    // The page's changed keys as the dialog's Ok runs them
    static void accept(const QVariantMap &changed)
    {
        if (!changed.isEmpty())
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(changed)));
        // The settings message is queued: its receivers have acted once it is delivered
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static QVariantMap collect(ZGlobalMidiSet &page)
    {
        QVariantMap settings;
        page.timeCodeBox()->getChangedSettings(settings);
        return settings;
    }

    static inline std::unique_ptr<RtMidiOut> clock;
};

TEST_F(TimeCodeSettings, TheFieldsShowTheStoreListThePortsAndReportOnlyWhatChanged)
{
    ZConfiger *config = ZConfiger::instance();
    QVariantMap changed;
    {
        ZGlobalMidiSet page;
        ZTimeCodeSetBox *box = page.timeCodeBox();
        EXPECT_EQ(box->modeBox()->currentText(), QStringLiteral("MTC"));
        EXPECT_EQ(box->mtcInputBox()->currentIndex(), 0) << "none chosen";
        EXPECT_TRUE(texts(box->mtcInputBox()).contains(QStringLiteral("Clock")))
            << qPrintable(texts(box->mtcInputBox()).join(QStringLiteral(", ")));
        EXPECT_EQ(box->ltcInputBox()->currentIndex(), 0);
        EXPECT_TRUE(rows(box->outputList()).contains(kReceiverName))
            << qPrintable(rows(box->outputList()).join(QStringLiteral(", ")));
        EXPECT_TRUE(box->tickedOutputs().isEmpty());
        EXPECT_EQ(box->rateBox()->currentText(), QStringLiteral("25"));
        EXPECT_EQ(box->objectBox()->currentText(), QStringLiteral("预案"));
        EXPECT_TRUE(collect(page).isEmpty()) << "nothing edited, nothing reported";

        box->modeBox()->setCurrentIndex(box->modeBox()->findText(QStringLiteral("LTC")));
        box->mtcInputBox()->setCurrentIndex(box->mtcInputBox()->findText(QStringLiteral("Clock")));
        tick(box->outputList(), kReceiverName, true);
        box->rateBox()->setCurrentIndex(box->rateBox()->findText(QStringLiteral("29.97")));
        box->objectBox()->setCurrentIndex(box->objectBox()->findText(QStringLiteral("节目文件")));
        changed = collect(page);
        EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("TimeCodeMode"), 1},
                                        {QStringLiteral("MTCDeviceName"), QStringLiteral("Clock")},
                                        {QStringLiteral("MTCOutDevs"), kReceiverName},
                                        {QStringLiteral("MTCOutFPS"), 2},
                                        {QStringLiteral("MTCOutObj"), 1}}));
        // The whole page reports them too, beside its channel keys
        QVariantMap all;
        page.getChangedSettings(all);
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            EXPECT_EQ(all.value(it.key()), it.value()) << qPrintable(it.key());
    }
    accept(changed);
    ASSERT_EQ(config->getConfigString(QStringLiteral("MTCOutDevs")), kReceiverName);
    {
        // Reopened: the stored choices, nothing to report
        ZGlobalMidiSet page;
        ZTimeCodeSetBox *box = page.timeCodeBox();
        EXPECT_EQ(box->modeBox()->currentText(), QStringLiteral("LTC"));
        EXPECT_EQ(box->mtcInputBox()->currentText(), QStringLiteral("Clock"));
        EXPECT_EQ(box->tickedOutputs(), QStringList{kReceiverName});
        EXPECT_EQ(box->rateBox()->currentText(), QStringLiteral("29.97"));
        EXPECT_EQ(box->objectBox()->currentText(), QStringLiteral("节目文件"));
        EXPECT_TRUE(collect(page).isEmpty());
    }

    // Names whose ports are absent stay listed and chosen; the same outputs in another order are
    // no change
    config->setConfigValue(QStringLiteral("MTCDeviceName"), QStringLiteral("Gone clock"));
    config->setConfigValue(QStringLiteral("LTCDeviceName"), QStringLiteral("Gone card"));
    config->setConfigValue(QStringLiteral("MTCOutDevs"), QStringLiteral("Gone desk,,") + kReceiverName);
    config->setConfigValue(QStringLiteral("TimeCodeMode"), 7);
    config->setConfigValue(QStringLiteral("MTCOutFPS"), 25);
    config->setConfigValue(QStringLiteral("MTCOutObj"), 5);
    {
        ZGlobalMidiSet page;
        ZTimeCodeSetBox *box = page.timeCodeBox();
        EXPECT_EQ(box->mtcInputBox()->currentText(), QStringLiteral("Gone clock"));
        EXPECT_EQ(box->ltcInputBox()->currentText(), QStringLiteral("Gone card"));
        const QStringList ticked = box->tickedOutputs();
        EXPECT_EQ(QSet<QString>(ticked.begin(), ticked.end()),
                  (QSet<QString>{QStringLiteral("Gone desk"), kReceiverName}));
        EXPECT_EQ(box->modeBox()->currentText(), QStringLiteral("MTC")) << "an unknown source shows as MTC";
        EXPECT_EQ(box->rateBox()->currentText(), QStringLiteral("25")) << "no rate code shows as 25";
        EXPECT_EQ(box->objectBox()->currentText(), QStringLiteral("不发送")) << "a stored number that sends nothing is kept";
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("TimeCodeMode"), 0}, {QStringLiteral("MTCOutFPS"), 1}}));
        // Cleared: none chosen, no output
        box->mtcInputBox()->setCurrentIndex(0);
        box->ltcInputBox()->setCurrentIndex(0);
        tick(box->outputList(), QStringLiteral("Gone desk"), false);
        tick(box->outputList(), kReceiverName, false);
        EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("TimeCodeMode"), 0},
                                              {QStringLiteral("MTCOutFPS"), 1},
                                              {QStringLiteral("MTCDeviceName"), QString()},
                                              {QStringLiteral("LTCDeviceName"), QString()},
                                              {QStringLiteral("MTCOutDevs"), QString()}}));
    }
}

TEST_F(TimeCodeSettings, TheInputChosenOnThePageIsReadAtOnce)
{
    QSignalSpy codes(ZMidiIn::instance(), &ZExternalControlDevice::timecodeAction);
    QVariantMap changed;
    {
        ZGlobalMidiSet page;
        QComboBox *input = page.timeCodeBox()->mtcInputBox();
        input->setCurrentIndex(input->findText(QStringLiteral("Clock")));
        changed = collect(page);
    }
    accept(changed);
    // 01:02:03:04 at 25 fps
    std::vector<unsigned char> full{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7};
    clock->sendMessage(&full);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !codes.isEmpty(); }, 5000));
    const QList<QVariant> code = codes.first();
    EXPECT_EQ(code.at(2).toInt(), 2) << "a full frame";
    EXPECT_EQ(code.at(3).toInt(), 1);
    EXPECT_EQ((QList<int>{code.at(4).toInt(), code.at(5).toInt(), code.at(6).toInt(), code.at(7).toInt()}),
              (QList<int>{1, 2, 3, 4}));
}

TEST_F(TimeCodeSettings, AnOutputNamedSendsTheOutputStagesPrePlanAsMidiTimecode)
{
    ZTimeCodeRouting *routing = ZTimeCodeRouting::instance();
    ASSERT_EQ(routing->sender(), nullptr) << "no output named, no sender";
    ZStageItem *stage = ZStageManager::instance()->createStage(ZStageIds::OutputStage, QStringLiteral("output"));
    auto *preplan = new ZPrePlanMediaItem(ZSafeObjectRegistry::createGuid(), ZDataPack(), QStringLiteral("开场"),
                                          nullptr, 0);
    // Marked to send, from 00:10:00.000, at a stored rate that is no rate code (the old default):
    // sent as 25 frames a second
    preplan->setTimeCodeSend(true, 600000);
    ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutFPS"), 25);
    ZMediaManager::instance()->setCurrentRealPrePlan(preplan);

    QVariantMap changed;
    {
        ZGlobalMidiSet page;
        tick(page.timeCodeBox()->outputList(), kReceiverName, true);
        changed = collect(page);
    }
    accept(changed);
    ASSERT_NE(routing->sender(), nullptr);
    EXPECT_TRUE(ZMidiOut::instance()->isOpened(ECD_ID(receiverPort()))) << "the named output is open";

    // Play: Start, then the running quarter frames of 00:10:00, shown in the program editing area
    ZProgramEditWidget area;
    auto *areaText = area.findChild<QLabel *>(QStringLiteral("lbTcString"));
    ASSERT_NE(areaText, nullptr);
    EXPECT_FALSE(areaText->isVisibleTo(&area)) << "nothing sent yet";
    QSignalSpy shown(routing, &ZTimeCodeRouting::timeCodeSendString);
    stage->setPlayState(0);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            int quarters = 0;
            for (const QByteArray &m : receiver->messages())
                quarters += m.size() == 2 && quint8(m.at(0)) == 0xF1 ? 1 : 0;
            return quarters >= 16;
        },
        5000));
    // Piece 4 (minutes, low nibble) tells 10 minutes: 0x4A; piece 7 the rate 25 and hour 0: 0x72
    EXPECT_TRUE(receiver->messages().contains(QByteArray::fromHex("f14a")));
    EXPECT_TRUE(receiver->messages().contains(QByteArray::fromHex("f172")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_TRUE(shown.last().first().toString().startsWith(QStringLiteral("00:10:00"))) << qPrintable(shown.last().first().toString());
    EXPECT_TRUE(areaText->isVisibleTo(&area));
    EXPECT_TRUE(areaText->text().startsWith(QStringLiteral("00:10:00"))) << qPrintable(areaText->text());
    // Pause: Stop
    stage->setPlayState(1);
    EXPECT_TRUE(receiver->waitFor(mtcStopMessage()));

    // The output taken off the page: no sender
    {
        ZGlobalMidiSet page;
        tick(page.timeCodeBox()->outputList(), kReceiverName, false);
        changed = collect(page);
    }
    EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("MTCOutDevs"), QString()}}));
    accept(changed);
    EXPECT_EQ(routing->sender(), nullptr);
    EXPECT_FALSE(areaText->isVisibleTo(&area)) << "no sender, nothing shown";

    ZMediaManager::instance()->setCurrentRealPrePlan(nullptr);
    ZStageManager::instance()->removeStage(stage);
    delete preplan;
}

TEST_F(TimeCodeSettings, LinearTimeCodeChosenRegistersItsInput)
{
    QVariantMap changed;
    {
        ZGlobalMidiSet page;
        QComboBox *mode = page.timeCodeBox()->modeBox();
        mode->setCurrentIndex(mode->findText(QStringLiteral("LTC")));
        changed = collect(page);
    }
    ASSERT_EQ(changed, (QVariantMap{{QStringLiteral("TimeCodeMode"), 1}}));
    accept(changed);
    EXPECT_TRUE(ZExternalControlInvoker::instance()->devices().contains(ZAudioIn::instance()))
        << "the linear input is made and heard at once";
    // Back to MIDI timecode: no linear input runs
    accept({{QStringLiteral("TimeCodeMode"), 0}});
    ZAudioIn *input = ZAudioIn::instance();
    for (const QString &id : input->devices().keys())
        EXPECT_FALSE(input->isOpened(ECD_ID(id.toInt()))) << qPrintable(id);
}

} // namespace timecodesettingstest
