#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "zglobal.h"


// The office conversion server: a local listener under a fresh name on the application's worker
// thread, created by a start-up hook and deleted by an exit hook. Main thread, except the
// listener, which lives on the worker.
class ZV_EXPORT ZOfficeServer : public QObject
{
    Q_OBJECT

public:
    ~ZOfficeServer() override;

    // The process-wide server; null before the start-up hook and after the exit hook.
    static ZOfficeServer *instance();
    // Start-up hook: creates the server once; its listener starts on the worker thread.
    static void startUp();
    // Exit hook: deletes the server when one exists.
    static void shutDown();

    QString serverName() const { return m_serverName; }
    // True once the worker's listener listens; any thread.
    bool isListening() const;
    // Connections accepted so far; any thread.
    int connectionCount() const;

protected:
    // 1159 (the project is closing).
    void customEvent(QEvent *event) override;

private:
    struct Listener;

    ZOfficeServer();

    QString m_serverName;
    // Shared with the worker's jobs, which may outlive a timed-out wait.
    std::shared_ptr<Listener> m_listener;
    static inline ZOfficeServer *s_instance = nullptr;
};
