#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zreceiver.h"
#include "base/core/zstatemachine.h"

class QLocalSocket;
class QTimer;

// The library's end of one transfer: one run of a player program. It starts the player, waits
// for its identified connection (start time-out), for its first Result (work time-out), beats
// its heart while connected, cuts its frames and reports the outcome of the start-up phase once
// through transDone. Whatever ends it sends Quit to a connected player and deletes it. Everything
// runs on the office server's worker thread; other threads reach it through dispatcher actions.
class ZV_EXPORT ZCrossProcessTransfer : public Receiver, public StateMachine
{
    Q_OBJECT

public:
    explicit ZCrossProcessTransfer(QObject *parent = nullptr);
    ~ZCrossProcessTransfer() override;

    // Starts the player with the arguments; a second start is ignored.
    void start(const QStringList &arguments);
    // The connection that sent this transfer's key, with the bytes that followed the key. The
    // transfer owns the socket from now on.
    void attach(QLocalSocket *socket, const QByteArray &early = QByteArray());
    // Ends the transfer with result 1 and the reason (kept only while the start-up phase is open).
    void fail(const QString &reason);
    // Writes a frame of the type alone when a player is connected; else nothing.
    void sendMessage(int type);
    // Writes a whole frame when a player is connected; else nothing.
    void sendFrame(const QByteArray &frame);
    bool isConnected() const;
    // Whether the transfer has ended (it is deleted when its thread's loop next runs).
    bool hasEnded() const { return m_ended; }

    // The player's process id once started (0: none or unknown).
    qint64 processId() const { return m_processId; }
    int resultCode() const { return m_resultCode; }
    QString resultText() const { return m_resultText; }

signals:
    // The start-up phase's outcome: 0 with the player's text, or 1 with the reason. Once.
    void transDone(int result, QString reason);

protected:
    // Starts the player program with the arguments.
    virtual void startProcess(const QStringList &arguments) = 0;
    // The player has connected and named itself: what it needs first.
    virtual void onConnected() {}
    // A frame of a type other than 0, 1 and 2; the stream stands after the type.
    virtual void onMessage(int type, QDataStream &stream)
    {
        Q_UNUSED(type)
        Q_UNUSED(stream)
    }
    void setProcessId(qint64 pid) { m_processId = pid; }

private:
    void readFrames();
    void handleBlock(const QByteArray &block);
    void buildStates();

    QPointer<QLocalSocket> m_socket;
    ZFrameReader m_reader;
    int m_resultCode = 1;
    QString m_resultText;
    qint64 m_processId = 0;
    bool m_ended = false;
    // The start-up phase's outcome is out; later Results change nothing.
    bool m_reported = false;
};
