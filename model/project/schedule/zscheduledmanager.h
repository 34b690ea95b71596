#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

#include "model/project/schedule/st_scheduledtaskrowstru.h"
#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class ZScheduledTaskThread;

// The scheduled commands of the open project. Every check runs on the main thread; a task that
// comes due posts message 1006 with its pre-plan's resource id.
class ZV_EXPORT ZScheduledManager : public QObject, public Instance<ZScheduledManager>
{
    Q_OBJECT
    friend class Instance<ZScheduledManager>;

public:
    // A task matches while its time of day is less than this many seconds from now.
    static constexpr int MatchWindowSeconds = 5;

    ~ZScheduledManager() override;

    // The "ScheduledTasks" pack of the list: one "task" per row.
    ZDataPack pack() const;
    // Replaces the list by the tasks of every child of the pack; with "autoStart" set and a task
    // read, the checks start (whatever the device role, as the ticked start box does).
    void loadPack(const ZDataPack &pack);
    QList<st_ScheduledTaskRowStru> tasks() const { return m_rows; }
    // Appends the row, then startIfEnabled.
    void addTask(const st_ScheduledTaskRowStru &row);
    // Index outside the list: nothing.
    void replaceTask(const st_ScheduledTaskRowStru &row, int index);
    void removeTask(int index);
    void removeAllTasks();
    // Starts the checks on a device of role 2 with "autoStart" set and at least one task.
    void startIfEnabled();
    bool isChecking() const;

    // True when the row is due at the given moment: its time of day within the window (across
    // midnight too) and the day it is due for within its limits.
    static bool checkTask(const st_ScheduledTaskRowStru &row, const QDateTime &now);

    // The clock of the checks; the local time unless a test sets another.
    void setClock(const std::function<QDateTime()> &clock);

    // "exectime" text: the C locale's text date form, whatever the system's locale.
    static QString execTimeText(const QDateTime &time);
    // Reads the C, the system's or the Chinese text form; invalid otherwise.
    static QDateTime execTimeFromText(const QString &text);
    // The list dialog "时间设定", run modally without parent by the runner the settings dialogs
    // install; nothing without one.
    void showTaskDialog();

public slots:
    // Start check box: 2 stores "autoStart" 1 and starts, 0 stores 0 and stops, 1 nothing.
    void onStart(int state);
    // One check of all tasks.
    void checkProjects();

protected:
    // 1159: the project closed; the checks stop and the list empties. 1605 from a pre-plan: its
    // tasks take its new name.
    void customEvent(QEvent *event) override;

private:
    ZScheduledManager();
    void renamePreplan(const QString &guid);

    QList<st_ScheduledTaskRowStru> m_rows;
    ZScheduledTaskThread *m_thread = nullptr;
    st_ScheduledTaskRowStru m_candidate;
    st_ScheduledTaskRowStru m_lastFired;
    bool m_matched = false;
    std::function<QDateTime()> m_clock;
};

// Runs the list dialog "时间设定" modally for the manager; the settings dialogs install it at
// start-up.
using ScheduledTaskDialogRunner = void (*)(ZScheduledManager *manager);
// Takes over the runner (null uninstalls).
ZV_EXPORT void installScheduledTaskDialogRunner(ScheduledTaskDialogRunner runner);
