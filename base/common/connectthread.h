#pragma once

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <atomic>

#include "base/core/zglobal.h"

// Keeps the list of NDI sources visible on the network up to date, on a thread of its own.
class ZV_EXPORT ConnectThread : public QThread
{
    Q_OBJECT

public:
    explicit ConnectThread(QObject *parent = nullptr);
    ~ConnectThread() override;

    // Makes the NDI finder and receiver when missing and starts the thread; false when NDI is not
    // usable. Calling it on a running object keeps the same finder and thread.
    bool start();
    // One entry per source in the finder's order: [URL address, NDI name].
    QVector<QStringList> sources();

signals:
    // Emitted on the finder thread after each refresh that leaves the list non-empty.
    void ConnectReady();

protected:
    void run() override;

private:
    void *finder = nullptr;
    void *receiver = nullptr;
    std::atomic<bool> stopRequested{false};
    QMutex mutex;
    QVector<QStringList> sourceList;
    bool ndiInitialized = false;
};
