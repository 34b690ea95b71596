#pragma once

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QFile;
class QTcpSocket;
class QTimer;
class ZConnection;

// Copies files and folders to the peer of one connection and receives the peer's. Control goes
// as requests on the command channel (-2 transfer, -5 file, -6 file received, -3 finished, -4
// abort); the bytes of each file go raw on the transfer socket, delimited by the announced size.
// A machine of two regions drives it: one per file (request, send with pause, receive), one per
// transfer (idle, request, in transfer). The bytes of each file are pumped on the channel's own
// thread, to which the socket moves while the file flows; the sender writes steps of at most
// 2 MiB as the socket drains, the receiver gathers into a 4 MiB buffer and writes blocks of at
// least 2 MiB. A received file is written under its cache path with a temporary suffix and
// renamed when whole. Progress and results are messages 2522 to 2526. The object and its machine
// live on the network client's thread; every operation below is called there.
class ZV_EXPORT ZTransferChannel : public QThread, public StateMachine
{
    Q_OBJECT

public:
    static constexpr qint64 StepBytes = 0x200000;
    static constexpr qint64 BufferBytes = 0x400000;
    static const QString TemporarySuffix;
    // Result codes: 0 done (or aborted, then not complete), 1 no disk space, 2 a file failed to
    // open, be written or renamed, 3 no answer or nothing to send.
    enum Code { Done = 0, NoSpace = 1, OpenFailed = 2, NoAnswer = 3 };

    // Owned by the connection (its Qt parent); the socket is the connection's transfer socket.
    ZTransferChannel(ZConnection *connection, QTcpSocket *socket);
    // Aborts what runs (threads stop, partial received files go) without telling the peer.
    ~ZTransferChannel() override;

    // Sender: queues one transfer of a file or folder.
    void sendFile(const QString &path);
    // Sender: message 2522, then one transfer per path, one after the other.
    void sendFiles(const QStringList &paths);
    // Sender: holds the bytes of the current file (what the socket buffered still goes) and goes
    // on with them; nothing on the receiving side.
    void pause();
    void resume();
    // Ends the current transfer (the peer is told with -4); abortAll also drops what is queued.
    void abortAll();
    void abortCurrent();

    // The peer's requests (handlers -2 ... -6); each returns the reply.
    QVariant acceptTransfer(const QString &name, const QByteArray &entry, const QStringList &files);
    QVariant acceptFile(const QString &name, quint64 size);
    QVariant peerFileDone();
    QVariant peerFinished(int code);
    QVariant peerAborted();

    // A transfer is under way or queued.
    bool isBusy() const { return !m_idle || !pendingEvents.isEmpty(); }
    // The current file's bytes are held by a pause.
    bool isPaused() const { return m_paused; }
    // Free bytes of the volume holding a path; replaceable for tests (negative: unknown).
    static void setFreeSpaceProbe(std::function<qint64(const QString &)> probe);

protected:
    // The file pump's event loop; the socket returns to the channel's own thread after it.
    void run() override;

private:
    using StatePtr = QSharedPointer<State>;
    using EventPtr = QSharedPointer<Event>;

    StatePtr rootState();
    StatePtr initState();
    StatePtr tranState(bool sending);
    StatePtr requestTransFileState();
    StatePtr sendFileState();
    StatePtr receiveFileState();
    StatePtr startSendState();
    StatePtr pauseSendState();
    StatePtr normalState();
    StatePtr requestState();
    StatePtr sendState();
    StatePtr receiveState();

    void post(Event *event);
    void requestTransfer(const QString &path);
    void prepareFile(const QString &name);
    void endTransfer(State *state);
    void reportResult(int code);
    void tick();
    // Starts the pump thread with the socket and runs work on it; stopThread ends it.
    void startThread(std::function<void()> work);
    void stopThread();
    void sendStep();
    void readStep();
    void closeReceivedFile();
    void request(int id, const QVariantList &arguments, std::function<void(int code)> done);
    QString peerText() const;

    ZConnection *connection = nullptr;
    QTcpSocket *transferSocket = nullptr;
    std::atomic<QObject *> threadContext{nullptr};
    QTimer *progressTimer = nullptr;
    quint64 lastRemaining = 0;
    std::atomic<quint64> remaining{0};
    quint64 total = 0;
    QString topPath;
    QString filePath;
    quint64 fileSize = 0;
    std::atomic<quint64> fileRemaining{0};
    QFile *file = nullptr;
    QDir folderRoot;
    bool isFolder = false;

    QThread *m_home = nullptr;
    QByteArray m_buffer;
    qint64 m_filled = 0;
    std::atomic<bool> m_ioFailed{false};
    bool m_fileFailed = false;
    bool m_restarting = false;
    // Entries of the root so far; answers to requests of an earlier run are dropped.
    int m_restarts = 0;
    bool m_idle = true;
    bool m_receiving = false;
    bool m_paused = false;
    std::atomic<int> m_runsFinished{0};
    int m_runsStarted = 0;
};
