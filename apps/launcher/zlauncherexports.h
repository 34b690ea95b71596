#pragma once

#include <QMap>
#include <QString>

#define ZV_LAUNCHER_EXPORT __attribute__((visibility("default")))

class QObject;
class QWidget;
class ZClient;
class ZDataPack;

// Services the launcher offers the application library, resolved from the program by name.
extern "C" {
// The multi-host network client, made on the calling (network manager's) thread from the
// settings; ReleaseClient deletes it and nulls the pointer.
ZV_LAUNCHER_EXPORT ZClient *CreateSDClient(const QString &equipmentName, int role,
                                           const QMap<QString, ZDataPack> &published, QObject *parent);
ZV_LAUNCHER_EXPORT void ReleaseClient(ZClient *&client);
// A new handler of remote-control messages (an IWebSocketMsgHandler); the caller owns it.
ZV_LAUNCHER_EXPORT void *CreateWebSocketMsgHandler();
// The play page of the main window (a PlayPageWidget), made with the window as its parent.
ZV_LAUNCHER_EXPORT QWidget *CreatePlayPage(QWidget *mainWindow);
}
