#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

class QWidget;
class QDBusConnection;
class ZHiddenDesktop;

// Small system-level helpers: hidden desktops for helper programs, video capture devices, hex text.

using ZDesktopHandle = ZHiddenDesktop *;

// Opens the hidden desktop of that name, or makes it; *out is null for an empty name.
ZV_EXPORT void openOrCreateDesktop(ZDesktopHandle *out, const QString &name);
// Starts a program (absolute path, argument list, never a shell) on the desktop without waiting for
// it; false when the desktop is null or the program cannot be started. *pid gets its process id.
ZV_EXPORT bool startProcessOnDesktop(ZDesktopHandle *desktop, const QString &application, const QStringList &arguments,
                                     qint64 *pid = nullptr);
// Starts a program (absolute path, argument list, never a shell) in a session of its own without
// waiting for it, with the given environment ("NAME=value" entries; this process's own when
// empty); reaped when it ends. False when it cannot be started. Any thread.
ZV_EXPORT bool startDetachedProgram(const QString &application, const QStringList &arguments,
                                    const QStringList &environment, qint64 *pid = nullptr);
ZV_EXPORT void closeDesktop(ZDesktopHandle desktop);

struct ZV_EXPORT ZCaptureDevice
{
    // The driver's card name, as device lists show it
    QString name;
    // Device node, e.g. /dev/video0
    QString path;
};

// Video capture devices (V4L2) among the video nodes of the folder.
ZV_EXPORT QList<ZCaptureDevice> captureDevices(const QString &deviceFolder = QStringLiteral("/dev"));
// Device node of the capture device whose card name (or else node path) equals the name; empty when none.
ZV_EXPORT QString findCaptureFilter(const QString &name, const QString &deviceFolder = QStringLiteral("/dev"));
// Shows the device's settings (its V4L2 controls, ZCaptureControlsDialog) modally and returns 0
// when that page was closed; -1 when the device offers no settings, -2 when no device has that
// name, -3 when the device cannot be opened. Main thread.
ZV_EXPORT int showCaptureDeviceProperties(const QString &name, QWidget *parent,
                                          const QString &deviceFolder = QStringLiteral("/dev"));

// Upper-case hex of the zero-terminated source ("%02X" per byte) into a target of targetSize
// bytes, zero-terminated; *count gets the number of bytes converted. False, with an empty text and
// a count of 0, when the target is too small or a pointer is null.
ZV_EXPORT bool toHexString(const char *source, char *target, int targetSize, int *count);
ZV_EXPORT QByteArray toHexString(const QByteArray &source);

// Asks the platform's file browser to show the file selected: FileManager1.ShowItems on the
// session bus, else the file's folder through the desktop services. False when neither answered.
ZV_EXPORT bool revealFile(const QString &path);
// The same through the given bus.
ZV_EXPORT bool revealFile(const QString &path, QDBusConnection bus);

// The transcoding assistant's program: "Sidekick" in this program's folder unless set.
ZV_EXPORT QString assistantProgram();
// Points the assistant elsewhere (tests); an empty path restores the default.
ZV_EXPORT void setAssistantProgram(const QString &path);
