// The user layer's local readiness wait on a real X server: timers run inside it, keys typed
// meanwhile wait until it has returned.

#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

// Last: the X headers define names (Status, None, Bool) the headers above use
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Types one key through the X server after the pause, on a connection of its own.
std::thread typeKeyAfter(KeySym key, int pauseMs)
{
    return std::thread([key, pauseMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        XCloseDisplay(display);
    });
}

} // namespace

TEST(UserInputWait, KeysWaitForTheReadinessWaitWhileTimersRun)
{
    QLineEdit field;
    field.resize(300, 40);
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(zvtest::waitUntil([&] { return field.isActiveWindow() && field.hasFocus(); }, 10000));

    // A key typed before any wait reaches the field: the X path works
    std::thread first = typeKeyAfter(XK_b, 0);
    first.join();
    ASSERT_TRUE(zvtest::waitUntil([&] { return field.text() == QStringLiteral("b"); }, 10000));
    field.clear();

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    std::thread typing = typeKeyAfter(XK_a, 200);
    // No project is open under this GUID: the wait runs to its end
    const bool timedOut =
        ZUserCallerImpl::syncRequestOnMain(ZUserCallerImpl::SameProjectOpen, {ZSafeObjectRegistry::createGuid()}, 1500);
    typing.join();
    EXPECT_TRUE(timedOut);
    EXPECT_GT(ticks, 5) << "timers run inside the wait";
    EXPECT_TRUE(field.text().isEmpty()) << "no key reached the field inside the wait";
    EXPECT_TRUE(zvtest::waitUntil([&] { return field.text() == QStringLiteral("a"); }, 10000))
        << "the key typed meanwhile arrives afterwards";
}

TEST(UserInputWait, AYoungWaitLooksAgainEveryMillisecondALongOneEveryFive)
{
    // The engine answers a first question at its next frame: a cut waiting for its programs to
    // load must not sleep 5 ms past the answer
    const struct
    {
        qint64 waited;
        int pause;
    } cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 5}, {500, 5}, {5000, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(ZUserCallerImpl::pollPauseMs(c.waited), c.pause) << c.waited;
}
