#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include "toolkittestutil.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

using ZUILIB::ZToolButton;

namespace toolbuttontest {

const QList<QColor> frameColours{Qt::red, Qt::green, Qt::blue, Qt::yellow};

QColor centre(QWidget &w)
{
    return w.grab().toImage().pixelColor(w.width() / 2, w.height() / 2);
}

void enter(QWidget &w)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(&w, &event);
}

} // namespace toolbuttontest

using toolbuttontest::centre;
using toolbuttontest::frameColours;

TEST(ToolButtonLooks, FrameChoiceByStateWord)
{
    const QImage strip = toolkittest::solidStrip(frameColours);
    struct Case
    {
        int state;
        int frame;
    };
    const Case cases[] = {
        {0, 1}, {ZToolButton::Checked, 1}, {ZToolButton::Focused, 1}, {ZToolButton::Hovered, 2},
        {ZToolButton::Pressed | ZToolButton::Hovered, 3}, {ZToolButton::Disabled | ZToolButton::Pressed | ZToolButton::Hovered, 0},
        {ZToolButton::Hovered | ZToolButton::Checked, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZUILIB::stateFrame(c.state, strip), QRectF(c.frame * 10, 0, 10, 10)) << "state " << c.state;
}

TEST(ToolButtonLooks, FramesAreAQuarterOfTheStripUnrounded)
{
    EXPECT_EQ(ZUILIB::stateFrame(ZToolButton::Hovered, QImage(100, 8, QImage::Format_ARGB32)).width(), 25.0);
    const QRectF odd = ZUILIB::stateFrame(ZToolButton::Pressed, QImage(101, 8, QImage::Format_ARGB32));
    EXPECT_DOUBLE_EQ(odd.width(), 25.25);
    EXPECT_DOUBLE_EQ(odd.x(), 75.75);
}

TEST(ToolButton, WithoutLookPaintsAsAPushButtonAndSkipsThePrePainter)
{
    ZToolButton button;
    QPushButton plain;
    button.setText(QStringLiteral("Go"));
    plain.setText(QStringLiteral("Go"));
    button.resize(80, 30);
    plain.resize(80, 30);
    int preRuns = 0;
    ZUILIB::setButtonPrePainter(&button, [&](QPainter &, int) { ++preRuns; });
    EXPECT_EQ(button.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(preRuns, 0);
    EXPECT_FALSE(button.hasLook());
}

TEST(ToolButton, StripLookFollowsTheButtonState)
{
    ZToolButton button;
    button.resize(40, 20);
    ZUILIB::setButtonImage(&button, toolkittest::solidStrip(frameColours));
    EXPECT_EQ(centre(button), QColor(Qt::green));
    toolbuttontest::enter(button);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(centre(button), QColor(Qt::blue));
    button.setDown(true);
    EXPECT_EQ(centre(button), QColor(Qt::yellow));
    button.setEnabled(false);
    EXPECT_EQ(centre(button), QColor(Qt::red));
}

TEST(ToolButton, CheckedLookPicksTheCheckedStrip)
{
    ZToolButton button;
    button.resize(40, 20);
    const QImage unchecked = toolkittest::solidStrip(frameColours);
    const QImage checked = toolkittest::solidStrip({Qt::black, Qt::cyan, Qt::magenta, Qt::white});
    ZUILIB::setCheckedImages(&button, unchecked, checked);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_EQ(centre(button), QColor(Qt::green));
    button.setChecked(true);
    EXPECT_EQ(centre(button), QColor(Qt::cyan));
    toolbuttontest::enter(button);
    EXPECT_EQ(centre(button), QColor(Qt::magenta));
}

TEST(ToolButton, PrePainterRunsBeforeThePainterWithTheSameState)
{
    ZToolButton button;
    button.resize(20, 20);
    QList<QPair<QString, int>> calls;
    ZUILIB::setButtonPainter(&button, [&](QPainter &, int state) { calls.append({QStringLiteral("paint"), state}); });
    ZUILIB::setButtonPrePainter(&button, [&](QPainter &, int state) { calls.append({QStringLiteral("pre"), state}); });
    button.setEnabled(false);
    button.grab();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].first, QStringLiteral("pre"));
    EXPECT_EQ(calls[1].first, QStringLiteral("paint"));
    EXPECT_EQ(calls[0].second, ZToolButton::Disabled);
    EXPECT_EQ(calls[1].second, ZToolButton::Disabled);
}

TEST(ToolButton, OptionPainterGetsTextAndButton)
{
    ZToolButton button;
    button.setText(QStringLiteral("abc"));
    button.resize(20, 20);
    ZToolButton::ToolOption seen;
    ZUILIB::setButtonPainterFrom(&button, [&](QPainter &, const ZToolButton::ToolOption &option) { seen = option; });
    button.grab();
    EXPECT_EQ(seen.text, QStringLiteral("abc"));
    EXPECT_EQ(seen.button, &button);
    EXPECT_EQ(seen.state, 0);
}

TEST(ToolButton, IndicatorTextStartsAtX18WhateverTheStripHeight)
{
    for (int stripHeight : {12, 24}) {
        ZToolButton button;
        button.resize(120, 30);
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::white);
        button.setPalette(palette);
        button.setText(QStringLiteral("WWW"));
        // An empty strip draws no indicator, so every lit pixel is text
        QImage empty(4 * stripHeight, stripHeight, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        ZUILIB::setIndicatorImages(&button, empty, empty);
        ZUILIB::setButtonPrePainter(&button, [](QPainter &p, int) {
            p.fillRect(p.viewport(), Qt::black);
            p.setPen(Qt::white);
        });
        const QImage image = button.grab().toImage();
        int first = -1;
        for (int x = 0; x < image.width() && first < 0; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).lightness() > 100) {
                    first = x;
                    break;
                }
        EXPECT_GE(first, 18) << stripHeight;
        EXPECT_LT(first, 24) << stripHeight;
    }
}

TEST(ToolButton, PlainPictureShowsTheSamePictureInEveryState)
{
    const QString path = QDir::temp().filePath(QStringLiteral("zv_plain_%1.png").arg(QCoreApplication::applicationPid()));
    toolkittest::solidStrip(frameColours).save(path);
    ZToolButton button;
    button.resize(40, 10);
    ZUILIB::setButtonPlainImageFile(&button, path);
    const QImage normal = button.grab().toImage();
    button.setEnabled(false);
    EXPECT_EQ(button.grab().toImage(), normal);
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(normal.pixelColor(35, 5), QColor(Qt::yellow));
    QFile::remove(path);
}

TEST(ToolButtonLooks, BackgroundColourByState)
{
    struct Case
    {
        int state;
        bool highlighted;
        const char *colour;
    };
    const Case cases[] = {
        {0, false, "#4E4E50"},
        {ZToolButton::Hovered, false, "#5ea6ff"},
        {ZToolButton::Hovered, true, "#2687fe"},
        {ZToolButton::Pressed | ZToolButton::Hovered, true, "#1666c9"},
        {ZToolButton::Disabled, false, "#4E4E50"},
    };
    for (const Case &c : cases) {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ZUILIB::drawButtonBackground(p, c.state, QRectF(0, 0, 20, 10), c.highlighted);
        p.end();
        EXPECT_EQ(image.pixelColor(10, 5), QColor(c.colour)) << c.state;
    }
}

TEST(ToolButtonLooks, TextButtonPenByState)
{
    ZToolButton button;
    button.resize(60, 24);
    ZUILIB::setTextButtonStyle(&button);
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(78, 78, 80));
}

TEST(ToolButtonLooks, ThreeSliceKeepsTheCapsAndStretchesTheMiddle)
{
    // One frame of 30 px: 5 px red cap, 20 px green middle, 5 px blue cap
    QImage strip(120, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 120; ++x) {
        const int inFrame = x % 30;
        const QColor c = inFrame < 5 ? QColor(Qt::red) : inFrame >= 25 ? QColor(Qt::blue) : QColor(Qt::green);
        for (int y = 0; y < 4; ++y)
            strip.setPixelColor(x, y, c);
    }
    QImage target(100, 4, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter p(&target);
    ZUILIB::drawStateImage(p, 0, QRectF(0, 0, 100, 4), strip, ZUILIB::threeSliceDrawer(5));
    p.end();
    EXPECT_EQ(target.pixelColor(4, 1), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(5, 1), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(94, 1), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(95, 1), QColor(Qt::blue));
}
