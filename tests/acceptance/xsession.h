#pragma once

// An X server of the test's own, seen and driven as a person would: its windows found by their
// names, the pointer and keys moved through the XTest extension, its pixels read back.

#include <QHash>
#include <QImage>
#include <QSet>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

struct _XDisplay;

namespace acceptance {

// A top-level window as the X server holds it.
struct TopWindow
{
    unsigned long id = 0;
    int screen = 0;
    QString name; // _NET_WM_NAME, else WM_NAME
    QRect geometry; // on its screen
};

class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts Xvfb with one screen per entry ("1920x1080x24") and connects to it; false with the
    // reason in *error. The log goes to logPath.
    bool start(const QStringList &screens, const QString &logPath, QString *error);
    // ":N"
    QByteArray displayName() const { return m_name; }
    int screenCount() const;
    QSize screenSize(int screen) const;

    // The mapped top-level windows of every screen, top-most last.
    QList<TopWindow> topWindows() const;
    // The first mapped top-level window whose name contains the text; id 0 when none.
    TopWindow findWindow(const QString &nameContains, int screen = -1) const;
    // The top-most window, wider than 20 pixels, that is not among before and shows within the
    // time; id 0 when none does.
    TopWindow waitNewWindow(const QList<TopWindow> &before, int timeoutMs) const;
    // Gives the window the keyboard focus, as a click on it would under a window manager.
    void focus(const TopWindow &window);
    // Brings the window over the others, as the person at that program's screen sees it.
    void raise(const TopWindow &window);

    // Pointer and keys, through XTest; every call waits until the server has taken the events.
    void moveTo(int screen, const QPoint &point);
    // With a modifier ("Alt", "Ctrl", "Shift") held through the click when one is named. Buttons 4
    // to 7 are the wheel's notches, each taken by the server before the next.
    void click(int screen, const QPoint &point, int button = 1, const QString &modifier = QString());
    // With a modifier ("Alt", "Ctrl", "Shift") held through both clicks when one is named.
    void doubleClick(int screen, const QPoint &point, const QString &modifier = QString());
    // Pressed, moved in steps (one: a jump straight to the target, as a fast hand on a busy
    // machine gives the program), held still over the target, released.
    void drag(int screen, const QPoint &from, const QPoint &to, int steps = 30);
    // One key with modifiers, as Qt writes it: "Ctrl+S", "Return", "Space", "Alt+1", "Ctrl+A".
    void key(const QString &combination);
    // Types printable ASCII text key by key, at a person's pace.
    void type(const QString &text);
    // The same, without a person's pauses, into a field that brings up no completion list (a
    // file dialog's path does: it takes type).
    void typeIntoPlainField(const QString &text);

    // A window of that name mapped and destroyed at once by a client of its own: one that comes
    // and goes between two looks.
    void flashWindow(const QString &name) const;

    // What the screen shows; a part of it when area is given.
    QImage grab(int screen, const QRect &area = QRect()) const;
    // The screens side by side, for the record of a step.
    QImage grabAll() const;

    // Polls the condition every 50 ms until it holds or the time is over (scaled by the machine's
    // ZV_TEST_TIME_FACTOR, as every deadline of a road); false when it never held.
    static bool waitFor(int timeoutMs, const std::function<bool()> &condition);
    // A short pause between a person's actions (the program reads events at its own pace).
    static void pause(int ms);

private:
    void sync() const;
    bool pressKeysym(unsigned long keysym, bool down);
    // The keys of a combination pressed in order, each held holdMs, released in reverse order,
    // and a pause of afterMs.
    void press(const QString &combination, int holdMs, int afterMs);
    QString windowName(unsigned long window) const;

    _XDisplay *m_display = nullptr;
    qint64 m_server = 0;
    QByteArray m_name;
};

// The windows the program maps while the watch lives, read from the program's own requests to the
// X server (the RECORD extension): a window that comes and goes between two looks is still seen.
class WindowWatch
{
public:
    explicit WindowWatch(const XSession &session);
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // False when the server records nothing (no RECORD extension).
    bool recording() const { return m_started; }
    // Whether a window of that name was mapped since the watch began (or was named so while mapped).
    bool sawMapped(const QString &name);
    // One recorded request of a client, or the start of the recording when null (the callback).
    void takeRequest(const unsigned char *request, int bytes);

private:

    _XDisplay *m_control = nullptr;
    _XDisplay *m_data = nullptr;
    unsigned long m_context = 0;
    unsigned long m_netName = 0;
    unsigned long m_plainName = 0;
    bool m_started = false;
    QHash<unsigned long, QString> m_names;
    QSet<unsigned long> m_mapped;
    QStringList m_shown;
};

// A deadline of a road on this machine: the time on two busy cores scaled by ZV_TEST_TIME_FACTOR.
int roadMs(int ms);

// Where pixels of a kind lie in a picture.
struct ColourArea
{
    int count = 0;
    QRect bounds;
};
// The pixels of the picture (inside area, when given) that the test accepts.
ColourArea findColour(const QImage &image, const std::function<bool(QRgb)> &accept, const QRect &area = QRect());
// The one rectangle of the colour (its longest row and column runs) and the pixels inside it.
ColourArea findColourFrame(const QImage &image, const std::function<bool(QRgb)> &accept);

// Saturated colours of the test clips, with room for video compression and scaling.
bool isBlue(QRgb c);
bool isRed(QRgb c);
// A mix of red and blue, as a fade between the two shows.
bool isRedBlueMix(QRgb c);
// Black as the server shows it (each component below 10), and dark (below 32).
bool isNearBlack(QRgb c);
bool isDark(QRgb c);
// The share (per cent) of a picture's pixels that are still what they were in an earlier one.
int unchangedShare(const QImage &now, const QImage &before);

} // namespace acceptance
