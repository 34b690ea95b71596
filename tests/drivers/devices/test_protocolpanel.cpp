// The console protocol test panel on its own: the frame of every control, the rows it unlocks per
// model, the counter the main KV call carries, the slider's and dials' frames, and that its two
// devices bind no port.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDial>
#include <QFrame>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>

#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "model/effects/zeffectcataloguetable.h"
#include "model/effects/zrendereffectobj.h"
#include "drivers/devices/zvideoprotocol.h"

namespace protocolpaneltest {

// The bytes before the checksum, as hex, of the frame sent last; checks the frame's tail too.
QByteArray body(const ZComProtocolTestDlg &panel)
{
    const QByteArray frame = panel.lastFrame();
    if (frame.size() < 4)
        return QByteArray("short");
    EXPECT_EQ(frame.size(), int(quint8(frame.at(3)))) << "a frame is as long as its fourth byte says";
    EXPECT_EQ(frame.right(2), QByteArray("\r\n"));
    const QByteArray head = frame.left(frame.size() - 3);
    EXPECT_EQ(quint8(frame.at(frame.size() - 3)), ZVideoProtocol::byteSum(head.constData(), 0, head.size()));
    return head.toHex(' ');
}

class ProtocolPanel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (g_EffectStringList.isEmpty())
            ZvFillEffectCatalogue();
    }
    template <typename T = QAbstractButton>
    T *child(const char *name)
    {
        return panel.findChild<T *>(QLatin1String(name));
    }
    void click(const char *name)
    {
        QAbstractButton *button = child(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    void configure(int model)
    {
        child<QComboBox>("comboBox")->setCurrentIndex(model);
        click("btnCfg");
    }

    ZComProtocolTestDlg panel;
};

TEST_F(ProtocolPanel, TheCommandRowsWaitForTheConfigurationOfTheChosenModel)
{
    auto *rows = child<QScrollArea>("scrollArea");
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->isEnabled()) << "nothing before 发送配置";
    click("btnBlackScreen");
    EXPECT_EQ(panel.sentCount(), 0) << "a locked row sends nothing";

    struct ModelCase
    {
        int model;
        const char *frame;
        bool lyra, vega;
    };
    const ModelCase models[] = {{0, "14 00 00 0a 00 00 00", false, false},
                                {1, "14 00 00 0a 00 55 00", false, true},
                                {2, "14 00 00 0a 00 88 00", true, false},
                                {3, "14 00 00 0a 00 aa 00", false, true}};
    for (const ModelCase &c : models) {
        configure(c.model);
        EXPECT_TRUE(rows->isEnabled()) << c.model;
        EXPECT_EQ(body(panel), QByteArray(c.frame)) << c.model;
        EXPECT_EQ(child<QFrame>("frame_8")->isEnabled(), c.lyra) << c.model;
        EXPECT_EQ(child<QFrame>("frame_9")->isEnabled(), c.vega) << c.model;
    }
    child<QComboBox>("comboBox")->setCurrentIndex(0);
    EXPECT_FALSE(rows->isEnabled()) << "a new model locks the rows again";
    click("btnCfg");
    child<QComboBox>("comboBoxType")->setCurrentIndex(1);
    EXPECT_FALSE(rows->isEnabled()) << "so does a new connection";
}

TEST_F(ProtocolPanel, EachControlSendsItsFrame)
{
    configure(2);
    child<QSpinBox>("spinBoxIndex")->setValue(2);
    child<QSpinBox>("spinBoxGroup")->setValue(5);
    child<QComboBox>("comboBoxMode")->setCurrentIndex(2);
    ASSERT_GE(child<QComboBox>("comboBoxEffets")->count(), 3) << "the effect catalogue is listed";
    child<QComboBox>("comboBoxEffets")->setCurrentIndex(2);
    const std::pair<const char *, const char *> controls[] = {
        {"btnBlackScreen", "14 00 0a 0a 00 aa 00"},     {"btnUnBlackScreen", "14 00 0a 0a 00 55 00"},
        {"btnBlackScreenReverse", "14 00 0a 0a 00 00 00"}, {"btnMute", "14 00 1c 0a 00 aa 00"},
        {"btnDeMute", "14 00 1c 0a 00 55 00"},          {"btnMuteRev", "14 00 1c 0a 00 00 00"},
        {"btnPlay", "14 00 15 0a 00 02 00"},            {"btnPause", "14 00 16 0a 00 02 00"},
        {"btnStop", "14 00 17 0a 00 02 00"},            {"btnOpenDisp", "14 00 18 0a 00 aa 00"},
        {"btnCloseDisp", "14 00 18 0a 00 55 00"},       {"btnSwitchGroup", "14 02 03 0a 00 00 02"},
        {"btnCallPreplanByGroup", "14 02 13 0a 00 05 00"}, {"btnCallPreplanByIndex", "14 01 13 0a 00 00 00"},
        {"btnLoadProjiect", "14 00 01 0a 00 00 00"},    {"btnCut", "14 02 01 0a 00 01 00"},
        {"btnTake", "14 02 01 0a 00 00 00"},            {"btnEffectAdd", "14 02 04 0a 00 03 01"},
        {"btnEffectRemove", "14 02 04 0a 00 03 00"},
    };
    for (const auto &[name, frame] : controls) {
        const int before = panel.sentCount();
        click(name);
        EXPECT_EQ(panel.sentCount(), before + 1) << name;
        EXPECT_EQ(body(panel), QByteArray(frame)) << name;
    }
    auto *slider = child<QSlider>("slider");
    slider->setValue(255);
    EXPECT_EQ(body(panel), QByteArray("14 02 05 0c 00 01 03 00 ff"));
    slider->setValue(4050);
    EXPECT_EQ(body(panel), QByteArray("14 02 05 0c 00 01 03 0f d2"));
    slider->setValue(9999);
    EXPECT_EQ(slider->value(), 4050) << "the range ends at 4050";
}

TEST_F(ProtocolPanel, TheMainKvCallCarriesTheCallsBeforeIt)
{
    configure(0);
    child<QSpinBox>("spinBoxIndex")->setValue(4);
    click("btnCallKV");
    EXPECT_EQ(body(panel), QByteArray("14 02 00 0a 00 05 01"));
    click("btnCallKV");
    EXPECT_EQ(body(panel), QByteArray("14 02 00 0a 00 05 02"));
    // Unknown command numbers count, and send nothing
    const QByteArray last = panel.lastFrame();
    panel.sendCommand({99, 1});
    panel.sendCommand({});
    EXPECT_EQ(panel.lastFrame(), last);
    for (int i = 0; i < 252; ++i)
        panel.sendCommand({99});
    click("btnCallKV");
    EXPECT_EQ(body(panel), QByteArray("14 02 00 0a 00 05 01")) << "the count wraps at 256";
    EXPECT_TRUE(ZComProtocolTestDlg::buildFrame({19}).isEmpty());
}

TEST_F(ProtocolPanel, EffectBitsAndDialsSendTheirDirectionAfterTheFirstTurn)
{
    configure(1);
    child("checkBox0")->click();
    child("checkBox7")->click();
    click("btnEffects");
    EXPECT_EQ(body(panel), QByteArray("14 02 04 0b 00 00 81 00"));
    auto *dial = child<QDial>("dial1");
    const int before = panel.sentCount();
    dial->setValue(10);
    EXPECT_EQ(panel.sentCount(), before) << "the first turn after start only records";
    dial->setValue(20);
    EXPECT_EQ(body(panel), QByteArray("14 02 05 0d 00 81 02 01 00 00"));
    dial->setValue(15);
    EXPECT_EQ(body(panel), QByteArray("14 02 05 0d 00 81 02 00 00 00"));
}

TEST_F(ProtocolPanel, TheDevicesBindNoPortAndKeepTheProtocolsReplies)
{
    // The consoles' port stays free for a real console
    EXPECT_EQ(panel.networkDevice()->port(), -1);
    EXPECT_EQ(panel.serialDevice()->port(), -1);
    EXPECT_TRUE(qobject_cast<ZVideoProtocol *>(panel.serialDevice()->protocol()));
    EXPECT_TRUE(qobject_cast<ZVideoProtocol *>(panel.networkDevice()->protocol()));
    EXPECT_EQ(panel.serialDevice()->kind(), int(ZControlDev::Serial));
    EXPECT_EQ(panel.networkDevice()->kind(), int(ZControlDev::Udp));
    EXPECT_TRUE(panel.networkDevice()->write("ab", 2));
    EXPECT_EQ(panel.networkDevice()->lastWritten(), QByteArray("ab"));
}

} // namespace protocolpaneltest
