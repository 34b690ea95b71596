#include "app/approot/zorvaneapplication.h"
#include "app/approot/zmodules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

#include "drivers/devices/omnimanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zentrypoints.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zlanguagemanager.h"
#include "base/core/zlogmsgmanage.h"
#include "model/stage/zmonitormanager.h"
#include "platform/zorvaneres/zorvaneres.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zproject.h"
#include "surfaces/mainwindow/zprojectarguments.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zreleaselist.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "base/core/zservicehooks.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/core/zsingletonregistry.h"
#include "base/core/zstartuphooks.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zterminationsignal.h"
#include "base/core/zupdatemanager.h"
#include "base/common/zthreadhelper.h"
#include "model/media/zthumbnailmanager.h"
#include "model/media/zthumbnailgetter.h"
#include "base/core/zupdatemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zutility.h"
#include "app/approot/zvideoplayerloader.h"
#include "base/core/zmessageids.h"

namespace zorvaneapplication {

const char kVersionText[] = "5.12.7";
const int kProbeTimeoutMs = 500;
// The multi-host network's messages, 2514 to 2520: dropped while the network is not made
bool isNetworkMessage(int type)
{
    return type >= ZMsg::NetworkConnectionsChanged && type <= ZMsg::PeerCommand;
}

QString versionDigits()
{
    return QString::fromLatin1(kVersionText).remove(QLatin1Char('.'));
}

QString socketFolder()
{
    // Per user: $XDG_RUNTIME_DIR, or Qt's private fallback when it is not set
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool isDisplayVariant()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

bool probe(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kProbeTimeoutMs))
        return false;
    socket.close();
    return true;
}

ZorvaneApplication *&application()
{
    static ZorvaneApplication *app = nullptr;
    return app;
}

} // namespace zorvaneapplication

QString ZorvaneApplication::mainServerName()
{
    return zorvaneapplication::socketFolder() + QStringLiteral("/Zorvane Vox")
           + zorvaneapplication::versionDigits() + QStringLiteral("webengine");
}

QString ZorvaneApplication::displayServerName()
{
    return zorvaneapplication::socketFolder() + QStringLiteral("/Zorvane_Display")
           + zorvaneapplication::versionDigits() + QStringLiteral("webengine");
}

QString ZorvaneApplication::instanceLockPath()
{
    return mainServerName() + QStringLiteral(".lock");
}

QString ZorvaneApplication::encodeCommandLine(const QStringList &arguments)
{
    QStringList encoded;
    for (QString argument : arguments)
        encoded << argument.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('*'), QLatin1String("%2A"));
    return encoded.join(QLatin1Char('*'));
}

QStringList ZorvaneApplication::decodeCommandLine(const QString &text)
{
    QStringList arguments;
    for (const QString &piece : text.split(QLatin1Char('*')))
        arguments << QUrl::fromPercentEncoding(piece.toUtf8());
    return arguments;
}

QString ZorvaneApplication::instanceTitle()
{
    QString title = QStringLiteral("Zorvane Vox");
    const QString exeName = ZConfiger::instance()->getConfigString(QStringLiteral("ExeName"));
    if (exeName == QLatin1String("Display"))
        title += QStringLiteral("_Display");
    else if (exeName == QLatin1String("Study"))
        title += QStringLiteral("_Study");
    return title;
}

QStringList ZorvaneApplication::handOverArguments(const QStringList &arguments, QString *unresolvedProject)
{
    QStringList result = arguments;
    if (result.size() >= 2 && hasProjectSuffix(result.at(1))) {
        // The running instance has another working folder: hand over the absolute path
        const QFileInfo file(result.at(1));
        if (file.exists()) {
            result[1] = QDir::cleanPath(file.absoluteFilePath());
        } else {
            if (unresolvedProject)
                *unresolvedProject = result.at(1);
            result[1].clear();
        }
    }
    return result;
}

ZorvaneApplication::ZorvaneApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Every reader of the application's version (the network's host record among them) sees the release's
    setApplicationVersion(ZUpdateManager::applicationVersion());
    ZFileIniManager::setValue(QStringLiteral("ZCommandLine"),
                              encodeCommandLine(handOverArguments(arguments(), &m_unresolvedProject)));

    if (!checkSingleInstance())
        return;

    installServiceHooks();
    // SIGTERM closes as the operator's close does; an unsaved project is kept by its automatic
    // backup, which the next open offers back. Before the engine, which would take the signal
    ZTerminationSignal::install([] {
        ZProjectManager *projects = ZProjectManager::instance();
        ZProject *project = projects->currentProject();
        // Thumbnails nobody will see would take the cores the backup and the close need (an open
        // project's items made the manager; none is made here)
        if (project && project->state() == ZProject::Open)
            ZThumbnailManager::instance()->cancelJobs();
        if (project && project->state() == ZProject::Open && projects->hasUnsavedChanges()) {
            reportCloseProgress();
            project->keepBackupAtClose();
            project->backupIfChanged();
        }
        reportCloseProgress();
    });

    Q_INIT_RESOURCE(zbranding);
    ZorvaneRes::init();
    setStyleSheet(loadApplicationStyleSheet());

    createManagers();

    ZLanguageManager *language = ZLanguageManager::instance();
    language->setLanguage(ZConfiger::instance()->getConfigString(QStringLiteral("Language")));
    language->installTranslators(this);

    ZThreadHelper::instance()->startAndWait();

    runStartupHooks();
    m_startedUp = true;

    if (ZLogMsgManage *log = ZLogMsgManage::instance())
        log->info(1, QCoreApplication::translate("ZorvaneApplication", "程序启动"));
}

ZorvaneApplication::~ZorvaneApplication()
{
    // A second instance never started: its exit steps have nothing to undo
    if (m_startedUp) {
        runExitHooks();
        stopInvokersForShutdown();
        // The main window, and whatever was made after it, go while the display connection that
        // their native windows live on is still open: the release list from its end down to the
        // window's deleter (the rest runs at ReleaseZorvane)
        runReleaseCallbacksThrough(ZorvaneWindow::singletonTypeName().toStdString());
        // The managers the hooks reach go with the release list
        ZServiceHooks::reset();
    }
}

void ZorvaneApplication::installServiceHooks()
{
    ZServiceHooks::showTip = [](ZServiceHooks::TipKind kind, const QString &title, const QString &text) -> int {
        const int refused = kind == ZServiceHooks::QuestionTip ? ZServiceHooks::No : ZServiceHooks::Ok;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return refused;
        if (QThread::currentThread() != app->thread()) {
            // No modal box off the main thread: shown there, answered here as declined
            QMetaObject::invokeMethod(app, [kind, title, text] { ZServiceHooks::tip(kind, title, text); },
                                      Qt::QueuedConnection);
            return refused;
        }
        QWidget *parent = QApplication::activeWindow();
        switch (kind) {
        case ZServiceHooks::QuestionTip:
            return ZTipDlg::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        case ZServiceHooks::WarningTip:
            return ZTipDlg::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
        case ZServiceHooks::InformationTip:
            break;
        }
        return ZTipDlg::information(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    };
    ZServiceHooks::saveProject = [] {
        ZProjectManager *projects = ZProjectManager::instance();
        // Nothing open or nothing changed: nothing to lose
        return projects->projectState() == ZProjectManager::NoProject || projects->saveProject()
               || !projects->hasUnsavedChanges();
    };
    ZServiceHooks::closeProject = [] { ZProjectManager::instance()->closeProject(false); };
}

void ZorvaneApplication::createManagers()
{
    ZSDNetwork::instance();
    ZSwitchDetector::instance();
    ZProjectRecorder::instance();
    ZUpdateManager::instance();
    ZScheduledManager::instance();
    ZShortCutManager::instance();
    ZThumbnailGetter::instance();
    ZProjectManager::instance();
    ZProgramManager::instance();
    OmniManager::instance();
    ZMonitorManager::instance();
    ZDeforMergeManager::instance();
    ZVideoPlayerLoader::instance();
    ZSDNetwork::instance()->startNetwork();
}

bool ZorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    const int type = int(event->type());
    if (zorvaneapplication::isNetworkMessage(type) && !ZSDNetwork::instance()->isValid())
        return true;
    if (type >= QEvent::MouseButtonPress && type <= QEvent::KeyRelease
        && !ZSingletonRegistry::isReleased(ZProjectManager::singletonTypeName())) {
        ZProjectManager *projects = ZProjectManager::instance();
        if (projects && projects->isProjectBusy())
            return true;
    }
    return QApplication::notify(receiver, event);
}

bool ZorvaneApplication::checkSingleInstance()
{
    // Held from the probe until this process listens: a start beside it waits, then finds it
    const QByteArray lockPath = QFile::encodeName(instanceLockPath());
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        qWarning("Could not open the instance lock %s", lockPath.constData());
    else
        while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    const bool first = checkAndListen();
    if (lock >= 0)
        ::close(lock);
    return first;
}

bool ZorvaneApplication::checkAndListen()
{
    const bool display = zorvaneapplication::isDisplayVariant();
    const bool running = (display && zorvaneapplication::probe(displayServerName()))
                         || zorvaneapplication::probe(mainServerName());
    if (running) {
        if (!m_unresolvedProject.isEmpty()) {
            qWarning("Project file %s not found; not handed over to the running instance",
                     qPrintable(m_unresolvedProject));
            ZTipDlg::information(nullptr, instanceTitle(),
                                 tr("工程文件不存在，未交给正在运行的程序：%1").arg(m_unresolvedProject),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        }
        return false;
    }
    if (display)
        displayServer = listenOn(displayServerName(), "Could not create display socket %s.");
    mainServer = listenOn(mainServerName(), "Could not create local socket %s.");
    return true;
}

QLocalServer *ZorvaneApplication::listenOn(const QString &name, const char *failureText)
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &ZorvaneApplication::newLocalSocketConnection);
    // Nobody answered the probe: a socket file left at the name is stale
    QLocalServer::removeServer(name);
    bool listening = server->listen(name);
    if (!listening && server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        listening = server->listen(name);
    }
    if (!listening)
        qWarning(failureText, name.toLocal8Bit().constData());
    return server;
}

void ZorvaneApplication::closeServers()
{
    if (mainServer)
        mainServer->close();
    if (displayServer)
        displayServer->close();
}

void ZorvaneApplication::newLocalSocketConnection()
{
    // The connection is only a doorbell; the command line travels through ZCommandLine
    if (auto *server = qobject_cast<QLocalServer *>(sender())) {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            socket->close();
            socket->deleteLater();
        }
    }
    ZorvaneWindow *window = ZorvaneWindow::instance();
    if (!window)
        return;
    if (!window->isVisible()) {
        ZTipDlg::information(nullptr, instanceTitle(), tr("程序实例正在运行!"), QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    window->raise();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->activateWindow();
    const QString commandLine = ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).toString();
    openProjectFromArguments(decodeCommandLine(commandLine));
}

QApplication *CreateZorApp(quint32 key, int &argc, char **argv)
{
    wireModules();
    static std::once_flag once;
    ZorvaneApplication *&app = zorvaneapplication::application();
    std::call_once(once, [&]() { app = new ZorvaneApplication(argc, argv); });
    if (!app)
        return nullptr; // refused once before; the launcher is expected to end
    if (!app->holdsMainServer()) {
        delete app;
        app = nullptr;
        return nullptr;
    }
    if (key == kZorvaneStartupKey)
        return app;
    QMessageBox::information(nullptr, ZorvaneApplication::instanceTitle(),
                             QCoreApplication::translate("ZorvaneApplication", "库版本不匹配，无法启动程序!"),
                             QMessageBox::Ok, QMessageBox::NoButton);
    delete app;
    app = nullptr;
    return nullptr;
}
