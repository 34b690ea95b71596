#pragma once

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include "zglobal.h"

class QFile;
class QTcpSocket;
class ZConnection;

// Copies files and folders to the peer of one connection and receives the peer's. Control goes
// as requests on the command channel (-2 transfer, -5 file, -6 file received, -3 finished, -4
// abort); the bytes of each file go raw on the transfer socket, delimited by the announced size,
// written as the socket drains in steps of at most 2 MiB. A received file is written under its
// cache path with a temporary suffix and renamed when whole. Progress and results are messages
// 2522 to 2526. Lives on the network client's thread.
class ZV_EXPORT ZTransferChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 StepBytes = 0x200000;
    static const QString TemporarySuffix;
    // Result codes: 0 done (or aborted, then not complete), 1 no disk space, 2 a file failed to
    // open, be written or renamed, 3 no answer or nothing to send.
    enum Code { Done = 0, NoSpace = 1, OpenFailed = 2, NoAnswer = 3 };

    ZTransferChannel(ZConnection *connection, QTcpSocket *socket);
    ~ZTransferChannel() override;

    // Sender: message 2522, then one transfer after the other.
    void sendFiles(const QStringList &paths);
    // Drops what is queued and aborts the current transfer (the peer is told).
    void abortAll();
    void abortCurrent();

    // The peer's requests (handlers -2 ... -6); each returns the reply.
    QVariant acceptTransfer(const QString &name, const QByteArray &entry, const QStringList &files);
    QVariant acceptFile(const QString &name, quint64 size);
    QVariant peerFileDone();
    QVariant peerFinished(int code);
    QVariant peerAborted();

    bool isBusy() const { return m_state != Idle; }
    // Free bytes of the volume holding a path; replaceable for tests (negative: unknown).
    static void setFreeSpaceProbe(std::function<qint64(const QString &)> probe);

private:
    enum State { Idle, Requesting, Sending, Receiving };

    void startNext();
    void sendNextFile();
    void pump();
    void onReadyRead();
    void finishTransfer(int code, bool tellPeer);
    void closeFile(bool keep);
    void tick();
    void request(int id, const QVariantList &arguments, std::function<void(int code)> done);
    QString peerText() const;

    ZConnection *m_connection = nullptr;
    QTcpSocket *m_socket = nullptr;
    QTimer m_progress;
    State m_state = Idle;
    QStringList m_queue;
    QStringList m_files;
    quint64 m_total = 0;
    quint64 m_remaining = 0;
    quint64 m_lastRemaining = 0;
    QString m_topPath;
    QString m_filePath;
    quint64 m_fileRemaining = 0;
    QFile *m_file = nullptr;
    QDir m_folderRoot;
    bool m_isFolder = false;
    bool m_waitingFileDone = false;
};
