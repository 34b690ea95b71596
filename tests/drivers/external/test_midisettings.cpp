// The system settings' "MIDI" page: its channel settings, and the MIDI ports of a JACK server of
// the test's own, ticked as they are open; an input port opens and closes at its box's click, the
// outputs follow their boxes when the settings are collected, and the lists follow the ports that
// come and go or are opened and closed elsewhere.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <rtmidi/RtMidi.h>

#include "externalfixture.h"
#include "jackserver.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "surfaces/dialogs/settings/zglobalmidiset.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "drivers/external/midi/zmiditransport.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

// The ids a list's rows carry, and their boxes' texts and ticks as "name:1"
QStringList rowsOf(QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
        auto *box = qobject_cast<ZUILIB::ZToolButton *>(list->itemWidget(list->item(row)));
        rows << QStringLiteral("%1:%2").arg(box ? box->text() : QStringLiteral("?")).arg(box && box->isChecked());
    }
    return rows;
}

class MidiSettingsPage : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        ExternalControlTest::SetUp();
        ZConfiger *config = ZConfiger::instance();
        // As when neither is stored: they read as false and 0
        config->setConfigValue(QStringLiteral("MidiAllChn"), false);
        config->setConfigValue(QStringLiteral("MidiUsedChn"), 0);
    }
};

} // namespace

TEST_F(MidiSettingsPage, TheChannelIsAllOrOneAndOnlyAChangeIsReported)
{
    ZConfiger *config = ZConfiger::instance();
    {
        // Neither key stored: "仅" channel 1, which differs from the stored 0
        ZGlobalMidiSet page;
        EXPECT_FALSE(page.allChannelsButton()->isChecked());
        EXPECT_TRUE(page.oneChannelButton()->isChecked());
        EXPECT_EQ(page.channelBox()->currentText(), QStringLiteral("1"));
        EXPECT_EQ(page.channelBox()->count(), 16);
        EXPECT_TRUE(page.channelBox()->isEnabled());
        QVariantMap settings;
        page.getChangedSettings(settings);
        EXPECT_EQ(settings, (QVariantMap{{QStringLiteral("MidiUsedChn"), 1}}));
        // All channels: the box is off and its channel not reported
        page.channelBox()->setCurrentIndex(5);
        page.allChannelsButton()->click();
        EXPECT_TRUE(page.allChannelsButton()->isChecked());
        EXPECT_FALSE(page.oneChannelButton()->isChecked());
        EXPECT_FALSE(page.channelBox()->isEnabled());
        settings.clear();
        page.getChangedSettings(settings);
        EXPECT_EQ(settings, (QVariantMap{{QStringLiteral("MidiAllChn"), true}}));
    }
    config->setConfigValue(QStringLiteral("MidiAllChn"), true);
    {
        ZGlobalMidiSet page;
        EXPECT_TRUE(page.allChannelsButton()->isChecked());
        EXPECT_FALSE(page.channelBox()->isEnabled());
        QVariantMap settings;
        page.getChangedSettings(settings);
        EXPECT_TRUE(settings.isEmpty());
        // Back to one channel, the seventh
        page.oneChannelButton()->click();
        EXPECT_TRUE(page.channelBox()->isEnabled());
        page.channelBox()->setCurrentIndex(6);
        page.getChangedSettings(settings);
        EXPECT_EQ(settings, (QVariantMap{{QStringLiteral("MidiAllChn"), false}, {QStringLiteral("MidiUsedChn"), 7}}));
    }
    // A stored channel outside 1-16 shows "1" and reports 1
    config->setConfigValue(QStringLiteral("MidiAllChn"), false);
    config->setConfigValue(QStringLiteral("MidiUsedChn"), 17);
    ZGlobalMidiSet page;
    EXPECT_EQ(page.channelBox()->currentText(), QStringLiteral("1"));
    QVariantMap settings;
    page.getChangedSettings(settings);
    EXPECT_EQ(settings, (QVariantMap{{QStringLiteral("MidiUsedChn"), 1}}));
}

// An input port that is listed but cannot be opened (no MIDI system made its port): the warning,
// and the box unticked again
TEST_F(MidiSettingsPage, AnInputPortThatDoesNotOpenWarnsAndIsUnticked)
{
    ZMidiIn *in = ZMidiIn::instance();
    // Before the JACK server of the next test: no MIDI system
    ASSERT_EQ(ZMidiTransport::instance()->backend(), ZMidiTransport::NoBackend);
    in->updatePorts({QStringLiteral("keys:out")});
    ZGlobalMidiSet page;
    ASSERT_EQ(rowsOf(page.inputList()), QStringList{QStringLiteral("keys:0")});
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    ZGlobalMidiSet::portBox(page.inputList(), 0)->click();
    EXPECT_TRUE(seen.contains(QStringLiteral("打开MIDI输入设备失败，请检查MIDI设备是否存在或被占用！")))
        << qPrintable(seen.join(QStringLiteral(" | ")));
    EXPECT_TRUE(seen.contains(QStringLiteral("警告")));
    EXPECT_EQ(rowsOf(page.inputList()), QStringList{QStringLiteral("keys:0")});
    in->updatePorts({});
}

TEST_F(MidiSettingsPage, PortsAreTickedWhenOpenAndFollowTheirBoxes)
{
    QString error;
    ASSERT_TRUE(zvtest::JackServer::startShared(&error)) << qPrintable(error);
    RtMidiOut pads(RtMidi::UNIX_JACK, "Pads");
    pads.openVirtualPort("out");
    zvtest::MidiRecorder lights("Lights", "in");
    ZDmx::setListenPort(0);
    startExternalControl();
    ZMidiIn *in = ZMidiIn::instance();
    ZMidiOut *out = ZMidiOut::instance();
    ASSERT_TRUE(zvtest::waitUntil(
        [out] {
            return !midiInputId(QStringLiteral("Pads:out")).isNull() && out->devices().contains(QStringLiteral("Lights:in"));
        },
        5000));
    const ECD_ID padsId = midiInputId(QStringLiteral("Pads:out"));
    const ECD_ID lightsId(QStringLiteral("Lights:in"));

    ZGlobalMidiSet page;
    EXPECT_TRUE(rowsOf(page.inputList()).contains(QStringLiteral("Pads:1")));
    EXPECT_TRUE(rowsOf(page.outputList()).contains(QStringLiteral("Lights:1")));
    ZUILIB::ZToolButton *padsBox = ZGlobalMidiSet::portBox(page.inputList(), padsId);
    ASSERT_NE(padsBox, nullptr);
    // An input box acts at once
    padsBox->click();
    EXPECT_FALSE(in->isOpened(padsId));
    padsBox->click();
    EXPECT_TRUE(in->isOpened(padsId));
    // Closed and opened elsewhere: the tick follows
    ASSERT_TRUE(in->close(padsId));
    EXPECT_FALSE(padsBox->isChecked());
    ASSERT_TRUE(in->open(padsId));
    EXPECT_TRUE(padsBox->isChecked());

    // An output box acts when the settings are collected
    ZUILIB::ZToolButton *lightsBox = ZGlobalMidiSet::portBox(page.outputList(), lightsId);
    ASSERT_NE(lightsBox, nullptr);
    lightsBox->click();
    EXPECT_TRUE(out->isOpened(lightsId));
    QVariantMap settings;
    page.getChangedSettings(settings);
    EXPECT_FALSE(out->isOpened(lightsId));
    EXPECT_FALSE(lightsBox->isChecked());
    lightsBox->click();
    page.getChangedSettings(settings);
    EXPECT_TRUE(out->isOpened(lightsId));

    // A keyboard plugged in while the page is shown: listed, ticked
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "Keyboard");
    keyboard.openVirtualPort("out");
    EXPECT_TRUE(zvtest::waitUntil([&] { return rowsOf(page.inputList()).contains(QStringLiteral("Keyboard:1")); }, 5000))
        << qPrintable(rowsOf(page.inputList()).join(QStringLiteral(", ")));
    keyboard.closePort();
    EXPECT_TRUE(zvtest::waitUntil([&] { return !rowsOf(page.inputList()).contains(QStringLiteral("Keyboard:1")); }, 5000));
}
