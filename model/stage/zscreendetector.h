#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>

#include "base/core/zinstance.h"

class QScreen;

// The one watcher of the machine's displays: turns the application's screen notifications into
// four signals, and reads and switches the display topology (clone or extend) through XRandR.
// Main thread.
class ZV_EXPORT ZScreenDetector : public QObject, public Instance<ZScreenDetector>
{
    Q_OBJECT
    friend class Instance<ZScreenDetector>;

public:
    // Starts a program by absolute path with an argument list; true when it started.
    using ProgramRunner = std::function<bool(const QString &program, const QStringList &arguments)>;

    ~ZScreenDetector() override;

    // 2 when at least two active CRTCs share origin and size (clone), 4 otherwise; 0 when the
    // X server cannot be asked.
    static int getDisplayConfigType();
    // The same rule for a list of active CRTC rectangles.
    static int displayConfigTypeOf(const QVector<QRect> &crtcs);
    // The connected outputs, the primary first; empty when the X server cannot be asked.
    static QStringList connectedOutputs();
    // The xrandr arguments for "/clone" (--same-as the first output) or "/extend" (each --right-of
    // the one before); empty for any other argument or without outputs.
    static QStringList displayModeArguments(const QString &argument, const QStringList &outputs);
    // Runs "/usr/bin/xrandr" with the arguments of "/clone" or "/extend"; false at once when the
    // argument is refused or the program did not start, else true after the settle time (3000
    // ms), during which events are handled.
    static bool switchDisplayMode(const QString &argument);
    // Tests replace the runner and shorten the settle time; an empty runner restores the default.
    static void setProgramRunner(const ProgramRunner &runner);
    static void setSwitchSettleTime(int ms);

    // The primary screen's geometry; (0, 0, 0, 0) without one.
    QRect getPrimaryScreenRect() const;
    // Width and height of the primary screen; unchanged without one.
    void getPrimaryScreenSize(int &width, int &height) const;
    // The screens as last listed.
    QList<QScreen *> screens() const { return m_screens; }

signals:
    void screenSizeChanged(QScreen *screen, int width, int height);
    void screenWorkSizeChanged(QScreen *screen, int width, int height);
    void screenCountChanged(int count);
    // Emitted by the main window when the display configuration changed.
    void screenDisplayChanged();

private:
    ZScreenDetector();
    void connectScreenSignal(QScreen *screen);
    // Reads the active CRTCs; false when the X server cannot be asked.
    static bool activeCrtcs(QVector<QRect> *crtcs);

    QList<QScreen *> m_screens;
    QSet<QScreen *> m_connected;
};
