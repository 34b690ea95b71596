#pragma once

#include <QByteArray>
#include <atomic>

#include "drivers/devices/zdevprotocol.h"

class QTimer;

// Speaks with a video-wall splicer (device type 6): asks its status every second, switches it
// to one of its 32 stored user modes and repeats the request every 500 ms until the splicer
// reports that mode, which is then kept in the user setting "usermode" (1 to 32). Message 1008
// ("index*port") requests a mode for the device whose port name ends in that number. The timers
// and message 1008 run on the protocol's thread; parseData on the port's worker thread.
class ZV_EXPORT ZSpliceProtocol : public ZDevProtocol
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 1000;
    static constexpr int kRetryMs = 500;

    explicit ZSpliceProtocol(ZControlDev *device);
    ~ZSpliceProtocol() override;

    // The status query E9 01 01 00 00 EB 0D 0A.
    static QByteArray statusFrame();
    // The request for user mode number 1 to 32; empty for another number.
    static QByteArray modeFrame(int number);
    // The number ending a port name ("ttyUSB5" 5, "/dev/pts/12" 12); -1 without one.
    static int portNumber(const QString &portName);

    // Requests the mode of the index 0 to 31 (number index + 1) and starts the retries; an index
    // outside sends nothing. Always false: the answer comes later.
    bool setMode(int index);
    // The mode number last requested; -1 before the first request.
    int currentMode() const { return m_current.load(); }
    bool isRetrying() const;
    void parseData(const QByteArray &bytes, const QByteArray &peer) override;

signals:
    // The splicer reported the requested mode (any thread's signal, emitted on the protocol's).
    void modeConfirmed(int number);

protected:
    void customEvent(QEvent *event) override;

private:
    void sendCurrent();
    void confirm(int number);

    QTimer *m_poll;
    QTimer *m_retry;
    std::atomic<int> m_current{-1};
    // Receive state, touched by the worker thread only
    QByteArray m_frame;
    bool m_inFrame = false;
};
