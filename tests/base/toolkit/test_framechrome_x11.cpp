#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"

#include <X11/Xlib.h>
#undef None
#undef Bool

using FD = ZFrameDialog;

namespace chromex11test {

// Runs a content dialog and calls check with the frame and its wrapper once the wrapper is shown.
void withRunningDialog(bool resizable, bool maxButton, const std::function<void(FD &, QDialog &)> &check)
{
    auto *content = new ZDialogContentBase;
    content->resize(300, 200);
    FD frame(QStringLiteral("Chrome"), content, FD::Ok | FD::Cancel, nullptr, resizable);
    if (maxButton)
        frame.setMaxEnable();
    toolkittest::onModal([&](QDialog *dialog) {
        if (QTest::qWaitForWindowExposed(dialog))
            check(frame, *dialog);
        dialog->reject();
    });
    frame.exec();
}

void dragFrame(FD &frame, QPoint from, QPoint toGlobal)
{
    widgettest::hover(&frame, from);
    widgettest::press(&frame, from);
    QMouseEvent drag(QEvent::MouseMove, from, toGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drag);
    widgettest::release(&frame, from);
}

// A compositing manager as the X server knows one: the owner of the screen's selection
// "_NET_WM_CM_S<n>", held by a connection of the test's own while it lives
class Compositor
{
public:
    Compositor()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const QByteArray name = QStringLiteral("_NET_WM_CM_S%1").arg(DefaultScreen(m_display)).toLatin1();
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, XInternAtom(m_display, name.constData(), 0), m_window, CurrentTime);
        XSync(m_display, 0);
    }
    ~Compositor()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool running() const { return m_display && ZFrameDialog::translucencyShown(); }

private:
    Display *m_display;
    Window m_window = 0;
};

} // namespace chromex11test

// The shadow needs a compositor: without one its clear pixels show black
class FrameChromeX11 : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_compositor.running()); }
    chromex11test::Compositor m_compositor;
};

TEST(FrameChromeWithoutCompositor, WrapperIsTheFrameAlone)
{
    ASSERT_FALSE(ZFrameDialog::translucencyShown());
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        EXPECT_EQ(frame.parentWidget(), &wrapper);
        EXPECT_EQ(wrapper.size(), frame.size());
        EXPECT_EQ(frame.pos(), QPoint(0, 0));
        EXPECT_FALSE(wrapper.testAttribute(Qt::WA_TranslucentBackground));
    });
    // Asked again at each dialog: a compositor started meanwhile brings the shadow back
    chromex11test::Compositor compositor;
    ASSERT_TRUE(compositor.running());
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        EXPECT_EQ(wrapper.size(), frame.size() + QSize(36, 36));
    });
}

TEST_F(FrameChromeX11, WrapperCarriesTheShadowMarginAndTheFrame)
{
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        EXPECT_EQ(frame.parentWidget(), &wrapper);
        EXPECT_EQ(wrapper.size(), frame.size() + QSize(36, 36));
        EXPECT_EQ(frame.pos(), QPoint(18, 18));
        EXPECT_TRUE(wrapper.testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(wrapper.windowFlags() & Qt::FramelessWindowHint);
    });
}

TEST_F(FrameChromeX11, HeaderDragMovesTheWrapperKeepingThePressedPoint)
{
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        const QPoint grab(120, 20);
        const QPoint target(400, 300);
        chromex11test::dragFrame(frame, grab, target);
        EXPECT_EQ(wrapper.pos(), target - grab - QPoint(18, 18));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.mapToGlobal(grab) == target; }, 2000));
    });
}

TEST_F(FrameChromeX11, CornerResizeFollowsThePointerOutsideTheShadow)
{
    chromex11test::withRunningDialog(true, false, [](FD &frame, QDialog &wrapper) {
        const QRect before = wrapper.geometry();
        const QPoint corner(frame.width() - 1, frame.height() - 1);
        widgettest::hover(&frame, corner);
        EXPECT_EQ(frame.cursor().shape(), Qt::SizeFDiagCursor);
        const QPoint to = frame.mapToGlobal(corner) + QPoint(60, 40);
        chromex11test::dragFrame(frame, corner, to);
        EXPECT_EQ(wrapper.geometry().bottomRight(), to + QPoint(18, 18));
        EXPECT_EQ(wrapper.geometry().topLeft(), before.topLeft());
    });
}

TEST_F(FrameChromeX11, NotResizableContentDialogIgnoresItsEdges)
{
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        const QSize before = wrapper.size();
        const QPoint corner(frame.width() - 1, frame.height() - 1);
        widgettest::hover(&frame, corner);
        EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
        chromex11test::dragFrame(frame, corner, frame.mapToGlobal(corner) + QPoint(50, 50));
        EXPECT_EQ(wrapper.size(), before);
    });
}

TEST_F(FrameChromeX11, ResizableDialogTopLeftStopsAtTheMinimumSize)
{
    chromex11test::withRunningDialog(true, false, [](FD &frame, QDialog &wrapper) {
        wrapper.setMinimumSize(200, 150);
        const QRect before = wrapper.geometry();
        widgettest::hover(&frame, QPoint(0, 0));
        EXPECT_EQ(frame.cursor().shape(), Qt::SizeFDiagCursor);
        chromex11test::dragFrame(frame, QPoint(0, 0), before.bottomRight() + QPoint(100, 100));
        EXPECT_EQ(wrapper.geometry().left(), before.right() - 200);
        EXPECT_EQ(wrapper.geometry().top(), before.bottom() - 150);
    });
}

TEST_F(FrameChromeX11, DoubleClickMaximisesAndHeaderDragRestoresFirst)
{
    chromex11test::withRunningDialog(false, true, [](FD &frame, QDialog &wrapper) {
        auto *max = frame.findChild<QAbstractButton *>(QStringLiteral("max"));
        ASSERT_TRUE(max->isVisible());
        const QRect normal = wrapper.geometry();
        widgettest::doubleClick(&frame, QPoint(100, 15));
        EXPECT_TRUE(frame.isMaximized());
        EXPECT_TRUE(wrapper.isMaximized());
        EXPECT_EQ(max->toolTip(), QStringLiteral("还原"));
        EXPECT_EQ(frame.normalGeometry(), normal);
        EXPECT_EQ(wrapper.layout()->contentsMargins(), QMargins());
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.width() > normal.width() - 36; }, 2000));

        // Dragging the maximised header restores first, keeping the grab point's relative x
        const QPoint grab(frame.width() / 2, 15);
        widgettest::hover(&frame, grab);
        widgettest::press(&frame, grab);
        const int frameWidth = frame.width();
        QMouseEvent drag(QEvent::MouseMove, grab, frame.mapToGlobal(grab) + QPoint(10, 10), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drag);
        EXPECT_FALSE(frame.isMaximized());
        EXPECT_EQ(max->toolTip(), QStringLiteral("最大化"));
        EXPECT_EQ(wrapper.layout()->contentsMargins(), QMargins(18, 18, 18, 18));
        EXPECT_EQ(wrapper.geometry(), normal);
        // The next drag step moves the restored window with the scaled grab point
        const QPoint to(500, 400);
        QMouseEvent next(QEvent::MouseMove, grab, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &next);
        const int scaledX = normal.width() * grab.x() / frameWidth;
        EXPECT_EQ(wrapper.pos(), to - QPoint(scaledX, grab.y()) - QPoint(18, 18));
        widgettest::release(&frame, grab);
    });
}

TEST_F(FrameChromeX11, DoubleClickWithoutMaxButtonDoesNothing)
{
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        widgettest::doubleClick(&frame, QPoint(100, 15));
        EXPECT_FALSE(frame.isMaximized());
        EXPECT_FALSE(wrapper.isMaximized());
    });
}

TEST_F(FrameChromeX11, BorderColourFollowsTheWrapperActivation)
{
    chromex11test::withRunningDialog(false, false, [](FD &frame, QDialog &wrapper) {
        wrapper.activateWindow();
        if (QTest::qWaitForWindowActive(&wrapper, 3000)) {
            EXPECT_EQ(frame.grab().toImage().pixelColor(0, 100), QColor("#3472c0"));
            EXPECT_TRUE(frame.nativeActiveValue());
            EXPECT_FALSE(frame.shadowHighlighted());
        }
        QWidget other;
        other.show();
        other.activateWindow();
        if (QTest::qWaitForWindowActive(&other, 3000)) {
            EXPECT_EQ(frame.grab().toImage().pixelColor(0, 100), QColor("#54545a"));
            EXPECT_FALSE(frame.nativeActiveValue());
        }
    });
}
