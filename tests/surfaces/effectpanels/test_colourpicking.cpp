// Screen colour picking on a real two-screen X server: the picker dialog answered by a press over
// a window of a known colour, on the first screen and on the second, and the colour dialog path.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include "surfaces/effectpanels/zcapaturecolor.h"
#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "model/show/zprogramfileitembase.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zmatteeffectpanelbody.h"
#include "surfaces/effectpanels/zpiccolordlg.h"
#include "surfaces/effectpanels/zscreenblinkeffectpanelbody.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {

// A window painted all over in one colour.
class Swatch : public QWidget
{
public:
    explicit Swatch(const QColor &color) : m_color(color) { setWindowFlags(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// Shows a widget on a screen at a place and waits until the server shows it.
bool showOn(QWidget *widget, QScreen *screen, const QRect &place)
{
    widget->winId();
    widget->windowHandle()->setScreen(screen);
    widget->setGeometry(place);
    widget->show();
    return QTest::qWaitForWindowExposed(widget, 5000);
}

// Presses on the next picker dialog once it is up, with the pipette's tip at the global point.
void pressNextPicker(const QPoint &tip, bool *pressed)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, tip, pressed] {
        auto *picker = qobject_cast<ZPicColorDlg *>(QApplication::activeModalWidget());
        if (!picker || !picker->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // The press 10 px right of and above the tip
        const QPoint global = tip + QPoint(10, -10);
        QMouseEvent press(QEvent::MouseButtonPress, picker->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
        *pressed = true;
    });
    timer->start();
}

using ColourPicking = ::testing::Test;

} // namespace

TEST_F(ColourPicking, ThePickerReadsTheWindowUnderThePipetteOnEitherScreen)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the display suites' server has two screens";
    const struct
    {
        int screen;
        QColor color;
        QRect place;
    } cases[] = {{0, QColor(0x33, 0x66, 0xcc), QRect(600, 300, 200, 150)},
                 {1, QColor(0xc0, 0x40, 0x10), QRect(300, 200, 160, 120)}};
    for (const auto &c : cases) {
        Swatch swatch(c.color);
        ASSERT_TRUE(showOn(&swatch, screens.at(c.screen), c.place)) << c.screen;
        // The panel on the same screen, away from the swatch
        ZEffectPanelBase panel(RET_Matte);
        ASSERT_TRUE(showOn(&panel, screens.at(c.screen), QRect(0, 0, 500, 200)));
        panel.setParams(effectDefaultParams(RET_Matte));
        auto *body = qobject_cast<ZMatteEffectPanelBody *>(panel.body());
        ASSERT_NE(body, nullptr);
        QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
        bool pressed = false;
        pressNextPicker(c.place.center(), &pressed);
        body->colorRow()->pickButton()->click();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(body->colorRow()->colorEdit()->text(), c.color.name()) << "screen " << c.screen;
        EXPECT_EQ(changes.count(), 1);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("r")), float(c.color.red()) / 255.0f);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("b")), float(c.color.blue()) / 255.0f);
    }
}

TEST_F(ColourPicking, TheBlinksPickerAlwaysOpensTheDialogAndReportsTheTip)
{
    ZScreenblinkEffectPanelBody body;
    body.loadParams(effectDefaultParams(RET_ScreenBlink));
    ASSERT_TRUE(showOn(&body, QGuiApplication::primaryScreen(), QRect(0, 0, 500, 220)));
    Swatch swatch(QColor(0x10, 0xa0, 0x30));
    ASSERT_TRUE(showOn(&swatch, QGuiApplication::primaryScreen(), QRect(900, 500, 100, 100)));
    bool pressed = false;
    pressNextPicker(QPoint(950, 550), &pressed);
    body.onPickScreenColor();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(body.colorRow()->colorEdit()->text(), QStringLiteral("#10a030"));

    // The dialog reports the press moved 10 left and 10 down
    ZPicColorDlg picker(&body);
    QSignalSpy reported(&picker, &ZPicColorDlg::curPointColor);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, 5000));
    QMouseEvent press(QEvent::MouseButtonPress, picker.mapFromGlobal(QPoint(400, 300)), QPoint(400, 300),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&picker, &press);
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.first().first().toPoint(), QPoint(390, 310));
    EXPECT_FALSE(picker.isVisible());
}

// Without a compositor the picker's window is opaque: what the server shows under the pipette is
// the desktop the picker took before it showed, not a plain window.
TEST_F(ColourPicking, TheEffectPickerShowsTheDesktopItCovers)
{
    QScreen *home = QGuiApplication::primaryScreen();
    const QColor colour(0x70, 0x30, 0xb0);
    Swatch swatch(colour);
    ASSERT_TRUE(showOn(&swatch, home, QRect(700, 400, 120, 90)));
    ZPicColorDlg picker(&swatch);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, 5000));
    EXPECT_EQ(picker.geometry(), home->geometry()) << "the whole desktop of the screen";
    const QPoint inside(760, 445);
    ASSERT_FALSE(picker.grabbed().isNull());
    EXPECT_EQ(picker.grabbed().toImage().pixelColor(inside - picker.geometry().topLeft()).name(), colour.name());
    picker.repaint();
    const QImage shown = home->grabWindow(0, inside.x(), inside.y(), 1, 1).toImage();
    EXPECT_EQ(shown.pixelColor(0, 0).name(), colour.name()) << "the picker paints the desktop it grabbed";
    picker.close();
}

TEST_F(ColourPicking, TheScreenPickerReadsItsPictureAndBlackOffIt)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the display suites' server has two screens";
    QScreen *second = screens.at(1);
    Swatch swatch(QColor(0x20, 0x90, 0xe0));
    ASSERT_TRUE(showOn(&swatch, second, QRect(100, 100, 200, 200)));
    const struct
    {
        QPoint press; // in the picker's window
        const char *name;
    } cases[] = {{QPoint(160, 140), "#2090e0"}, {QPoint(5, 140), "#000000"}, {QPoint(160, 595), "#000000"}};
    for (const auto &c : cases) {
        auto *picker = new ZCapatureColor;
        QPointer<ZCapatureColor> alive(picker);
        QSignalSpy reported(picker, &ZCapatureColor::curPointColor);
        picker->winId();
        picker->windowHandle()->setScreen(second);
        picker->showOnScreen(QRect(50, 50, 400, 550), second);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker, 5000));
        EXPECT_NEAR(picker->windowOpacity(), 0.006, 1.0 / 255) << "almost invisible (the server keeps 1/255 steps)";
        EXPECT_EQ(picker->grabbed().size(), QSize(400, 550));
        QMouseEvent press(QEvent::MouseButtonPress, c.press, picker->mapToGlobal(c.press), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
        ASSERT_EQ(reported.count(), 1);
        EXPECT_EQ(reported.first().first().toString(), QString::fromLatin1(c.name)) << c.press.x() << "," << c.press.y();
        // It goes by itself
        EXPECT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); }, 5000));
    }
}
