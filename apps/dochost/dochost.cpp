#include "dochost.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QSize>
#include <QTimer>
#include <QVariant>
#include <unistd.h>

#include "zdochostlog.h"
#include "zofficeconverterbase.h"
#include "zwindowhelper.h"

namespace dochost {
constexpr int ConnectMs = 2000;
constexpr int EndClientMs = 2000;
constexpr int BackstopMs = 5000;
constexpr int FrameTickMs = 10;
// Bytes a frame may take before its terminator.
constexpr int FrameLimit = 16 << 20;

QString socketPath(const QString &serverName)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(serverName);
}

void quitApplication()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}
} // namespace dochost

DocHost::DocHost(const QString &serverName, const QString &transferKey, QObject *parent)
    : QThread(parent), m_serverName(serverName), m_transferKey(transferKey)
{
    // The heartbeat watchdog's time, shortened by tests only.
    const int watchdog = qEnvironmentVariableIntValue("ZV_DOCHOST_WATCHDOG_MS");
    if (watchdog > 0)
        m_watchdogMs = watchdog;
    s_instance.store(this);
    start();
    QMutexLocker locker(&m_lock);
    while (!m_socketMade)
        m_changed.wait(&m_lock);
}

DocHost *DocHost::instance()
{
    return s_instance.load();
}

void DocHost::run()
{
    dochostlog::message("Office process start...");
    auto *socket = new QLocalSocket;
    {
        QMutexLocker locker(&m_lock);
        m_socket = socket;
        m_socketMade = true;
        m_changed.wakeAll();
    }
    m_frameTimer = new QTimer;
    m_frameTimer->setInterval(dochost::FrameTickMs);
    // One call at a time waits on the main thread.
    connect(m_frameTimer, &QTimer::timeout, m_frameTimer, [this] {
        if (m_framePending.exchange(true))
            return;
        queueOnMain([this] {
            std::function<void()> action;
            {
                QMutexLocker locker(&m_frameLock);
                action = m_frameAction;
            }
            if (action)
                action();
            m_framePending.store(false);
        });
    }, Qt::DirectConnection);

    socket->connectToServer(dochost::socketPath(m_serverName), QIODevice::ReadWrite);
    if (!socket->waitForConnected(dochost::ConnectMs)) {
        dochostlog::entry([this](QDebug &stream) {
            stream << QStringLiteral("connect server failed, server name: ") << m_serverName;
        });
        delete m_frameTimer;
        m_frameTimer = nullptr;
        {
            QMutexLocker locker(&m_lock);
            delete m_socket;
            m_socket = nullptr;
            m_changed.wakeAll();
        }
        dochost::quitApplication();
        return;
    }
    socket->write(m_transferKey.toLocal8Bit());
    socket->flush();
    connect(socket, &QLocalSocket::readyRead, socket, [this] { onReadyRead(); }, Qt::DirectConnection);
    connect(socket, &QLocalSocket::disconnected, socket, [this] { onDisconnected(); }, Qt::DirectConnection);
    startHeartbeatWatch();
    exec();

    delete m_watchdog;
    m_watchdog = nullptr;
    delete m_frameTimer;
    m_frameTimer = nullptr;
    const qint64 window = m_officeWindow.load();
    dochostlog::entry([window](QDebug &stream) { stream << "Quit In Thread And Kill COM Process : " << window; });
    Win32APIHelper::killWindowProcess(window);
    QByteArray block;
    {
        QDataStream stream(&block, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_12);
        stream << qint32(2) << "";
    }
    writeFrame(block);
    if (socket->state() == QLocalSocket::ConnectedState)
        socket->waitForBytesWritten(1000);
    QMutexLocker locker(&m_lock);
    delete m_socket;
    m_socket = nullptr;
    m_changed.wakeAll();
    // The main thread ends the process long before; this is the backstop for a main thread that
    // hangs in its closing.
    QDeadlineTimer backstop(dochost::BackstopMs);
    while (!m_released)
        if (!m_changed.wait(&m_lock, backstop))
            break;
    if (!m_released)
        ::_exit(0);
}

DocHost::~DocHost()
{
    if (m_converter) {
        m_converter->quit();
        delete m_converter;
        m_converter = nullptr;
    }
    {
        // What is queued for the client thread goes out first.
        bool hasSocket = false;
        {
            QMutexLocker locker(&m_lock);
            hasSocket = m_socket != nullptr;
            m_flushed = false;
        }
        if (hasSocket) {
            invokeOnClientThread([this] {
                QMutexLocker locker(&m_lock);
                m_flushed = true;
                m_changed.wakeAll();
            });
            QMutexLocker locker(&m_lock);
            while (!m_flushed && m_socket && isRunning())
                m_changed.wait(&m_lock, 50);
        }
    }
    quit();
    {
        QMutexLocker locker(&m_lock);
        while (m_socket && isRunning())
            m_changed.wait(&m_lock, 50);
        m_released = true;
        m_changed.wakeAll();
    }
    wait();
    dochostlog::text(QStringLiteral("DocHost Exit."));
    {
        QMutexLocker locker(&m_frameLock);
        m_frameAction = nullptr;
    }
    s_instance.store(nullptr);
}

bool DocHost::sendStatus(int code, const QString &text)
{
    invokeOnClientThread([this, code, text] {
        dochostlog::message("reason : ", text);
        QByteArray block;
        {
            QDataStream stream(&block, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_12);
            stream << qint32(code) << text;
        }
        writeFrame(block);
    });
    return code == 0;
}

void DocHost::invokeOnClientThread(std::function<void()> action)
{
    if (QThread::currentThread() == this) {
        action();
        return;
    }
    QMutexLocker locker(&m_lock);
    if (m_socket)
        QMetaObject::invokeMethod(m_socket, std::move(action), Qt::QueuedConnection);
}

void DocHost::setFrameAction(std::function<void()> action)
{
    QMutexLocker locker(&m_frameLock);
    m_frameAction = std::move(action);
}

void DocHost::queueOnMain(std::function<void()> action)
{
    // This object lives on the main thread, so the call is queued there, in order.
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void DocHost::writeFrame(const QByteArray &block)
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return;
    m_socket->write(block.toBase64() + "<<");
    m_socket->flush();
}

void DocHost::startHeartbeatWatch()
{
    delete m_watchdog;
    m_watchdog = new QTimer;
    m_watchdog->setSingleShot(true);
    connect(m_watchdog, &QTimer::timeout, m_watchdog, [this] {
        dochostlog::text(QStringLiteral("No heartbeat detected, process exit."));
        endSoon();
    }, Qt::DirectConnection);
    m_watchdog->start(m_watchdogMs);
    dochostlog::text(QStringLiteral("Heatbeat start ..."));
}

void DocHost::endSoon()
{
    QTimer::singleShot(dochost::EndClientMs, m_socket, [this] { quit(); });
    dochost::quitApplication();
}

void DocHost::onDisconnected()
{
    dochostlog::message("Lost connection to the server, process exit.");
    endSoon();
}

void DocHost::onReadyRead()
{
    m_buffer.append(m_socket->readAll());
    int at = m_buffer.indexOf("<<");
    while (at >= 0) {
        if (at == 0) {
            m_buffer.remove(0, 2);
            startHeartbeatWatch();
        } else {
            const QByteArray block = QByteArray::fromBase64(m_buffer.left(at));
            m_buffer.remove(0, at + 2);
            handle(block);
        }
        at = m_buffer.indexOf("<<");
    }
    // A peer that sends without end is not followed.
    if (m_buffer.size() > dochost::FrameLimit)
        m_buffer.clear();
}

void DocHost::handle(const QByteArray &block)
{
    QDataStream stream(block);
    stream.setVersion(QDataStream::Qt_5_12);
    qint32 type = -1;
    stream >> type;
    switch (type) {
    case 1: {
        qint32 mode = -1;
        QString path, argument;
        stream >> mode >> path >> argument;
        dochostlog::entry([&](QDebug &log) {
            log << "Recv Msg [Open]: " << "文档：" << path << "缓存目录: " << argument;
        });
        queueOnMain([this, mode, path, argument] { open(mode, path, argument); });
        break;
    }
    case 2:
        dochostlog::message("Recv Msg [Previous]: ");
        queueOnMain([this] { toConverter(2, QVariant()); });
        break;
    case 3:
        dochostlog::message("Recv Msg [Next]: ");
        queueOnMain([this] { toConverter(3, QVariant()); });
        break;
    case 4: {
        qint32 page = 0;
        stream >> page;
        dochostlog::entry([page](QDebug &log) { log << "Recv Msg [SETPAGE]: ChangePage " << page; });
        queueOnMain([this, page] { toConverter(4, QVariant(int(page))); });
        break;
    }
    case 5:
        dochostlog::message("Recv Msg [Quit]");
        endSoon();
        break;
    case 6:
        dochostlog::message("Recv Msg [Start]");
        queueOnMain([this] { toConverter(6, QVariant()); });
        m_frameTimer->start();
        break;
    case 7:
        dochostlog::message("Recv Msg [Stop]");
        queueOnMain([this] { toConverter(7, QVariant()); });
        m_frameTimer->stop();
        break;
    case 8: {
        QSize size;
        stream >> size;
        dochostlog::entry([size](QDebug &log) { log << "Recv Msg [ChangeSize]: " << size; });
        queueOnMain([this, size] { toConverter(8, QVariant(size)); });
        break;
    }
    case 15:
        dochostlog::message("Recv Msg [PLAYPAUSE] ");
        queueOnMain([this] { toConverter(15, QVariant()); });
        break;
    default:
        break;
    }
}

void DocHost::open(int mode, const QString &path, const QString &argument)
{
    // One transfer, one document: a second Open changes nothing.
    if (m_opened)
        return;
    m_opened = true;
    if (mode < 0 || mode > 3) {
        sendStatus(1, tr("不支持的模式:%1").arg(mode));
        return;
    }
    if (mode != 3 && !ZOfficeConverterBase::isOfficeCache(argument)) {
        sendStatus(1, tr("缓存目录无效"));
        return;
    }
    m_converter = ZOfficeConverterBase::createConverter(mode, path, argument, this);
    if (!m_converter) {
        sendStatus(1, tr("不支持的模式:%1").arg(mode));
        return;
    }
    if (m_converter->convert() && mode != 3)
        QCoreApplication::quit();
}

void DocHost::toConverter(int type, const QVariant &argument)
{
    if (m_converter)
        m_converter->onMessage(type, argument);
}
