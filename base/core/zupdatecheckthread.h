#pragma once

#include <QThread>
#include <atomic>

#include "base/core/zglobal.h"

class ZUpdateManager;

// Runs the installer download of the online update, then waits until the manager has taken the
// result (every outcome marks it done).
class ZV_EXPORT ZUpdateCheckThread : public QThread
{
    Q_OBJECT

public:
    explicit ZUpdateCheckThread(ZUpdateManager *manager, QObject *parent = nullptr);

    // Cleared before the thread starts, so that a cancel right after the start is not lost
    void clearDone() { m_done = false; }
    void setDone() { m_done = true; }
    bool isDone() const { return m_done; }

protected:
    void run() override;

private:
    ZUpdateManager *m_manager;
    std::atomic<bool> m_done{true};
};
