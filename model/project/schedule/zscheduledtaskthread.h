#pragma once

#include <QThread>
#include <atomic>

#include "base/core/zglobal.h"

// Wakes every five seconds while running and signals checkProjects.
class ZV_EXPORT ZScheduledTaskThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int PeriodMs = 5000;

    ZScheduledTaskThread();
    ~ZScheduledTaskThread() override;

    // Sets the running flag and starts the loop; nothing when already running. Main thread.
    void startChecking();
    // Clears the flag; the loop ends after its current sleep. Main thread.
    void stopChecking();
    bool isChecking() const { return m_running.load(); }

signals:
    void checkProjects();

protected:
    void run() override;

private:
    std::atomic<bool> m_running{false};
    // Set by the destructor only: ends the sleep at once.
    std::atomic<bool> m_quit{false};
};
