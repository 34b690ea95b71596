#pragma once

#include <QApplication>
#include <QStringList>

#include "base/core/zglobal.h"
#include "surfaces/mainwindow/zprojectarguments.h"

class QLocalServer;

// The one application object of the process: its construction is the library's start-up
// sequence, its destruction the first step of the shutdown.
class ZV_EXPORT ZorvaneApplication : public QApplication
{
    Q_OBJECT

public:
    ZorvaneApplication(int &argc, char **argv);
    ~ZorvaneApplication() override;

    // Drops mouse and key input while a project opens or closes, and network messages while
    // there is no network client.
    bool notify(QObject *receiver, QEvent *event) override;

    // The long-lived managers, in their fixed order.
    static void createManagers();
    // Routes the services' tips, questions, messages and project steps to the tip dialogs, the
    // message engine and the project manager. Main thread, at start-up.
    static void installServiceHooks();

    // True when this process is the first instance (and now listens). The check and the listen
    // run under an exclusive lock on instanceLockPath, so of two starts at once one only wins.
    bool checkSingleInstance();
    // Stops listening; the main window calls it at its first close.
    Q_INVOKABLE void closeServers();
    // Whether this process took the main local server (it is the first instance).
    bool holdsMainServer() const { return mainServer != nullptr; }
    bool startedUp() const { return m_startedUp; }

    // Full paths of the per-user local sockets.
    static QString mainServerName();
    static QString displayServerName();
    // The per-user lock file held around the single-instance check.
    static QString instanceLockPath();
    // ZCommandLine's text: the arguments joined by '*', each with '%' and '*' written as "%25" and
    // "%2A", so that any argument comes back intact; decodeCommandLine reverses it.
    static QString encodeCommandLine(const QStringList &arguments);
    static QStringList decodeCommandLine(const QString &text);
    // "Zorvane Vox", with "_Display" or "_Study" for those variants.
    static QString instanceTitle();
    // The arguments as stored in ZCommandLine: a project file is handed over by its absolute
    // path; one that does not exist is left out (and reported through unresolvedProject).
    static QStringList handOverArguments(const QStringList &arguments, QString *unresolvedProject = nullptr);

public slots:
    void newLocalSocketConnection();

private:
    QLocalServer *listenOn(const QString &name, const char *failureText);
    // The probe of a running instance and, when there is none, the listen.
    bool checkAndListen();

    QLocalServer *mainServer = nullptr;
    QLocalServer *displayServer = nullptr;
    QString m_unresolvedProject;
    bool m_startedUp = false;
};

