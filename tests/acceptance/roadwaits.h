#pragma once

// Waits of the roads for what an input did: a window or an area that shows something else than
// before the input and then holds still; a save the program's log reports.

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QString>

#include "xsession.h"

namespace acceptance {

// Waits until the area of the screen shows something else than `before` and holds still for three
// looks in a row, 150 ms apart (a field still taking keys, a list still opening, a page still
// filling in change between them). False when it did not in time.
inline bool settledSince(const XSession &x, int screen, const QRect &area, const QImage &before, int timeoutMs = 20000)
{
    QImage last;
    int same = 0;
    return XSession::waitFor(timeoutMs, [&] {
        const QImage seen = x.grab(screen, area);
        same = !seen.isNull() && seen != before && seen == last ? same + 1 : 0;
        last = seen;
        if (same < 2)
            XSession::pause(100);
        return same >= 2;
    });
}

// The same for a window's place.
inline bool settledSince(const XSession &x, const TopWindow &window, const QImage &before, int timeoutMs = 20000)
{
    return settledSince(x, window.screen, window.geometry, before, timeoutMs);
}

// What a window's place shows now: the `before` of settledSince.
inline QImage lookAt(const XSession &x, const TopWindow &window)
{
    return x.grab(window.screen, window.geometry);
}

// What the area shows once two looks in a row agree (a hover or a first answer painted); the
// last look when it did not hold still in time.
inline QImage steadyLook(const XSession &x, int screen, const QRect &area, int timeoutMs = 5000)
{
    QImage last;
    XSession::waitFor(timeoutMs, [&] {
        const QImage now = x.grab(screen, area);
        const bool steady = now == last;
        last = now;
        return steady;
    });
    return last;
}

// The saves that the program's log (the road's log file) reports, written or found unchanged.
inline int savesLogged(const QString &logPath)
{
    QFile log(logPath);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("ZProjectManager: the project ")) : 0;
}

// What a save is judged against: the log's saves and the file's time before it.
struct SaveMark
{
    int logged = 0;
    QDateTime written;
};
inline SaveMark saveMark(const QString &logPath, const QString &projectPath)
{
    return {savesLogged(logPath), QFileInfo(projectPath).lastModified()};
}
// Waits until the save asked for after the mark is done: the file written anew, or the log
// reports one more save (an unchanged project is not written). False when neither came in time.
inline bool saveDone(const SaveMark &mark, const QString &logPath, const QString &projectPath, int timeoutMs = 15000)
{
    return XSession::waitFor(timeoutMs, [&] {
        const QFileInfo file(projectPath);
        return (file.exists() && file.lastModified() != mark.written) || savesLogged(logPath) > mark.logged;
    });
}

} // namespace acceptance
