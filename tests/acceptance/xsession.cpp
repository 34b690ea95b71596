#include "xsession.h"

#include <QElapsedTimer>
#include <cstring>
#include <QtGlobal>
#include <climits>
#include <QSet>
#include <QThread>
#include <QVector>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include "zvtestenv.h"

namespace acceptance {

namespace {

// Qt's key names and X's keysyms where they differ
unsigned long keysymOf(const QString &name)
{
    static const struct
    {
        const char *qt;
        unsigned long keysym;
    } named[] = {
        {"Ctrl", XK_Control_L}, {"Shift", XK_Shift_L}, {"Alt", XK_Alt_L},   {"Return", XK_Return},
        {"Enter", XK_Return},   {"Esc", XK_Escape},    {"Escape", XK_Escape}, {"Space", XK_space},
        {"Tab", XK_Tab},        {"Del", XK_Delete},    {"Delete", XK_Delete}, {"Backspace", XK_BackSpace},
        {"Up", XK_Up},          {"Down", XK_Down},     {"Left", XK_Left},     {"Right", XK_Right},
        {"Home", XK_Home},      {"End", XK_End},
    };
    for (const auto &entry : named) {
        if (name.compare(QLatin1String(entry.qt), Qt::CaseInsensitive) == 0)
            return entry.keysym;
    }
    if (name.size() == 1)
        return name.at(0).unicode();
    return XStringToKeysym(name.toLatin1().constData());
}

// Windows come and go while the tree is read: an error about one that has gone is no failure
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

XSession::XSession() = default;

XSession::~XSession()
{
    if (m_display)
        XCloseDisplay(m_display);
    zvtest::stopXServer(m_server);
}

bool XSession::start(const QStringList &screens, const QString &logPath, QString *error)
{
    m_name = zvtest::startXServer(screens, logPath, &m_server);
    if (m_name.isEmpty()) {
        *error = QStringLiteral("Xvfb did not start (log %1)").arg(logPath);
        return false;
    }
    XSetErrorHandler(ignoreXError);
    m_display = XOpenDisplay(m_name.constData());
    if (!m_display) {
        *error = QStringLiteral("no connection to the X server %1").arg(QString::fromLatin1(m_name));
        return false;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &errorBase, &major, &minor)) {
        *error = QStringLiteral("the X server %1 has no XTest").arg(QString::fromLatin1(m_name));
        return false;
    }
    // Events of this connection are not held back by another client's grab
    XTestGrabControl(m_display, True);
    // A key held past the repeat delay while this process waits for a core (a busy machine)
    // would type twice: the server repeats none
    XAutoRepeatOff(m_display);
    XSync(m_display, False);
    return true;
}

int XSession::screenCount() const
{
    return m_display ? ScreenCount(m_display) : 0;
}

QSize XSession::screenSize(int screen) const
{
    if (!m_display || screen < 0 || screen >= ScreenCount(m_display))
        return QSize();
    return QSize(DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
}

QString XSession::windowName(unsigned long window) const
{
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString name;
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    if (name.isEmpty()) {
        char *plain = nullptr;
        if (XFetchName(m_display, window, &plain) && plain) {
            name = QString::fromLocal8Bit(plain);
            XFree(plain);
        }
    }
    return name;
}

QList<TopWindow> XSession::topWindows() const
{
    QList<TopWindow> windows;
    if (!m_display)
        return windows;
    for (int screen = 0; screen < ScreenCount(m_display); ++screen) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, RootWindow(m_display, screen), &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable
                || attributes.c_class == InputOnly)
                continue;
            TopWindow window;
            window.id = children[i];
            window.screen = screen;
            window.name = windowName(children[i]);
            window.geometry = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
            windows << window;
        }
        if (children)
            XFree(children);
    }
    return windows;
}

TopWindow XSession::waitNewWindow(const QList<TopWindow> &before, int timeoutMs) const
{
    QSet<unsigned long> known;
    for (const TopWindow &window : before)
        known.insert(window.id);
    TopWindow opened;
    waitFor(timeoutMs, [&] {
        const QList<TopWindow> now = topWindows();
        for (int i = now.size() - 1; i >= 0; --i) {
            if (!known.contains(now.at(i).id) && now.at(i).geometry.width() > 20) {
                opened = now.at(i);
                return true;
            }
        }
        return false;
    });
    return opened;
}

TopWindow XSession::findWindow(const QString &nameContains, int screen) const
{
    const QList<TopWindow> windows = topWindows();
    // The top-most first: a dialog over an older one of the same name
    for (int i = windows.size() - 1; i >= 0; --i) {
        const TopWindow &window = windows.at(i);
        if ((screen < 0 || window.screen == screen) && window.name.contains(nameContains))
            return window;
    }
    return TopWindow();
}

void XSession::focus(const TopWindow &window)
{
    if (!m_display || !window.id)
        return;
    XSetInputFocus(m_display, window.id, RevertToParent, CurrentTime);
    sync();
}

void XSession::raise(const TopWindow &window)
{
    if (!m_display || !window.id)
        return;
    XRaiseWindow(m_display, window.id);
    sync();
}

void XSession::sync() const
{
    XSync(m_display, False);
}

void XSession::moveTo(int screen, const QPoint &point)
{
    // A fake motion does not take the pointer to another X screen: it is warped there first
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    const bool here = XQueryPointer(m_display, RootWindow(m_display, screen), &root, &child, &rootX, &rootY, &x, &y, &mask);
    if (!here)
        XWarpPointer(m_display, None, RootWindow(m_display, screen), 0, 0, 0, 0, point.x(), point.y());
    XTestFakeMotionEvent(m_display, screen, point.x(), point.y(), CurrentTime);
    sync();
}

void XSession::click(int screen, const QPoint &point, int button, const QString &modifier)
{
    moveTo(screen, point);
    // A notch of the wheel (buttons 4 to 7) is one event to the program, no press a widget holds:
    // the notches go in their order with none of a click's pauses
    if (button >= 4 && button <= 7 && modifier.isEmpty()) {
        pause(5);
        XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
        XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
        sync();
        pause(20);
        return;
    }
    pause(50);
    const unsigned long held = modifier.isEmpty() ? 0 : keysymOf(modifier);
    if (held) {
        pressKeysym(held, true);
        pause(30);
    }
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    sync();
    pause(50);
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    sync();
    if (held) {
        pause(30);
        pressKeysym(held, false);
    }
    pause(100);
}

void XSession::doubleClick(int screen, const QPoint &point, const QString &modifier)
{
    moveTo(screen, point);
    pause(50);
    const unsigned long held = modifier.isEmpty() ? 0 : keysymOf(modifier);
    if (held)
        pressKeysym(held, true);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        sync();
        pause(30);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        sync();
        pause(60);
    }
    if (held)
        pressKeysym(held, false);
}

void XSession::drag(int screen, const QPoint &from, const QPoint &to, int steps)
{
    moveTo(screen, from);
    pause(100);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    sync();
    pause(150);
    // Past the drag distance first, then across; each step gives the drag time to answer
    steps = qMax(1, steps);
    for (int i = 1; i <= steps; ++i) {
        moveTo(screen, from + (to - from) * i / steps);
        pause(i < 4 ? 80 : 25);
    }
    // Held still over the target a moment, as a hand does, so the target has said it takes it
    for (int i = 0; i < 5; ++i) {
        moveTo(screen, to + QPoint(i % 2, 0));
        pause(80);
    }
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    sync();
    pause(200);
}

bool XSession::pressKeysym(unsigned long keysym, bool down)
{
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (!code)
        return false;
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    sync();
    return true;
}

void XSession::key(const QString &combination)
{
    press(combination, 20, 50);
}

void XSession::press(const QString &combination, int holdMs, int afterMs)
{
    // "Ctrl++" ends in the plus key itself
    QStringList parts = combination.split(QLatin1Char('+'));
    if (combination.endsWith(QLatin1String("++"))) {
        parts.removeLast();
        parts.last() = QStringLiteral("+");
    }
    QVector<unsigned long> held;
    for (const QString &part : parts)
        // A letter with modifiers is its key ("Ctrl+S" holds no Shift); alone it is typed as written
        held << keysymOf(parts.size() > 1 && part.size() == 1 ? part.toLower() : part);
    // A key whose symbol is on the shifted level needs Shift too
    const unsigned long last = held.last();
    const KeyCode code = XKeysymToKeycode(m_display, last);
    if (code && XkbKeycodeToKeysym(m_display, code, 0, 0) != last && XkbKeycodeToKeysym(m_display, code, 0, 1) == last
        && !held.contains(XK_Shift_L))
        held.insert(held.size() - 1, XK_Shift_L);
    for (unsigned long keysym : held) {
        pressKeysym(keysym, true);
        pause(holdMs);
    }
    for (int i = held.size() - 1; i >= 0; --i) {
        pressKeysym(held.at(i), false);
        pause(holdMs);
    }
    pause(afterMs);
}

void XSession::type(const QString &text)
{
    // At a person's pace: a busy program's completion list (a file dialog's path) comes and goes
    // between the keys, and keys that come faster than it are lost behind it more often
    for (const QChar c : text)
        key(c == QLatin1Char('+') ? QStringLiteral("++") : QString(c));
}

void XSession::typeIntoPlainField(const QString &text)
{
    // The server has taken each key before the next (sync): a field without a completion list
    // reads them in their order at the program's own pace, and with the repeat off nothing types
    // twice
    for (const QChar c : text)
        press(c == QLatin1Char('+') ? QStringLiteral("++") : QString(c), 0, 10);
    pause(50);
}

QImage XSession::grab(int screen, const QRect &area) const
{
    if (!m_display || screen < 0 || screen >= ScreenCount(m_display))
        return QImage();
    const QRect whole(QPoint(0, 0), screenSize(screen));
    const QRect part = area.isNull() ? whole : area.intersected(whole);
    if (part.isEmpty())
        return QImage();
    XImage *shot = XGetImage(m_display, RootWindow(m_display, screen), part.x(), part.y(), unsigned(part.width()),
                             unsigned(part.height()), AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    QImage image(part.size(), QImage::Format_RGB32);
    const int width = part.width(), height = part.height();
    if (shot->bits_per_pixel == 32) {
        for (int y = 0; y < height; ++y) {
            const auto *from = reinterpret_cast<const quint32 *>(shot->data + y * shot->bytes_per_line);
            auto *to = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = from[x] | 0xff000000u;
        }
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, QRgb(XGetPixel(shot, x, y)) | 0xff000000u);
    }
    XDestroyImage(shot);
    return image;
}

QImage XSession::grabAll() const
{
    QList<QImage> screens;
    // From nothing: a default QSize is -1 by -1, one pixel short across
    QSize size(0, 0);
    for (int screen = 0; screen < screenCount(); ++screen) {
        screens << grab(screen);
        size = QSize(size.width() + screens.last().width(), qMax(size.height(), screens.last().height()));
    }
    if (screens.size() == 1)
        return screens.first();
    QImage all(size, QImage::Format_RGB32);
    all.fill(Qt::darkGray);
    int x = 0;
    for (const QImage &shot : qAsConst(screens)) {
        for (int y = 0; y < shot.height(); ++y)
            memcpy(all.scanLine(y) + x * 4, shot.constScanLine(y), size_t(shot.width()) * 4);
        x += shot.width();
    }
    return all;
}

bool XSession::waitFor(int timeoutMs, const std::function<bool()> &condition)
{
    // Grabs are costly (the server, the socket and this process copy the screens): the condition
    // runs at most every 50 ms, every 100 ms once the wait has lasted a second
    QElapsedTimer since, waited;
    waited.start();
    return zvtest::waitUntil(
        [&] {
            if (since.isValid() && since.elapsed() < (waited.elapsed() < 1000 ? 50 : 100))
                return false;
            since.start();
            return condition();
        },
        roadMs(timeoutMs));
}

void XSession::flashWindow(const QString &name) const
{
    Display *other = XOpenDisplay(m_name.constData());
    if (!other)
        return;
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 10, 10, 200, 100, 0, 0, 0);
    const QByteArray text = name.toUtf8();
    XChangeProperty(other, window, XInternAtom(other, "_NET_WM_NAME", False), XInternAtom(other, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char *>(text.constData()), text.size());
    XMapWindow(other, window);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
}

namespace {

void takeRecorded(XPointer watch, XRecordInterceptData *data)
{
    auto *taker = reinterpret_cast<WindowWatch *>(watch);
    if (data->category == XRecordStartOfData)
        taker->takeRequest(nullptr, 0);
    if (data->category == XRecordFromClient && data->data)
        taker->takeRequest(data->data, int(data->data_len) * 4);
    XRecordFreeData(data);
}

quint32 card32At(const unsigned char *bytes, int offset)
{
    quint32 value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

} // namespace

WindowWatch::WindowWatch(const XSession &session)
{
    int major = 0, minor = 0;
    m_control = XOpenDisplay(session.displayName().constData());
    m_data = XOpenDisplay(session.displayName().constData());
    if (!m_control || !m_data || !XRecordQueryVersion(m_control, &major, &minor))
        return;
    m_netName = XInternAtom(m_control, "_NET_WM_NAME", False);
    m_plainName = XA_WM_NAME;
    XRecordRange *range = XRecordAllocRange();
    if (!range)
        return;
    // MapWindow up to ChangeProperty: the map and the name of every window
    range->core_requests.first = X_MapWindow;
    range->core_requests.last = X_ChangeProperty;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(m_control, False);
    if (!m_context)
        return;
    // The start of the data says the server records
    if (!XRecordEnableContextAsync(m_data, m_context, takeRecorded, reinterpret_cast<XPointer>(this)))
        return;
    XSession::waitFor(10000, [this] {
        XRecordProcessReplies(m_data);
        return m_started;
    });
}

WindowWatch::~WindowWatch()
{
    if (m_context) {
        XRecordDisableContext(m_control, m_context);
        XSync(m_control, False);
        XRecordFreeContext(m_control, m_context);
        XSync(m_control, False);
    }
    if (m_data)
        XCloseDisplay(m_data);
    if (m_control)
        XCloseDisplay(m_control);
}

void WindowWatch::takeRequest(const unsigned char *request, int bytes)
{
    if (!request) {
        m_started = true;
        return;
    }
    if (bytes < 8)
        return;
    const quint32 window = card32At(request, 4);
    if (request[0] == X_MapWindow) {
        m_mapped.insert(window);
        if (!m_names.value(window).isEmpty())
            m_shown << m_names.value(window);
        return;
    }
    if (request[0] != X_ChangeProperty || bytes < 24)
        return;
    const quint32 property = card32At(request, 8);
    const int format = request[16];
    const quint32 units = card32At(request, 20);
    if ((property != m_netName && property != m_plainName) || format != 8 || units > quint32(bytes - 24))
        return;
    const QByteArray text(reinterpret_cast<const char *>(request + 24), int(units));
    // _NET_WM_NAME is UTF-8; a plain name does not replace it
    if (property == m_plainName && !m_names.value(window).isEmpty())
        return;
    m_names.insert(window, QString::fromUtf8(text));
    if (m_mapped.contains(window))
        m_shown << m_names.value(window);
}

bool WindowWatch::sawMapped(const QString &name)
{
    if (m_data)
        XRecordProcessReplies(m_data);
    return m_shown.contains(name);
}

int roadMs(int ms)
{
    // ZV_TEST_TIME_FACTOR: a number from 0.5 to 20; 1 when unset or not such a number
    static const double factor = [] {
        bool ok = false;
        const double set = qEnvironmentVariable("ZV_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && set >= 0.5 && set <= 20 ? set : 1.0;
    }();
    return int(qBound(0.0, ms * factor, double(INT_MAX / 2)));
}

void XSession::pause(int ms)
{
    QThread::msleep(unsigned(ms));
}

ColourArea findColour(const QImage &image, const std::function<bool(QRgb)> &accept, const QRect &area)
{
    ColourArea found;
    const QRect within = area.isNull() ? image.rect() : area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            if (!accept(line[x]))
                continue;
            ++found.count;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (found.count)
        found.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

ColourArea findColourFrame(const QImage &image, const std::function<bool(QRgb)> &accept)
{
    // The longest row run gives the left and right edges, the longest column run the top and
    // bottom: pixels of the colour elsewhere make only short runs
    int bestRow = 0, x0 = 0, x1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool in = x < image.width() && accept(line[x]);
            if (in && start < 0)
                start = x;
            if (!in && start >= 0) {
                if (x - start > bestRow) {
                    bestRow = x - start;
                    x0 = start;
                    x1 = x - 1;
                }
                start = -1;
            }
        }
    }
    int bestColumn = 0, y0 = 0, y1 = -1;
    for (int x = 0; x < image.width(); ++x) {
        int start = -1;
        for (int y = 0; y <= image.height(); ++y) {
            const bool in = y < image.height() && accept(image.pixel(x, y));
            if (in && start < 0)
                start = y;
            if (!in && start >= 0) {
                if (y - start > bestColumn) {
                    bestColumn = y - start;
                    y0 = start;
                    y1 = y - 1;
                }
                start = -1;
            }
        }
    }
    ColourArea found;
    if (x1 < x0 || y1 < y0)
        return found;
    found.bounds = QRect(QPoint(x0, y0), QPoint(x1, y1));
    found.count = findColour(image, accept, found.bounds).count;
    return found;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 170 && qRed(c) < 80 && qGreen(c) < 80;
}

bool isRed(QRgb c)
{
    return qRed(c) > 170 && qBlue(c) < 80 && qGreen(c) < 80;
}

bool isNearBlack(QRgb c)
{
    return qRed(c) < 10 && qGreen(c) < 10 && qBlue(c) < 10;
}

bool isDark(QRgb c)
{
    return qRed(c) < 32 && qGreen(c) < 32 && qBlue(c) < 32;
}

// The share (per cent) of an area's pixels that are still what they were in an earlier shot
int unchangedShare(const QImage &now, const QImage &before)
{
    int same = 0;
    int all = 0;
    for (int y = 0; y < now.height() && y < before.height(); y += 2) {
        for (int x = 0; x < now.width() && x < before.width(); x += 2, ++all)
            same += now.pixel(x, y) == before.pixel(x, y) ? 1 : 0;
    }
    return same * 100 / qMax(1, all);
}

bool isRedBlueMix(QRgb c)
{
    return qRed(c) > 60 && qBlue(c) > 60 && qGreen(c) < 60 && qAbs(qRed(c) - qBlue(c)) < 150 && !isRed(c) && !isBlue(c);
}

} // namespace acceptance
