#pragma once

#define ZV_LAUNCHER_EXPORT __attribute__((visibility("default")))

class QWidget;

// Services the launcher offers the application library, resolved from the program by name.
extern "C" {
// The multi-host network client; null while this launcher has none to offer.
ZV_LAUNCHER_EXPORT void *CreateSDClient();
ZV_LAUNCHER_EXPORT void ReleaseClient(void *client);
// A new handler of remote-control messages (an IWebSocketMsgHandler); the caller owns it.
ZV_LAUNCHER_EXPORT void *CreateWebSocketMsgHandler();
// The play page of the main window (a PlayPageWidget), made with the window as its parent.
ZV_LAUNCHER_EXPORT QWidget *CreatePlayPage(QWidget *mainWindow);
}
