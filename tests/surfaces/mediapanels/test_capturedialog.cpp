// The add-capture dialog over a capture tree of the test's own (this machine has no V4L2 device)
// and a DeckLink driver of its own: the boxes each device fills, the texts Ok returns, an edit of a
// stored item, and the device settings page behind "参数设置".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <linux/videodev2.h>

#include "panelfixture.h"
#include "kinds/items/device/zaddcapturemediadlg.h"
#include "base/common/zcapturecontrols.h"
#include "base/common/zsystemutils.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvcapturetree.h"
#include "zvdecklinkfake.h"

namespace {
// Four cameras and two sound cards, one of them a DeckLink card's own sound.
class CaptureDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.addVideo(0, QStringLiteral("Studio"), {{1920, 1080, 333333}, {1280, 720, 333333}});
        tree.addVideo(1, QStringLiteral("NTSC"), {{720, 480, 166833}}); // 59.94 per second
        tree.addVideo(2, QStringLiteral("Fast"), {{1280, 720, 83333}}); // 120 per second
        tree.addVideo(3, QStringLiteral("Odd"), {{800, 600, 0}});
        tree.addCard(0, QStringLiteral("USB"), QStringLiteral("USB Audio"));
        tree.addCard(1, QStringLiteral("Duo"), QStringLiteral("Blackmagic Duo"));
        tree.refresh();
    }
    QComboBox *box(const QWidget &dialog, const char *name) const
    {
        auto *found = dialog.findChild<QComboBox *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QStringList itemsOf(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; box && i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static st_CaptureDevResultStru result(ZAddCaptureMediaDlg &dialog)
    {
        st_CaptureDevResultStru texts;
        dialog.getParam(&texts);
        return texts;
    }
    // The studio card: 1080 at 29i, 59, 25 and 3840*2160 at 23, by SDI and HDMI.
    void addStudioCard()
    {
        deckLink.addCard("DeckLink Studio", {zvDeckLinkMode(deckLinkCode('H', 'i', '5', '9'), 1920, 1080, 1001, 30000, DeckLinkUpperFieldFirst),
                                             zvDeckLinkMode(deckLinkCode('H', 'p', '5', '9'), 1920, 1080, 1001, 60000),
                                             zvDeckLinkMode(deckLinkCode('H', 'p', '2', '5'), 1920, 1080, 1000, 25000),
                                             zvDeckLinkMode(deckLinkCode('H', 'p', '6', '0'), 1920, 1080, 1000, 60000),
                                             zvDeckLinkMode(deckLinkCode('4', 'k', '2', '3'), 3840, 2160, 1001, 24000)});
    }
    ZvCaptureTree tree;
    ZvDeckLinkScope deckLink;
};
} // namespace

TEST_F(CaptureDialog, TheFormHasItsRowsAndACameraOffersItsSizesAndTheRateOfItsLargest)
{
    ZAddCaptureMediaDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ZAddCaptureMediaDlg"));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            labels << label->text();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("名称  "), QStringLiteral("设备  "), QStringLiteral("输入  "), QStringLiteral("色彩  "),
                                   QStringLiteral("分辨率  "), QStringLiteral("帧率  "), QStringLiteral("音频")}));
    EXPECT_EQ(itemsOf(box(dialog, "cmbDevice")),
              (QStringList{QStringLiteral("Studio"), QStringLiteral("NTSC"), QStringLiteral("Fast"), QStringLiteral("Odd")}));
    EXPECT_EQ(itemsOf(box(dialog, "cmbResolusion")),
              (QStringList{QStringLiteral("默认"), QStringLiteral("1920*1080"), QStringLiteral("1280*720")}));
    EXPECT_EQ(itemsOf(box(dialog, "cmbFPS")), (QStringList{QStringLiteral("默认"), QStringLiteral("30")}));
    EXPECT_EQ(itemsOf(box(dialog, "cmbInput")), QStringList{QStringLiteral("默认")});
    EXPECT_EQ(itemsOf(box(dialog, "cmbColor")), QStringList{QStringLiteral("默认")});
    EXPECT_EQ(itemsOf(box(dialog, "cmbAudio")), (QStringList{QStringLiteral("空"), QStringLiteral("USB Audio")}))
        << "the DeckLink card's own sound is offered with the card";
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("editName"))->text(), QStringLiteral("Studio"));

    // Everything on "默认": the device chooses
    st_CaptureDevResultStru texts = result(dialog);
    EXPECT_EQ(texts.toList(), (QStringList{QStringLiteral("Studio"), QStringLiteral("Normal***") + tree.roots().dev + QStringLiteral("/video0***Studio"),
                                           QStringLiteral("NULL"), QStringLiteral("video_size=&pixel_format=&framerate="),
                                           QStringLiteral("默认,默认,默认,默认")}));
    box(dialog, "cmbResolusion")->setCurrentText(QStringLiteral("1280*720"));
    box(dialog, "cmbFPS")->setCurrentText(QStringLiteral("30"));
    box(dialog, "cmbAudio")->setCurrentText(QStringLiteral("USB Audio"));
    texts = result(dialog);
    EXPECT_EQ(texts.openOptions, QStringLiteral("video_size=1280*720&pixel_format=&framerate=30"));
    EXPECT_EQ(texts.formats, QStringLiteral("默认,默认,1280*720,30"));
    EXPECT_EQ(texts.audioDevice, QStringLiteral("Normal***USB***USB Audio"));
    box(dialog, "cmbFPS")->setCurrentText(QStringLiteral("默认"));
    EXPECT_EQ(box(dialog, "cmbResolusion")->currentText(), QStringLiteral("默认")) << "a rate left to the device leaves it the size";

    struct Case
    {
        int device;
        QStringList rates;
    };
    const Case cases[] = {{1, {QStringLiteral("默认"), QStringLiteral("59")}},
                          {2, {QStringLiteral("默认")}},
                          {3, {QStringLiteral("默认")}}};
    for (const Case &c : cases) {
        box(dialog, "cmbDevice")->setCurrentIndex(c.device);
        EXPECT_EQ(itemsOf(box(dialog, "cmbFPS")), c.rates) << c.device << ": 120 per second and an interval of 0 offer none";
        EXPECT_EQ(box(dialog, "cmbResolusion")->count(), 2) << c.device;
        EXPECT_EQ(box(dialog, "cmbAudio")->currentText(), QStringLiteral("空")) << "a new device starts without sound";
    }
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(166833), 59);
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(0), 0);

    // A name of blanks is the device's; one with blanks around text is kept as typed
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("editName"));
    EXPECT_EQ(name->text(), QStringLiteral("Odd")) << "the name follows the device";
    name->setText(QStringLiteral("   "));
    EXPECT_EQ(result(dialog).name, QStringLiteral("Odd"));
    name->setText(QStringLiteral("  Side cam "));
    EXPECT_EQ(result(dialog).name, QStringLiteral("  Side cam "));
}

TEST_F(CaptureDialog, ADeckLinkCardOffersItsModesAndOkDetectsWhatIsLeftToTheCard)
{
    addStudioCard();
    ZAddCaptureMediaDlg dialog;
    QComboBox *devices = box(dialog, "cmbDevice");
    ASSERT_EQ(devices->count(), 5) << "the cameras, then the card";
    devices->setCurrentIndex(4);
    EXPECT_EQ(itemsOf(box(dialog, "cmbInput")), (QStringList{QStringLiteral("sdi"), QStringLiteral("hdmi")})) << "no 默认";
    EXPECT_EQ(itemsOf(box(dialog, "cmbColor")),
              (QStringList{QStringLiteral("默认"), QStringLiteral("uyvy422"), QStringLiteral("yuv422p10"), QStringLiteral("argb"),
                           QStringLiteral("bgra"), QStringLiteral("rgb10")}));
    EXPECT_EQ(itemsOf(box(dialog, "cmbAudio")), (QStringList{QStringLiteral("空"), QStringLiteral("DeckLink Studio")}));
    QComboBox *sizes = box(dialog, "cmbResolusion");
    QComboBox *rates = box(dialog, "cmbFPS");
    EXPECT_EQ(sizes->count(), 3);
    EXPECT_EQ(rates->count(), 6);

    // A rate that 3840*2160 lacks moves the size to the first one that has it, and back
    sizes->setCurrentText(QStringLiteral("3840*2160"));
    EXPECT_EQ(rates->currentText(), QStringLiteral("23"));
    rates->setCurrentText(QStringLiteral("25"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("1920*1080"));
    st_CaptureDevResultStru texts = result(dialog);
    EXPECT_EQ(texts.videoDevice, QStringLiteral("BlackMagic***DeckLink Studio***"));
    EXPECT_EQ(texts.audioDevice, QStringLiteral("NULL"));
    EXPECT_EQ(texts.openOptions, QStringLiteral("format_code=Hp25&video_input=sdi&raw_format=默认"))
        << "the colour box's text as shown";
    EXPECT_EQ(texts.formats, QStringLiteral("sdi,默认,1920*1080,25"));

    // Sizes and rates without a mode in common: an empty code
    {
        const QSignalBlocker quiet(rates);
        rates->setCurrentText(QStringLiteral("23"));
    }
    EXPECT_EQ(result(dialog).openOptions, QStringLiteral("format_code=&video_input=sdi&raw_format=默认"));

    // Both left to the card: the detection's mode, the chosen colour over the detected one
    rates->setCurrentText(QStringLiteral("默认"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("默认"));
    box(dialog, "cmbInput")->setCurrentText(QStringLiteral("hdmi"));
    box(dialog, "cmbAudio")->setCurrentIndex(1);
    auto card = deckLink.driver->cards.first();
    card->signalEvents = DeckLinkDisplayModeChanged | DeckLinkColorspaceChanged;
    card->signalFlags = DeckLinkSignalRGB444;
    card->signalMode = zvDeckLinkMode(deckLinkCode('H', 'p', '5', '9'), 1920, 1080, 1001, 60000);
    texts = result(dialog);
    EXPECT_EQ(texts.openOptions, QStringLiteral("format_code=Hp59&video_input=hdmi&raw_format=bgra"));
    EXPECT_EQ(texts.audioDevice, QStringLiteral("BlackMagic***DeckLink Studio***")) << "the card's own sound";
    box(dialog, "cmbColor")->setCurrentText(QStringLiteral("uyvy422"));
    EXPECT_EQ(result(dialog).openOptions, QStringLiteral("format_code=Hp59&video_input=hdmi&raw_format=uyvy422"));
    card->busy = 1;
    box(dialog, "cmbColor")->setCurrentIndex(0);
    EXPECT_EQ(result(dialog).openOptions, QStringLiteral("format_code=&video_input=hdmi&raw_format=bgra"))
        << "a failed detection: no code, bgra";
}

TEST_F(CaptureDialog, AnEditShowsTheStoredChoicesAndAGoneDeviceLeavesOnlyCancel)
{
    const QString video = QStringLiteral("Normal***") + tree.roots().dev + QStringLiteral("/video0***Studio");
    {
        ZAddCaptureMediaDlg dialog;
        st_CaptureDevEditStru edit = ZAddCaptureMediaDlg::editParamOf(
            QStringLiteral("Main cam"), video, QStringLiteral("Normal***USB***USB Audio"), QStringLiteral("默认,默认,1280*720,30"));
        box(dialog, "cmbDevice")->setCurrentIndex(2);
        dialog.setParam(&edit);
        EXPECT_EQ(box(dialog, "cmbDevice")->currentText(), QStringLiteral("Studio"));
        EXPECT_FALSE(box(dialog, "cmbDevice")->isEnabled()) << "the device of an item stays";
        EXPECT_EQ(box(dialog, "cmbResolusion")->currentText(), QStringLiteral("1280*720"));
        EXPECT_EQ(box(dialog, "cmbFPS")->currentText(), QStringLiteral("30"));
        EXPECT_EQ(box(dialog, "cmbAudio")->currentText(), QStringLiteral("USB Audio"));
        const st_CaptureDevResultStru kept = result(dialog);
        EXPECT_EQ(kept.name, QStringLiteral("Main cam"));
        EXPECT_EQ(kept.videoDevice, video);
        EXPECT_EQ(kept.audioDevice, QStringLiteral("Normal***USB***USB Audio"));
        EXPECT_EQ(kept.formats, edit.formats);
    }
    // Another mode changes nothing
    {
        ZAddCaptureMediaDlg dialog;
        st_CaptureDevEditStru edit = ZAddCaptureMediaDlg::editParamOf(QStringLiteral("x"), video, QStringLiteral("NULL"), QString());
        edit.mode = 0;
        dialog.setParam(&edit);
        EXPECT_TRUE(box(dialog, "cmbDevice")->isEnabled());
        EXPECT_EQ(result(dialog).name, QStringLiteral("Studio"));
    }
    // A device that is gone: no selection, Cancel only, nothing read from the lists
    auto *content = new ZAddCaptureMediaDlg;
    ZFrameDialog frame(QStringLiteral("采集卡设备"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                       nullptr, false);
    st_CaptureDevEditStru gone = ZAddCaptureMediaDlg::editParamOf(
        QStringLiteral("Unplugged"), QStringLiteral("Normal***/dev/video8***Unplugged"), QStringLiteral("NULL"),
        QStringLiteral("默认,默认,640*480,25"));
    frame.initDialog(&gone);
    frame.show();
    EXPECT_EQ(box(*content, "cmbDevice")->currentIndex(), -1);
    EXPECT_FALSE(frame.button(ZFrameDialog::Ok) && frame.button(ZFrameDialog::Ok)->isVisible());
    ASSERT_NE(frame.button(ZFrameDialog::Cancel), nullptr);
    EXPECT_TRUE(frame.button(ZFrameDialog::Cancel)->isVisible());
    const st_CaptureDevResultStru none = result(*content);
    EXPECT_TRUE(none.videoDevice.isEmpty());
    EXPECT_EQ(none.name, QStringLiteral("Unplugged"));
    frame.hide();
}

TEST_F(CaptureDialog, TheSettingsButtonTellsWhenTheDeviceHasNoSettingsOfItsOwn)
{
    ZAddCaptureMediaDlg dialog;
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btn_Sett"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("参数设置"));
    EXPECT_GE(button->minimumWidth(), 95);
    // The listed node is no real device: nothing to show, so the tip says so
    QStringList seen;
    paneltest::answerNextBox(&seen, ZTipDlg::Ok);
    button->click();
    EXPECT_TRUE(seen.contains(QStringLiteral("采集卡"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("该采集卡不支持参数设置!"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box(dialog, "cmbDevice")->currentText(), QStringLiteral("Studio")) << "the choice stays";

    // The same answers straight from the lookup: no such device, and a node that cannot be opened
    EXPECT_EQ(showCaptureDeviceProperties(QStringLiteral("Studio"), nullptr), -2);
    bool opened = true;
    EXPECT_TRUE(readCaptureControls(QStringLiteral("/dev/video0-not-here"), &opened).isEmpty());
    EXPECT_FALSE(opened);
    EXPECT_TRUE(readCaptureControls(QStringLiteral("/dev/null"), &opened).isEmpty()) << "no V4L2 device";
    EXPECT_TRUE(opened);
    EXPECT_FALSE(writeCaptureControl(QStringLiteral("/dev/null"), V4L2_CID_BRIGHTNESS, 1));
}

TEST(CaptureControls, EachSettingIsWrittenAsItChangesAndARefusedValueGoesBack)
{
    const auto control = [](quint32 id, ZCaptureControl::Kind kind, const char *name, int minimum, int maximum,
                             int defaultValue, int value) {
        ZCaptureControl made;
        made.id = id;
        made.kind = kind;
        made.name = QLatin1String(name);
        made.minimum = minimum;
        made.maximum = maximum;
        made.defaultValue = defaultValue;
        made.value = value;
        return made;
    };
    const ZCaptureControl brightness = control(V4L2_CID_BRIGHTNESS, ZCaptureControl::Integer, "Brightness", -64, 64, 0, 10);
    const ZCaptureControl autoWhite =
        control(V4L2_CID_AUTO_WHITE_BALANCE, ZCaptureControl::Boolean, "White Balance, Automatic", 0, 1, 1, 0);
    ZCaptureControl mains = control(V4L2_CID_POWER_LINE_FREQUENCY, ZCaptureControl::Menu, "Power Line Frequency", 0, 2, 1, 2);
    mains.entries = QStringList{QStringLiteral("Disabled"), QString(), QStringLiteral("60 Hz")};

    QList<QPair<quint32, int>> written;
    bool refuse = false;
    ZCaptureControlsDialog dialog(QStringLiteral("Studio"), {brightness, autoWhite, mains},
                                  [&](quint32 id, int value) {
                                      if (refuse)
                                          return false;
                                      written.append({id, value});
                                      return true;
                                  });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Studio"));
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("control_%1").arg(V4L2_CID_BRIGHTNESS));
    auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("control_%1").arg(V4L2_CID_AUTO_WHITE_BALANCE));
    auto *list = dialog.findChild<QComboBox *>(QStringLiteral("control_%1").arg(V4L2_CID_POWER_LINE_FREQUENCY));
    ASSERT_TRUE(slider && check && list);
    EXPECT_EQ(slider->value(), 10) << "the device's current value";
    EXPECT_EQ(slider->minimum(), -64);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(list->count(), 2) << "the value the driver skips has no entry";
    EXPECT_EQ(list->currentText(), QStringLiteral("60 Hz"));
    EXPECT_TRUE(written.isEmpty()) << "showing writes nothing";

    slider->setValue(32);
    check->click();
    list->setCurrentIndex(0);
    const QList<QPair<quint32, int>> changed{{V4L2_CID_BRIGHTNESS, 32}, {V4L2_CID_AUTO_WHITE_BALANCE, 1},
                                             {V4L2_CID_POWER_LINE_FREQUENCY, 0}};
    EXPECT_EQ(written, changed);
    EXPECT_EQ(dialog.value(V4L2_CID_BRIGHTNESS), 32);

    refuse = true;
    slider->setValue(-20);
    EXPECT_EQ(slider->value(), 32) << "the device kept its value, and so does the slider";
    EXPECT_EQ(dialog.value(V4L2_CID_BRIGHTNESS), 32);

    // Back to the defaults: every setting that differs is written once
    refuse = false;
    written.clear();
    auto *defaults = dialog.findChild<QPushButton *>(QStringLiteral("defaultsButton"));
    ASSERT_NE(defaults, nullptr);
    defaults->click();
    const QList<QPair<quint32, int>> reset{{V4L2_CID_BRIGHTNESS, 0}, {V4L2_CID_POWER_LINE_FREQUENCY, 1}};
    EXPECT_EQ(written, reset) << "automatic white balance was already on its default";
    EXPECT_EQ(list->currentIndex(), -1) << "the default value has no entry of its own";
}
