// The sizes and rates of capture devices: how a device's sizes are listed, what a node that is no
// capture device gives, and the add dialog's size and rate boxes with the options and description
// they make. This machine has no V4L2 device: the dialog's devices and sizes come from the test's
// own lists, through the same refresh the library runs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <linux/videodev2.h>

#include "panelfixture.h"
#include "zaddcapturemediadlg.h"
#include "zcapturecontrols.h"
#include "zcapturedevices.h"
#include "zsystemutils.h"
#include "ztipdlg.h"

TEST(CaptureFormats, SizesAreListedLargestFirstOnceEachAndAtMostAHundred)
{
    QList<CaptureVideoFormat> formats;
    insertCaptureFormat(formats, {1280, 720, 333333});
    insertCaptureFormat(formats, {1920, 1080, 333333});
    insertCaptureFormat(formats, {1920, 1080, 166666});
    insertCaptureFormat(formats, {640, 480, 333333});
    // Wider than 1280 x 720 but lower than 1920 x 1080: before the first size it does not fit in
    insertCaptureFormat(formats, {1600, 1200, 400000});
    insertCaptureFormat(formats, {0, 480, 333333});
    const QList<CaptureVideoFormat> expected{{1600, 1200, 400000}, {1920, 1080, 333333}, {1280, 720, 333333}, {640, 480, 333333}};
    EXPECT_EQ(formats, expected) << "a size listed once, with the interval it came with";

    QList<CaptureVideoFormat> many;
    for (int i = 0; i < 120; ++i)
        insertCaptureFormat(many, {100 + i, 100, 333333});
    ASSERT_EQ(many.size(), MaxCaptureFormats);
    EXPECT_EQ(many.first().width, 199) << "the first hundred that came";
    EXPECT_EQ(many.last().width, 100);
}

TEST(CaptureFormats, ANodeThatIsNoCaptureDeviceOffersNoSizes)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("video0"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a device");
    file.close();
    for (const QString &node : {QStringLiteral("/dev/null"), plain, folder.filePath(QStringLiteral("missing"))})
        EXPECT_TRUE(readV4l2Formats(node).isEmpty()) << node.toStdString();
}

namespace {
// The devices and sizes of one refresh, for the dialog's constructor.
class CaptureDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCaptureDeviceReader([] {
            return QStringList{QStringLiteral("Normal***/dev/video0***Studio"), QStringLiteral("Normal***/dev/video1***NTSC"),
                               QStringLiteral("Normal***/dev/video2***Fast"), QStringLiteral("Normal***/dev/video3***Odd")};
        });
        setCaptureFormatReader([](const QString &node) -> QList<CaptureVideoFormat> {
            if (node.endsWith(QLatin1Char('0')))
                return {{1920, 1080, 333333}, {1280, 720, 333333}};
            if (node.endsWith(QLatin1Char('1')))
                return {{720, 480, 166833}}; // 59.94 per second
            if (node.endsWith(QLatin1Char('2')))
                return {{1280, 720, 83333}}; // 120 per second
            return {{800, 600, 0}};
        });
        refreshCaptureDevices();
    }
    void TearDown() override
    {
        setCaptureDeviceReader({});
        setCaptureFormatReader({});
        refreshCaptureDevices();
    }
    static QStringList itemsOf(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static QStringList result(ZAddCaptureMediaDlg &dialog)
    {
        QStringList texts;
        dialog.getParam(&texts);
        return texts;
    }
};
} // namespace

TEST_F(CaptureDialog, OffersTheChosenDevicesSizesAndTheRateOfItsLargestSize)
{
    ZAddCaptureMediaDlg dialog;
    EXPECT_EQ(itemsOf(dialog.sizeBox()), (QStringList{QStringLiteral("默认"), QStringLiteral("1920*1080"), QStringLiteral("1280*720")}));
    EXPECT_EQ(itemsOf(dialog.rateBox()), (QStringList{QStringLiteral("默认"), QStringLiteral("30")}));
    for (const char *name : {"cmbInput", "cmbColor"}) {
        auto *box = dialog.findChild<QComboBox *>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(itemsOf(box), QStringList{QStringLiteral("默认")}) << name;
    }
    // Everything on "默认": the device chooses
    EXPECT_EQ(result(dialog), (QStringList{QStringLiteral("Studio"), QStringLiteral("Normal***/dev/video0***Studio"),
                                           QStringLiteral("NULL"), QStringLiteral("video_size=&pixel_format=&framerate="),
                                           QStringLiteral("默认,默认,默认,默认")}));
    dialog.sizeBox()->setCurrentText(QStringLiteral("1280*720"));
    dialog.rateBox()->setCurrentText(QStringLiteral("30"));
    EXPECT_EQ(result(dialog).value(3), QStringLiteral("video_size=1280*720&pixel_format=&framerate=30"));
    EXPECT_EQ(result(dialog).value(4), QStringLiteral("默认,默认,1280*720,30"));
    dialog.rateBox()->setCurrentText(QStringLiteral("默认"));
    EXPECT_EQ(dialog.sizeBox()->currentText(), QStringLiteral("默认")) << "a rate left to the device leaves it the size too";

    struct Case
    {
        int device;
        QStringList rates;
    };
    const Case cases[] = {{1, {QStringLiteral("默认"), QStringLiteral("59")}},
                          {2, {QStringLiteral("默认")}},
                          {3, {QStringLiteral("默认")}}};
    for (const Case &c : cases) {
        dialog.deviceBox()->setCurrentIndex(c.device);
        EXPECT_EQ(itemsOf(dialog.rateBox()), c.rates) << c.device;
        EXPECT_EQ(dialog.sizeBox()->count(), 2) << c.device << ": its one size after 默认";
    }
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(333333), 30);
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(166833), 59);
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(83333), 0);
    EXPECT_EQ(ZAddCaptureMediaDlg::offeredRate(0), 0);

    // A name of blanks is the device's
    dialog.findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("   "));
    EXPECT_EQ(result(dialog).value(0), QStringLiteral("Odd"));
}

TEST_F(CaptureDialog, AnEditShowsTheItemsSizeAndRateEvenForADeviceThatIsGone)
{
    ZAddCaptureMediaDlg present;
    ZAddCaptureMediaDlg::EditParam edit{1,
                                        QStringLiteral("Normal***/dev/video0***Studio"),
                                        QStringLiteral("Main cam"),
                                        {},
                                        QStringLiteral("NULL"),
                                        QStringLiteral("video_size=1280*720&pixel_format=&framerate=30"),
                                        QStringLiteral("默认,默认,1280*720,30")};
    present.setParam(&edit);
    EXPECT_EQ(present.sizeBox()->currentText(), QStringLiteral("1280*720"));
    EXPECT_EQ(present.sizeBox()->count(), 3) << "a listed size is not added again";
    const QStringList kept = result(present);
    EXPECT_EQ(kept.value(0), QStringLiteral("Main cam"));
    EXPECT_EQ(kept.value(3), edit.options) << "Ok without a change keeps the item's options";
    EXPECT_EQ(kept.value(4), edit.description);

    ZAddCaptureMediaDlg gone;
    edit.deviceText = QStringLiteral("Normal***/dev/video8***Unplugged");
    edit.options = QStringLiteral("video_size=640*480&pixel_format=&framerate=25");
    edit.description = QStringLiteral("默认,默认,640*480,25");
    gone.setParam(&edit);
    EXPECT_EQ(gone.deviceBox()->currentData().toString(), edit.deviceText);
    EXPECT_EQ(result(gone).value(3), edit.options) << "the stored choice is offered and kept";
}

TEST_F(CaptureDialog, TheSettingsButtonTellsWhenTheDeviceHasNoSettingsOfItsOwn)
{
    ZAddCaptureMediaDlg dialog;
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btn_Sett"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("参数设置"));
    // The listed node is not on this machine: nothing to show, so the tip says so
    QStringList seen;
    paneltest::answerNextBox(&seen, ZTipDlg::Ok);
    button->click();
    EXPECT_TRUE(seen.contains(QStringLiteral("采集卡"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("该采集卡不支持参数设置!"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(result(dialog).value(1), QStringLiteral("Normal***/dev/video0***Studio")) << "the choice stays";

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
