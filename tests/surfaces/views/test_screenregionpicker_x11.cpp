// The screen region picker on the X server: the frozen picture is the monitor as it was before
// the picker's window covered it.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "surfaces/views/zselectscreenregion.h"

namespace {

bool screenPixelIs(QScreen *screen, QPoint at, const QColor &colour)
{
    return screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0) == colour;
}

TEST(ScreenRegionPickerX11, GrabsTheMonitorBeforeShowing)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QColor desktopColour(30, 160, 40);
    QWidget desktop(nullptr, Qt::FramelessWindowHint);
    desktop.setAutoFillBackground(true);
    QPalette palette = desktop.palette();
    palette.setColor(QPalette::Window, desktopColour);
    desktop.setPalette(palette);
    desktop.setGeometry(screen->geometry());
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return screenPixelIs(screen, {200, 200}, desktopColour); }, 5000));

    QPointer<ZSelectScreenRegion> picker = new ZSelectScreenRegion(3, QStringLiteral("x11"));
    picker->setRegion(0, QString(), QRect(100, 100, 200, 150), false);
    picker->showOnScreen(screen->geometry(), screen);
    // taken by showOnScreen itself, before the window is mapped
    ASSERT_FALSE(picker->screenshot().isNull());
    EXPECT_EQ(picker->screenshot().toImage().pixelColor(150, 150), desktopColour);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.data()));
    const QImage picture = picker->screenshot().toImage();
    ASSERT_EQ(picture.size(), screen->geometry().size());
    // outside the region and inside it: the desktop, not the picker's own dimmed drawing
    EXPECT_EQ(picture.pixelColor(20, 20), desktopColour);
    EXPECT_EQ(picture.pixelColor(200, 200), desktopColour);
    delete picker.data();
}

} // namespace
