#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>
#include <atomic>
#include <memory>

#include "model/media/browserparams.h"
#include "base/core/zglobal.h"

class ZBrowserDispacher;
class ZOfficeDispacher;

// The one server behind every player transfer: the library's local server under a fresh name,
// the map from transfer key to transfer, the dispatchers the items hold, office transfers opened
// one start-up phase at a time in request order, each document player on a hidden desktop of its
// own. Created by a start-up hook, deleted by an exit hook. The object lives on the main thread;
// the local server, the sockets, the transfers and the queue live on the application's worker.
class ZV_EXPORT ZOfficeServer : public QObject
{
    Q_OBJECT

public:
    ~ZOfficeServer() override;

    // The process-wide server; null before the start-up hook and after the exit hook.
    static ZOfficeServer *instance();
    // Start-up hook: creates the server once; its local server starts on the worker thread.
    static void startUp();
    // Exit hook: deletes the server when one exists, waiting at most the shut-down time-out for
    // the worker to close the desktops and the local server.
    static void shutDown();

    // The name players connect to (a UUID text with braces).
    QString serverName() const { return m_serverName; }
    // True once the local server listens; any thread.
    bool isListening() const;
    // Transfers registered under their keys; any thread.
    int transferCount() const;
    // Office transfers waiting for their turn; any thread.
    int queuedCount() const;

    // A new page dispatcher for the record, owned by the caller's thread; its transfer is made and
    // started on the worker, not queued behind office transfers.
    QSharedPointer<ZBrowserDispacher> createBrowserDispacher(const BrowserParams &params);
    // The live dispatcher cached under the key, else a new one that is then cached (weakly).
    // Caller's thread, the same one every time.
    QSharedPointer<ZOfficeDispacher> officeDispacher(int mode, const QString &path, const QString &argument,
                                                     const QString &cacheKey);
    // A new office dispatcher, never shared; its transfer waits in the office queue.
    QSharedPointer<ZOfficeDispacher> createOfficeDispacher(int mode, const QString &path, const QString &argument);

protected:
    // 1159 (the project was closed): office transfers still waiting are dropped.
    void customEvent(QEvent *event) override;

private:
    struct Worker;

    ZOfficeServer();

    QString m_serverName;
    // Shared with the worker's jobs, which may outlive a timed-out wait.
    std::shared_ptr<Worker> m_worker;
    QMap<QString, QWeakPointer<ZOfficeDispacher>> m_cache;
    static inline ZOfficeServer *s_instance = nullptr;
};
