#pragma once

#include <QObject>
#include <QString>

#include "model/media/browserparams.h"
#include "kinds/bridge/zplayerprotocol.h"

class PageHost;
class QImage;
class QLocalSocket;
class QTimer;

// PageHost's end of the player protocol: connects back to the library, sends its key, waits for
// its settings record (PageRecord), then builds the page window, turns the library's messages into window operations and reports results, loads and
// finished settings. Ends the program on Quit, a lost connection or 30 s (the heartbeat limit)
// without a heartbeat.
// Main thread.
class ZBrowserControl : public QObject
{
public:
    static constexpr int ConnectWaitMs = 2000;
    static constexpr int HeartbeatLimitMs = 30000;

    // Not connected within the wait: the program ends with exit code 0. The heartbeat limit is
    // HeartbeatLimitMs unless a test shortens it.
    ZBrowserControl(const QString &serverName, const QString &key, int heartbeatLimitMs = HeartbeatLimitMs,
                    QObject *parent = nullptr);
    // Deletes the window.
    ~ZBrowserControl() override;

    void sendMessage(int type, const QString &text);
    void sendMessage(int type, const BrowserParams &params);
    void sendMessage(int type, const QString &title, const QImage &image, const QString &url);

    PageHost *window() const { return m_window; }
    bool connected() const { return m_window != nullptr; }

private:
    void readMessages();
    // Builds the window from the record and reports its Result; false for a bad record.
    bool begin(const QByteArray &block);
    void handle(const QByteArray &block);
    void restartHeartbeat();
    void settingsDone();
    void write(const QByteArray &frame);

    QLocalSocket *m_socket;
    QTimer *m_heartbeat = nullptr;
    PageHost *m_window = nullptr;
    ZFrameReader m_reader{ZFrameReader::PlayerLimit};
    bool m_wasMuted = false;
    int m_heartbeatLimitMs;
};
