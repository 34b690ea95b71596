#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "zvtestenv.h"

// The real program under the shared X server: starts, shows its main window, hands a second
// start's project over, and ends cleanly when the window is closed.
namespace launchertest {

// Bound of the waits on the program; a start of the whole sanitized program on a busy machine
// takes many seconds, so the bound only ends a test that hangs
const int kWaitMs = 60000;

QString windowName(Display *display, Window window)
{
    const Atom names[] = {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME};
    for (Atom name : names) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success && data) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
            XFree(data);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

long windowPid(Display *display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success && data) {
        if (count == 1 && format == 32)
            pid = *reinterpret_cast<long *>(data);
        XFree(data);
    }
    return pid;
}

// A viewable window of that title that belongs to the process, searched from the root; 0 when
// there is none. Other tests may show windows on the same server at the same time.
// recurse false: only the top-level windows (no window manager: the root's children), not the
// native child windows inside the program's windows, which carry its name too.
Window findWindow(Display *display, Window parent, const QString &title, long pid, bool recurse = true)
{
    Window root = 0, parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && windowName(display, children[i]) == title && windowPid(display, children[i]) == pid)
            found = children[i];
        if (!found && recurse)
            found = findWindow(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}

// A shown top-level window of the process other than the one named (a dialog of the program).
Window findOtherWindow(Display *display, long pid, const QString &exceptTitle)
{
    Window root = 0, parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && windowPid(display, children[i]) == pid && windowName(display, children[i]) != exceptTitle)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
void requestClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The window's contents as shown on the screen.
QImage grabWindow(Display *display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage *shot = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            image.setPixel(x, y, QRgb(XGetPixel(shot, x, y)) | 0xff000000u);
    XDestroyImage(shot);
    return image;
}

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X server at " << qgetenv("DISPLAY").constData();
        for (const char *sub : {"config", "data", "runtime", "home", "work"})
            QDir().mkpath(root.filePath(QLatin1String(sub)));
        QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath("runtime"));
        env.insert(QStringLiteral("HOME"), root.filePath("home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    void TearDown() override
    {
        for (QProcess *process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
        if (display)
            XCloseDisplay(display);
    }

    void start(QProcess &process, const QStringList &arguments)
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.filePath("work"));
        process.start(zvtest::binaryPath(QStringLiteral("zorvane")), arguments);
        ASSERT_TRUE(process.waitForStarted(kWaitMs));
    }

    Window waitForMainWindow()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWaitMs && first.state() == QProcess::Running) {
            if (Window window = findWindow(display, DefaultRootWindow(display), QStringLiteral("Zorvane Vox"), long(first.processId())))
                return window;
            first.waitForFinished(50);
        }
        return 0;
    }

    QString logText() const
    {
        QString text;
        const QDir logs(root.filePath("data") + QStringLiteral("/Zorvane Vox/Log"));
        for (const QString &name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    int logFileCount() const
    {
        return QDir(root.filePath("data") + QStringLiteral("/Zorvane Vox/Log")).entryList({QStringLiteral("*.log")}, QDir::Files).size();
    }

    QTemporaryDir root{zvtest::privateRoot() + QStringLiteral("/launcher-XXXXXX")};
    QProcessEnvironment env;
    Display *display = nullptr;
    QProcess first;
    QProcess second;
};

} // namespace launchertest

using namespace launchertest;

TEST_F(LauncherTest, StartsShowsTheMainWindowAndEndsCleanlyWhenItIsClosed)
{
    start(first, {});
    const Window window = waitForMainWindow();
    ASSERT_NE(window, 0u) << first.readAllStandardError().constData();
    if (qEnvironmentVariableIsSet("ZV_SCREENSHOT")) {
        // A moment for the first paint
        QThread::msleep(300);
        grabWindow(display, window).save(qEnvironmentVariable("ZV_SCREENSHOT"));
    }

    requestClose(display, window);
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(logFileCount(), 1);
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("\t信息\t全局\t程序启动\t\n"))) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(QStringLiteral("\t信息\t工程\tZLogMsgManage::onAboutToQuit######^_^ END ^_^#######\t\n")))
        << qPrintable(log);
    // The name is free again for the next start
    EXPECT_FALSE(QFileInfo::exists(root.filePath("runtime") + QStringLiteral("/Zorvane Vox5127webengine")));
}

TEST_F(LauncherTest, SecondStartHandsItsProjectToTheRunningProgram)
{
    start(first, {});
    const Window window = waitForMainWindow();
    ASSERT_NE(window, 0u) << first.readAllStandardError().constData();
    QFile project(root.filePath("work") + QStringLiteral("/Evening Show.vox"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();

    start(second, {QStringLiteral("Evening Show.vox")});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_EQ(first.state(), QProcess::Running);

    const QString expected = QStringLiteral("\t信息\t工程\t打开工程：%1\t\n").arg(QFileInfo(project).absoluteFilePath());
    QElapsedTimer clock;
    clock.start();
    while (!logText().contains(expected) && clock.elapsed() < kWaitMs)
        first.waitForFinished(50);
    EXPECT_TRUE(logText().contains(expected)) << qPrintable(logText());

    // The window opens it: an empty file is refused in a box, which the user closes
    Window box = 0;
    clock.restart();
    while (!box && clock.elapsed() < kWaitMs) {
        // The box is the program's one shown window besides the main window
        box = findOtherWindow(display, long(first.processId()), QStringLiteral("Zorvane Vox"));
        first.waitForFinished(50);
    }
    ASSERT_NE(box, 0u);
    requestClose(display, box);
    requestClose(display, window);
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    EXPECT_EQ(first.exitCode(), 0);
}
