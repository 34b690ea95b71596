#pragma once

#include <QObject>
#include <QSharedPointer>
#include <functional>

#include "base/core/zglobal.h"

struct ZThreadPoolState;

// Runs queued functions on the process-wide QThreadPool with at most `maximum` of this pool's
// workers running at once. Each worker runs queued tasks, oldest first, until the queue is empty.
class ZV_EXPORT ZThreadPool : public QObject
{
    Q_OBJECT

public:
    explicit ZThreadPool(int maximum, QObject *parent = nullptr);
    // Drops the queued tasks. Running workers finish their current task safely on their own.
    ~ZThreadPool() override;

    void addTask(const std::function<void()> &task);
    // Drops every queued task that has not started; running tasks go on.
    void clear();
    // Returns when no worker of this pool runs.
    void waitForDone();

    int maximum() const;
    int runningCount() const;
    int queuedCount() const;

private:
    QSharedPointer<ZThreadPoolState> m_state;
};
