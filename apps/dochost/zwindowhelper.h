#pragma once

#include <QString>
#include <QtGlobal>

// What DocHost needs of the desktop it runs on and of the office processes it starts. On this
// system a desktop is named by ZV_DESKTOP (set by the office server) and the "Office window" is
// the process id of the office suite DocHost started itself.
namespace Win32APIHelper {

// The desktop the program was started on: ZV_DESKTOP, "Default" when it is not set.
QString currentDesktop();
// The desktop's name as the request line logs it; empty for an empty handle.
QString desktopName(const QString &desktop);
// Ends the process (and everything it started) when it is a child of this process; a process
// that is not ours, 0 or one that has ended already is left alone. False when nothing was ended.
bool killWindowProcess(qint64 processId);
// Whether the process is a direct child of this one.
bool isOwnChild(qint64 processId);

} // namespace Win32APIHelper
