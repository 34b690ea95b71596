#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "base/core/zinstance.h"
#include "drivers/remote/zremotelogins.h"

class QWebSocket;
class ZPrePlanMediaItem;
class IRemoteCanvasView;
class ZWebSocketClient;
class ZWebSocketServer;

// The remote-control server and its sessions: listens on the port of "RemoteControlPort" (1702
// unless set otherwise) while "CouldControlEnable" is
// on and the host has role 2, hands every text message of an accepted connection to the
// launcher's handler, keeps one authenticated connection as the current client (watched by a ping
// every 2 s, dropped at the sixth tick without a pong) and pushes the show's changes to it.
// Main thread only.
class ZV_EXPORT ZWebSocketManager : public QObject, public Instance<ZWebSocketManager>
{
    Q_OBJECT
    friend class Instance<ZWebSocketManager>;

public:
    // The port listened on when "RemoteControlPort" is not set.
    static constexpr quint16 kPort = 1702;
    // Logged-in connections at once (the current client and the cloud platform's); a connection
    // that would be one more is refused at its login. Connections that have not logged in are
    // bounded per address by the log-in rules instead.
    static constexpr int kMaxConnections = 16;
    // Larger messages close the connection.
    static constexpr qint64 kMaxMessageSize = qint64(1) << 20;

    ~ZWebSocketManager() override;

    // The program edit area whose canvas view the view pushes and requests report (forgotten
    // when the area, a QObject, goes).
    virtual void setProgramEditWidget(IRemoteCanvasView *area);
    IRemoteCanvasView *programEditWidget() const;

    QWebSocket *currentClient() const { return m_currentClient; }
    QString currentDeviceId() const { return m_deviceId; }
    // Another current client gets the disconnect push (discode 3, the new device id) and goes;
    // then the socket is current and its heartbeat starts.
    void replaceClient(QWebSocket *socket, const QString &deviceId);
    // The socket becomes the current client; it counts as logged in.
    void setCurrentClient(QWebSocket *socket);
    // The log-in rules of the connections (deadline, failures, back-off).
    ZRemoteLogins &logins() { return m_logins; }
    // Counts a failed login of the connection; at the limit the connection is closed.
    void loginFailed(QWebSocket *socket);
    // Whether one more connection may log in.
    bool hasFreePlace() const { return m_logins.loggedInCount() < kMaxConnections; }
    void startHeartBeat();
    void setLoginMode(int mode) { m_loginMode = mode; }
    int loginMode() const { return m_loginMode; }
    // Marks the stage the operator works on (by "RealMode") for the client's preview stream; with
    // off, or without a current client, neither stage.
    void setCaptureToMobile(bool on);
    // The engine's preview stream for the current client, listening on this host's address of
    // the socket's connection (the one before is closed first); its URL, empty when none.
    QString openPreview(QWebSocket *socket);
    // Removes the preview stream from the engine (its port, thread and encoding end).
    void closePreview();
    QString previewUrl() const { return m_previewUrl; }

    // The server stops listening and is let go; accepted connections stay.
    void stopServer();
    bool isListening() const;
    // The port the server listens on; 0 while it does not.
    quint16 serverPort() const;
    bool isUpdating() const { return m_updating; }
    QList<QWebSocket *> connections() const { return m_connections; }

    // Connections that a cloud-platform login with the configured token opened; false when the
    // places are full.
    bool allowCloudClient(QWebSocket *socket);
    bool isCloudClient(QWebSocket *socket) const;

    // The pre-plans in use on the output and in the pre-edit area; each push their ids.
    void setOutputingPrePlan(ZPrePlanMediaItem *item);
    void setEditingPrePlan(ZPrePlanMediaItem *item);
    // The GUIDs of the two marks; empty for none or a pre-plan that is gone.
    QString outputingPrePlanId() const;
    QString editingPrePlanId() const;

    // Push "ZorvaneMsg_DisconnectWebSocket": {"discode"}, with "deviceid" for code 3.
    void sendDisconnectWebSocket(const QString &deviceId, int discode);
    // Sends a push object (indented) to the current client; nothing without one.
    void sendPush(const QJsonObject &push);
    // The heartbeat's period, 2000 ms unless a test shortens it.
    void setHeartBeatInterval(int ms) { m_heartBeatInterval = ms; }
    // Listens again when the settings allow it (a project opened, a setting changed).
    void restartFromSettings() { startServerFromSettings(); }
    int heartBeatInterval() const { return m_heartBeatInterval; }

public slots:
    void onNewConnection();
    void processTextMessage(const QString &text);
    void processBinaryMessage(const QByteArray &data);
    void socketDisconnected();
    void pong(quint64 elapsedTime, const QByteArray &payload);
    void onHeartBeatCheck();

protected:
    // Session and server messages here, the pushes in the push file.
    void customEvent(QEvent *event) override;

private:
    ZWebSocketManager();
    // Listens when the setting is on and the role is 2; a server that failed to listen is
    // replaced.
    void startServerFromSettings();
    void dropCurrentClient();
    void releaseSocket(QWebSocket *socket);
    void setUpdating(bool updating);
    // The push half of customEvent; false for ids it does not handle.
    bool handlePush(QEvent *event);
    void pushProgramList(QObject *program);
    void pushLotteryState();
    void pushViewCanvas();
    void pushPrePlanMarks();
    void setPrePlanMark(ZPrePlanMediaItem **mark, QString *guid, ZPrePlanMediaItem *item);

    ZWebSocketServer *m_server = nullptr;
    // Stopped servers, kept for the connections they accepted.
    QList<ZWebSocketServer *> m_retiredServers;
    ZWebSocketClient *m_client = nullptr;
    QWebSocket *m_currentClient = nullptr;
    // The current client's preview stream in the engine; empty for none.
    QString m_previewUrl;
    QList<QWebSocket *> m_connections;
    quint16 m_port = kPort;
    int m_missedPings = 0;
    QTimer m_heartBeat;
    int m_heartBeatInterval = 2000;
    QString m_deviceId;
    IRemoteCanvasView *m_programEdit = nullptr;
    QPointer<QObject> m_programEditObject;
    // The marks with the GUIDs they had: a mark is alive while its GUID still names it.
    ZPrePlanMediaItem *m_outputing = nullptr;
    QString m_outputingGuid;
    ZPrePlanMediaItem *m_editing = nullptr;
    QString m_editingGuid;
    bool m_updating = false;
    int m_loginMode = 1;
    QSet<QWebSocket *> m_cloudClients;
    ZRemoteLogins m_logins;
};
