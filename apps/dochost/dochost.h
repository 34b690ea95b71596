#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

class QLocalSocket;
class QTimer;
class ZOfficeConverterBase;

// DocHost's end of the player protocol: a thread that connects to the library's local server,
// sends the transfer key, watches the heartbeats, cuts the frames and hands every command to the
// converter on the main thread, and carries the converter's reports back. The object itself, the
// converter and everything it makes belong to the main thread; the socket, the watchdog and the
// frame timer to the client thread. One live instance.
class DocHost : public QThread
{
    Q_OBJECT

public:
    // Starts the client thread and returns once it has made its socket. Main thread.
    DocHost(const QString &serverName, const QString &transferKey, QObject *parent = nullptr);
    // The closing sequence: the converter quits and goes, the client thread ends the office
    // process, sends Quit and ends. Main thread, after the application's loop has ended.
    ~DocHost() override;

    // The live instance, or null.
    static DocHost *instance();

    // Sends a status frame (int32 code, text) from the client thread; any thread. True for 0.
    bool sendStatus(int code, const QString &text);
    // Runs the action on the client thread: at once there, queued otherwise; dropped once the
    // socket is gone. Any thread.
    void invokeOnClientThread(std::function<void()> action);
    // The office process the converter drives (its process id), ended when DocHost ends. Any thread.
    void setOfficeWindow(qint64 window) { m_officeWindow.store(window); }
    qint64 officeWindow() const { return m_officeWindow.load(); }
    // The action run on the main thread at each tick of the frame timer (between Start and Stop).
    void setFrameAction(std::function<void()> action);
    // The current converter; main thread.
    ZOfficeConverterBase *converter() const { return m_converter; }

protected:
    void run() override;

private:
    void onReadyRead();
    void onDisconnected();
    void startHeartbeatWatch();
    // Ends the client's loop 2000 ms from now and the application's loop at once.
    void endSoon();
    void handle(const QByteArray &block);
    // Main thread: the converter of an Open, and the first Open only.
    void open(int mode, const QString &path, const QString &argument);
    // Main thread: a command for the converter; nothing before Open.
    void toConverter(int type, const QVariant &argument);
    void queueOnMain(std::function<void()> action);
    void writeFrame(const QByteArray &block);

    const QString m_serverName;
    const QString m_transferKey;
    QMutex m_lock;
    QWaitCondition m_changed;
    // Guarded by m_lock.
    QLocalSocket *m_socket = nullptr;
    bool m_socketMade = false;
    bool m_released = false;
    bool m_flushed = false;
    QTimer *m_watchdog = nullptr;
    QTimer *m_frameTimer = nullptr;
    QByteArray m_buffer;
    ZOfficeConverterBase *m_converter = nullptr;
    bool m_opened = false;
    std::atomic<qint64> m_officeWindow{0};
    QMutex m_frameLock;
    std::function<void()> m_frameAction;
    std::atomic<bool> m_framePending{false};
    int m_watchdogMs = 30000;
    static inline std::atomic<DocHost *> s_instance{nullptr};
};
