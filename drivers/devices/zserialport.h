#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSerialPort>
#include <QString>
#include <QThread>
#include <atomic>

#include "base/core/zglobal.h"

class QTimer;

// One serial port driven by a thread of its own: opens the port by name (8N1, no flow control),
// writes the queued messages, waits for incoming bytes and hands every chunk to its owner,
// notices port errors and, when asked, a silent line, and reopens the port after an error. The
// object itself (its reconnect timer and error handler) belongs to the thread that made it.
class ZV_EXPORT ZSerialPort : public QThread
{
    Q_OBJECT

public:
    // 0 request pending, 1 closed, 2 communication error, 3 open, 4 opening failed.
    enum E_SerialPortState { Pending = 0, Closed = 1, CommError = 2, Opened = 3, OpenFailed = 4 };
    Q_ENUM(E_SerialPortState)

    static constexpr int kReadWaitMs = 300;     // longest wait for incoming bytes per pass
    static constexpr int kWriteWaitMs = 10;     // longest wait for one message to leave
    static constexpr int kWriteCheckMs = 5;     // a queued message waits at most this long for a read wait
    static constexpr int kSilentWaits = 30;     // silent waits that make a communication error
    static constexpr int kReconnectMs = 2000;   // retry period after an error
    static constexpr int kMaxQueued = 1024;     // messages waiting to be written
    static constexpr int kRequestWaitMs = 5000; // longest wait of open, close and a reconnect

    explicit ZSerialPort(QObject *parent = nullptr);
    // Stops the worker after its current pass and waits for it.
    ~ZSerialPort() override;

    // Opens the named port ("/dev/ttyUSB0", "ttyS1"); true when it is open. Waits for the worker's
    // answer at most kRequestWaitMs (one read wait, usually).
    bool open(const QString &portName);
    // Writes what is queued, then closes; true when closed.
    bool close();
    // Queues the bytes when the port is open: answers length, else 0 (also when the queue is full).
    qint64 write(const char *data, qint64 length);
    // Applied before the next write.
    void setBaudRate(int baud) { m_baudRate = baud; }
    int baudRate() const { return m_baudRate; }
    // With the check on, a line silent for kSilentWaits waits is a communication error.
    void setHeartbeatCheck(bool on) { m_heartbeat = on; }
    bool heartbeatCheck() const { return m_heartbeat; }
    bool isAlive() const { return m_alive; }
    E_SerialPortState state() const { return E_SerialPortState(m_state.load()); }
    QString portName() const;
    // Test hook: a shorter read wait, so a silent line is noticed sooner.
    void setReadWaitMs(int ms) { m_readWaitMs = qBound(1, ms, kReadWaitMs); }

public slots:
    // The port's error report (queued from the worker): read, write and resource errors are
    // communication errors with their log text; others are ignored.
    void onPortError(QSerialPort::SerialPortError error);

signals:
    // Every non-empty chunk read, on the worker thread.
    void response(QByteArray byteArray);
    void stateChanged(ZSerialPort::E_SerialPortState st, QString error);
    void heartbeatChanged(bool alive);

protected:
    void run() override;

private:
    void setState(E_SerialPortState state);
    void announce(E_SerialPortState state, const QString &error = QString());
    bool waitWhilePending();
    // Starts the worker unless it runs; one that is leaving is waited for first
    void startWorker(bool leaving);
    // The worker ends with this state unless another port (or none) was asked for meanwhile
    bool leaveWith(E_SerialPortState state, const QString &name);
    void onOwnStateChanged(E_SerialPortState state);
    void onReconnect();
    void silentWait();

    std::atomic<bool> m_stop{false};
    // The worker has left its loop (or is about to): a request starts it again
    std::atomic<bool> m_leaving{false};
    std::atomic<int> m_state{Closed};
    std::atomic<bool> m_alive{true};
    std::atomic<bool> m_heartbeat{false};
    std::atomic<int> m_baudRate{115200};
    std::atomic<int> m_readWaitMs{kReadWaitMs};
    mutable QMutex m_stateMutex;
    QMutex m_queueMutex;
    QString m_portName;
    QList<QByteArray> m_queue;
    QTimer *m_reconnectTimer;
    int m_missedReads = 0; // worker thread only
};

Q_DECLARE_METATYPE(ZSerialPort::E_SerialPortState)
