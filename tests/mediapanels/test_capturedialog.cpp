// The sizes and rates of capture devices: how a device's sizes are listed, what a node that is no
// capture device gives, and the add dialog's size and rate boxes with the options and description
// they make. This machine has no V4L2 device: the dialog's devices and sizes come from the test's
// own lists, through the same refresh the library runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "zaddcapturemediadlg.h"
#include "zcapturedevices.h"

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
