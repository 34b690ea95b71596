#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/uilib/zbuttoncolor.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

using ZUILIB::ZToolButton;

namespace colorstest {

// Answers the next colour dialog: accepts with colour (keeping the current one when invalid) or
// rejects; records the start colour it saw.
void answer(bool accept, QColor colour, QColor *seenStart = nullptr)
{
    toolkittest::onModal([=](QDialog *dialog) {
        auto *picker = qobject_cast<ZUILIB::ZSubColorDialog *>(dialog);
        if (!picker) {
            dialog->reject();
            return;
        }
        if (seenStart)
            *seenStart = picker->currentColor();
        if (colour.isValid())
            picker->setCurrentColor(colour);
        if (accept)
            picker->accept();
        else
            picker->reject();
    });
}

} // namespace colorstest

TEST(SubColorDialog, ChineseTextsAlphaAndTitle)
{
    ZUILIB::ZSubColorDialog dialog;
    EXPECT_TRUE(dialog.testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择颜色"));
    QStringList texts;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        texts << b->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("确定"))) << texts.join(',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("取消")));
    EXPECT_TRUE(texts.contains(QStringLiteral("获取屏幕颜色(&P)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("添加到自定义颜色(&A)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("OK")));
}

TEST(SubColorDialog, SelectedColourAlphaRule)
{
    struct Case
    {
        QColor start;
        QColor picked;
        QColor expected;
    };
    const Case cases[] = {
        {QColor(0, 0, 0, 0), QColor(255, 0, 0, 0), QColor(255, 0, 0, 255)},   // another colour from transparent
        {QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)},         // unchanged transparent start
        {QColor(0, 0, 255, 255), QColor(0, 0, 255, 0), QColor(0, 0, 255, 0)}, // alpha set by the user
        {QColor(), QColor(0, 255, 0, 0), QColor(0, 255, 0, 0)},               // no start colour
    };
    for (const Case &c : cases) {
        ZUILIB::ZSubColorDialog dialog;
        if (c.start.isValid())
            dialog.setColor(c.start);
        dialog.setCurrentColor(c.picked);
        EXPECT_EQ(dialog.selectedColor(), c.expected) << c.picked.name(QColor::HexArgb).toStdString();
    }
}

TEST(ColorButton, SetButtonColorEmitsOnlyForANewValidColour)
{
    ZToolButton button;
    QSignalSpy changed(&button, &ZToolButton::colorChanged);
    ZUILIB::setButtonColor(&button, QColor());
    EXPECT_FALSE(button.hasLook());
    EXPECT_FALSE(ZUILIB::buttonColor(&button).isValid());
    EXPECT_EQ(changed.count(), 0);

    ZUILIB::setButtonColor(&button, Qt::red);
    EXPECT_TRUE(button.hasLook());
    EXPECT_EQ(ZUILIB::buttonColor(&button), QColor(Qt::red));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(Qt::red));
    ZUILIB::setButtonColor(&button, Qt::red);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorButton, ColourBarAlongTheBottom)
{
    ZToolButton button;
    button.resize(30, 24);
    ZUILIB::setColorButton(&button, QColor(10, 200, 30));
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 24 - 4), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(26, 24 - 2), QColor(10, 200, 30));
}

TEST(ColorButton, ButtonWithAnotherLookKeepsItAndStoresTheColour)
{
    ZToolButton button;
    int painted = 0;
    ZUILIB::setButtonPainter(&button, [&](QPainter &, int) { ++painted; });
    ZUILIB::setButtonColor(&button, Qt::blue);
    button.resize(10, 10);
    button.grab();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(ZUILIB::buttonColor(&button), QColor(Qt::blue));
}

TEST(ColorButton, ClickOpensTheDialogAndTakesTheAcceptedColour)
{
    ZToolButton button;
    ZUILIB::setButtonColor(&button, QColor(0, 0, 0, 0));
    QSignalSpy changed(&button, &ZToolButton::colorChanged);

    // Transparent start picked to green: comes back opaque
    QColor seen;
    colorstest::answer(true, QColor(0, 255, 0, 0), &seen);
    button.click();
    EXPECT_EQ(seen, QColor(0, 0, 0, 0));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(ZUILIB::buttonColor(&button), QColor(0, 255, 0, 255));

    // Same colour accepted: nothing
    colorstest::answer(true, QColor());
    button.click();
    EXPECT_EQ(changed.count(), 1);

    // Cancelled: nothing
    colorstest::answer(false, QColor(Qt::red));
    button.click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ZUILIB::buttonColor(&button), QColor(0, 255, 0, 255));
}

namespace colorstest {
QString picture(int width, int height)
{
    const QString path = QDir::temp().filePath(
        QStringLiteral("zv_colorbtn_%1_%2x%3.png").arg(QCoreApplication::applicationPid()).arg(width).arg(height));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    image.save(path);
    return path;
}
} // namespace colorstest

TEST(ColorSelectBtn, FramesCutByCount)
{
    struct Case
    {
        int count;
        int frameWidth;
    };
    for (const Case &c : {Case{4, 25}, Case{3, 33}}) {
        ZUILIB::ZColorSelectBtn button;
        button.resize(200, 200);
        const QString path = colorstest::picture(100, 22);
        button.setImage(path, c.count);
        EXPECT_EQ(button.frameSize(), QSize(c.frameWidth, 22)) << c.count;
        QFile::remove(path);
    }
}

TEST(ColorSelectBtn, ImageRectFitsAndCentres)
{
    struct Case
    {
        QSize widget;
        QRect expected;
    };
    const Case cases[] = {{QSize(20, 20), QRect(0, 1, 20, 18)}, {QSize(40, 40), QRect(7, 9, 26, 22)}};
    const QString path = colorstest::picture(100, 22);
    for (const Case &c : cases) {
        ZUILIB::ZColorSelectBtn button;
        button.resize(c.widget);
        button.setImage(path, 4);
        EXPECT_EQ(button.imageRectValue(), c.expected);
    }
    QFile::remove(path);
}

TEST(ColorSelectBtn, ColourBarStaysAtAFixedPlace)
{
    for (const QSize size : {QSize(30, 30), QSize(80, 60)}) {
        ZUILIB::ZColorSelectBtn button;
        button.resize(size);
        button.setColor(QColor(200, 10, 10));
        const QImage image = button.grab().toImage();
        EXPECT_EQ(image.pixelColor(3, 18), QColor(200, 10, 10));
        EXPECT_EQ(image.pixelColor(22, 19), QColor(200, 10, 10));
        EXPECT_EQ(image.pixelColor(2, 17), QColor(Qt::gray));
    }
}

TEST(ColorSelectBtn, MouseStates)
{
    ZUILIB::ZColorSelectBtn button;
    button.resize(30, 30);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.mouseStateValue(), 1);
    widgettest::press(&button, QPoint(5, 5));
    EXPECT_EQ(button.mouseStateValue(), 2);
    widgettest::release(&button, QPoint(5, 5));
    EXPECT_EQ(button.mouseStateValue(), 1);
    widgettest::mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(button.mouseStateValue(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.mouseStateValue(), 0);
}
