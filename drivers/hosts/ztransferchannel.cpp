#include "drivers/hosts/ztransferchannel.h"
#include "drivers/hosts/zdrivershostsinit.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QTimer>

#include "drivers/hosts/zcommandchannel.h"
#include "drivers/hosts/zconnection.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/znetfuture.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/common/zthreadinvoke.h"

const QString ZTransferChannel::TemporarySuffix = QStringLiteral(".{9FA28B52-0BC5-4458-B38D-E74192223545}");

// The channel's events; each is named by its own class name.
namespace ZTransferChannelSpacing {
#define ZV_TRANSFER_EVENT(Type)                                           \
    struct Type : Event                                                   \
    {                                                                     \
        explicit Type(std::any value = {}) { payload = std::move(value); } \
        ZV_EVENT_NAME(#Type)                                              \
    };
ZV_TRANSFER_EVENT(SendEvent)
ZV_TRANSFER_EVENT(PrepareSendEvent)
ZV_TRANSFER_EVENT(RequestFailedEvent)
ZV_TRANSFER_EVENT(PrepareReceiveEvent)
ZV_TRANSFER_EVENT(ReplyFinishEvent)
ZV_TRANSFER_EVENT(BeginSendEvent)
ZV_TRANSFER_EVENT(BeginReceiveEvent)
ZV_TRANSFER_EVENT(PrepareDoneEvent)
ZV_TRANSFER_EVENT(PrepareFailedEvent)
ZV_TRANSFER_EVENT(FinishOnceEvent)
ZV_TRANSFER_EVENT(FinishTransFileEvent)
ZV_TRANSFER_EVENT(ThreadDoneEvent)
ZV_TRANSFER_EVENT(FinishEvent)
ZV_TRANSFER_EVENT(AbortEvent)
ZV_TRANSFER_EVENT(StartEvent)
ZV_TRANSFER_EVENT(PauseEvent)
#undef ZV_TRANSFER_EVENT
} // namespace ZTransferChannelSpacing

namespace ztransferchannel {
std::function<qint64(const QString &)> &freeSpaceProbe()
{
    static std::function<qint64(const QString &)> probe;
    return probe;
}

qint64 freeSpace(const QString &path)
{
    if (freeSpaceProbe())
        return freeSpaceProbe()(path);
    QString existing = QFileInfo(path).absolutePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo volume(existing);
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

// The files of a folder, relative, "\\" between levels, in name order ignoring case.
void listFolder(const QDir &folder, const QString &prefix, QStringList *names)
{
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            listFolder(QDir(entry.filePath()), prefix + entry.fileName() + QLatin1Char('\\'), names);
        else
            names->append(prefix + entry.fileName());
    }
}

// A name from the wire as a local relative path; empty when it is absolute, empty or leaves
// its folder.
QString safeRelative(const QString &name)
{
    const QString local = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (local.isEmpty() || local.startsWith(QLatin1Char('/')) || local.contains(QLatin1Char(':')))
        return QString();
    for (const QString &part : local.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
    }
    return local;
}

ZTransferChannel *channelOf(ZConnection *connection)
{
    return connection ? connection->transferChannel() : nullptr;
}

QVariant transferRequest(ZConnection *connection, const ZDataPack &pack)
{
    ZTransferChannel *channel = channelOf(connection);
    if (!channel)
        return QVariant(int(ZTransferChannel::OpenFailed));
    return channel->acceptTransfer(pack.indexedValue(0).toString(), pack.indexedValue(1).toByteArray(),
                                   pack.indexedValue(2).toStringList());
}

QVariant finishedRequest(ZConnection *connection, const ZDataPack &pack)
{
    ZTransferChannel *channel = channelOf(connection);
    return channel ? channel->peerFinished(pack.indexedValue(0).toInt()) : QVariant();
}

QVariant abortRequest(ZConnection *connection, const ZDataPack &)
{
    ZTransferChannel *channel = channelOf(connection);
    return channel ? channel->peerAborted() : QVariant();
}

QVariant fileRequest(ZConnection *connection, const ZDataPack &pack)
{
    ZTransferChannel *channel = channelOf(connection);
    if (!channel) {
        zNetLog(QStringLiteral("传输通过为空"));
        return QVariant(int(ZTransferChannel::OpenFailed));
    }
    return channel->acceptFile(pack.indexedValue(0).toString(), pack.indexedValue(1).toULongLong());
}

QVariant fileDoneRequest(ZConnection *connection, const ZDataPack &)
{
    ZTransferChannel *channel = channelOf(connection);
    return channel ? channel->peerFileDone() : QVariant();
}

int codeOf(const QVariant &reply)
{
    if (!reply.isValid() || reply == ZNetFuture::Timeout)
        return ZTransferChannel::NoAnswer;
    return reply.toInt();
}
} // namespace ztransferchannel

void registerTransferRequests()
{
    using namespace ztransferchannel;
    auto &handlers = ZSDNetwork::requestHandlers();
    handlers.insert(-2, &transferRequest);
    handlers.insert(-3, &finishedRequest);
    handlers.insert(-4, &abortRequest);
    handlers.insert(-5, &fileRequest);
    handlers.insert(-6, &fileDoneRequest);
}

using namespace ztransferchannel;
using namespace ZTransferChannelSpacing;

void ZTransferChannel::setFreeSpaceProbe(std::function<qint64(const QString &)> probe)
{
    freeSpaceProbe() = std::move(probe);
}

ZTransferChannel::ZTransferChannel(ZConnection *connection, QTcpSocket *socket)
    : QThread(connection), connection(connection), transferSocket(socket)
{
    m_home = QObject::thread();
    progressTimer = new QTimer(this);
    progressTimer->setInterval(500);
    connect(progressTimer, &QTimer::timeout, this, &ZTransferChannel::tick);
    // Only the end of the latest run counts: a late notice of an earlier one is no end
    connect(this, &QThread::finished, this, [this]() {
        if (m_runsFinished.load() == m_runsStarted)
            post(new ThreadDoneEvent);
    });
    init([this](StatePtr, EventPtr) { return rootState(); });
}

ZTransferChannel::~ZTransferChannel()
{
    removeEvents(-1);
    post(new AbortEvent);
    stopThread();
    delete file;
    file = nullptr;
}

QString ZTransferChannel::peerText() const
{
    return connection ? connection->toString() : QString();
}

void ZTransferChannel::post(Event *event)
{
    postEvent(EventPtr(event));
}

namespace ztransferchannel {
using StatePtr = QSharedPointer<State>;
using EventPtr = QSharedPointer<Event>;

// A state named in the log each time it is built.
StatePtr namedState(const char *name)
{
    zNetLog(QString::fromLatin1(name));
    return StatePtr::create();
}

template <typename Payload>
Payload payloadOf(const EventPtr &event, Payload fallback = Payload())
{
    const Payload *value = event ? std::any_cast<Payload>(&event->payload) : nullptr;
    return value ? *value : fallback;
}
} // namespace ztransferchannel

// Both regions restart whenever the root is entered again (abort, end of a transfer).
ZTransferChannel::StatePtr ZTransferChannel::rootState()
{
    StatePtr state = namedState("Restart");
    state->onEntry = [this]() {
        m_restarting = false;
        ++m_restarts;
    };
    state->addSubMachine([this](StatePtr, EventPtr) { return initState(); });
    state->addSubMachine([this](StatePtr, EventPtr) { return normalState(); });
    const StateFactory again = [this](StatePtr, EventPtr) { return rootState(); };
    const TransitionAction restarting = [this](StatePtr, EventPtr) { m_restarting = true; };
    state->addTransition(AbortEvent::Name, again, restarting);
    state->addTransition(FinishEvent::Name, again, restarting);
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::initState()
{
    StatePtr state = namedState("_initState");
    state->addTransition(BeginSendEvent::Name, [this](StatePtr, EventPtr) { return requestTransFileState(); },
                         [this](StatePtr, EventPtr event) { prepareFile(payloadOf<QString>(event)); });
    state->addTransition(BeginReceiveEvent::Name, [this](StatePtr, EventPtr) { return receiveFileState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::requestTransFileState()
{
    StatePtr state = namedState("_requestTransFileState");
    state->addTransition(PrepareFailedEvent::Name, [this](StatePtr, EventPtr) { return initState(); },
                         [this](StatePtr, EventPtr event) { post(new FinishOnceEvent(payloadOf<int>(event))); });
    state->addTransition(PrepareDoneEvent::Name, [this](StatePtr, EventPtr) { return sendFileState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::sendFileState()
{
    StatePtr state = namedState("_sendFileState");
    state->addSubMachine([this](StatePtr, EventPtr) { return startSendState(); });
    state->onExit = [this]() {
        if (file)
            file->close();
        delete file;
        file = nullptr;
    };
    state->addTransition(FinishTransFileEvent::Name, [this](StatePtr, EventPtr) { return initState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::startSendState()
{
    StatePtr state = namedState("_startSendState");
    state->onEntry = [this]() {
        startThread([this]() {
            connect(transferSocket, &QIODevice::bytesWritten, threadContext.load(), [this]() { sendStep(); });
            sendStep();
        });
    };
    state->onExit = [this]() { stopThread(); };
    state->addTransition(PauseEvent::Name, [this](StatePtr, EventPtr) { return pauseSendState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::pauseSendState()
{
    StatePtr state = namedState("_pauseSendState");
    state->onEntry = [this]() { m_paused = true; };
    state->onExit = [this]() { m_paused = false; };
    state->addTransition(StartEvent::Name, [this](StatePtr, EventPtr) { return startSendState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::receiveFileState()
{
    StatePtr state = namedState("_receiveFileState");
    state->onEntry = [this]() {
        startThread([this]() {
            m_buffer = QByteArray(int(BufferBytes), '\0');
            m_filled = 0;
            connect(transferSocket, &QIODevice::readyRead, threadContext.load(), [this]() { readStep(); });
            // What arrived before the thread ran
            readStep();
        });
    };
    state->onExit = [this]() {
        zNetLog(QStringLiteral("结束接收%1").arg(filePath));
        stopThread();
        closeReceivedFile();
    };
    // The file is whole (or could not be written): it is closed on leaving, then the transfer
    // goes on with the next one
    state->addTransition(ThreadDoneEvent::Name, stayInState, [this](StatePtr, EventPtr) {
        if (fileRemaining.load() != 0 && !m_ioFailed.load())
            return;
        post(new FinishTransFileEvent);
        post(new FinishOnceEvent(int(m_ioFailed.load() ? OpenFailed : Done)));
    });
    state->addTransition(FinishTransFileEvent::Name, [this](StatePtr, EventPtr) { return initState(); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::normalState()
{
    StatePtr state = namedState("_normalState");
    state->onEntry = [this]() { m_idle = true; };
    state->onExit = [this]() { m_idle = false; };
    state->addTransition(SendEvent::Name, [this](StatePtr, EventPtr) { return requestState(); },
                         [this](StatePtr, EventPtr event) { requestTransfer(payloadOf<QString>(event)); });
    state->addTransition(PrepareReceiveEvent::Name, [this](StatePtr, EventPtr) { return tranState(false); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::requestState()
{
    StatePtr state = namedState("_requestState");
    state->addTransition(PrepareSendEvent::Name, [this](StatePtr, EventPtr) { return tranState(true); },
                         [this](StatePtr, EventPtr event) {
                             for (const QString &name : payloadOf<QStringList>(event)) {
                                 auto *begin = new BeginSendEvent(name);
                                 begin->pending = true;
                                 begin->group = 5;
                                 post(begin);
                             }
                         });
    state->addTransition(RequestFailedEvent::Name, [this](StatePtr, EventPtr) { return normalState(); },
                         [this](StatePtr, EventPtr event) { reportResult(payloadOf<int>(event, NoAnswer)); });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::tranState(bool sending)
{
    StatePtr state = namedState("_tranState");
    if (sending)
        state->addSubMachine([this](StatePtr, EventPtr) { return sendState(); });
    else
        state->addSubMachine([this](StatePtr, EventPtr) { return receiveState(); });
    state->onEntry = [this]() {
        m_fileFailed = false;
        progressTimer->start();
        zmsg::post<ZMsg::TransferFileStarted>(nullptr, std::pair<QString, QString>(peerText(), topPath));
    };
    // Not the shared pointer: the state would keep itself alive
    State *self = state.data();
    state->onExit = [this, self]() { endTransfer(self); };
    state->addTransition(ReplyFinishEvent::Name, newEmptyState, storeEventPayload);
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::sendState()
{
    StatePtr state = namedState("_sendState");
    // A file failed on either side: the transfer ends with its code; a skipped empty file does not
    state->addTransition(FinishOnceEvent::Name, stayInState, [this](StatePtr, EventPtr event) {
        const int code = payloadOf<int>(event);
        if (code != Done)
            post(new ReplyFinishEvent(code));
    });
    return state;
}

ZTransferChannel::StatePtr ZTransferChannel::receiveState()
{
    StatePtr state = namedState("_receiveState");
    state->onEntry = [this]() { m_receiving = true; };
    state->onExit = [this]() {
        m_receiving = false;
        if (!isFolder)
            return;
        QDir temporary(topPath + TemporarySuffix);
        if (remaining.load() != 0) {
            temporary.removeRecursively();
            return;
        }
        // An entry of the final name is not replaced
        QDir parent(QFileInfo(topPath).absolutePath());
        if (!parent.rename(QFileInfo(temporary.path()).fileName(), QFileInfo(topPath).fileName()))
            m_fileFailed = true;
    };
    state->addTransition(FinishOnceEvent::Name, stayInState, [this](StatePtr, EventPtr event) {
        const int code = m_fileFailed ? int(OpenFailed) : payloadOf<int>(event);
        if (code != Done) {
            post(new ReplyFinishEvent(code));
            return;
        }
        if (remaining.load() != 0) {
            request(-6, {}, nullptr);
            zNetLog(QStringLiteral("folder Finish once %1").arg(code));
            return;
        }
        post(new ReplyFinishEvent(code));
    });
    return state;
}

void ZTransferChannel::request(int id, const QVariantList &arguments, std::function<void(int code)> done)
{
    ZCommandChannel *commands = connection ? connection->commandChannel() : nullptr;
    if (!commands) {
        if (done)
            done(NoAnswer);
        return;
    }
    ZDataPack pack;
    for (int i = 0; i < arguments.size(); ++i)
        pack.setValue(ZDataPack::indexedKey(i), arguments.at(i));
    if (!done) {
        commands->sendRequest(QSharedPointer<ZNetFuture>(), id, pack, false);
        return;
    }
    QSharedPointer<ZNetFuture> future(new ZNetFuture(30000), &QObject::deleteLater);
    // An answer that comes after a restart belongs to a transfer that is gone
    const int run = m_restarts;
    connect(future.data(), &ZNetFuture::finished, this, [this, run, done](const QVariant &reply) {
        if (run == m_restarts)
            done(codeOf(reply));
    });
    commands->sendRequest(future, id, pack, false);
}

void ZTransferChannel::sendFile(const QString &path)
{
    auto *event = new SendEvent(path);
    event->pending = true;
    event->group = 0;
    post(event);
}

void ZTransferChannel::sendFiles(const QStringList &paths)
{
    zmsg::post<ZMsg::TransferFiles>(nullptr, std::pair<QString, QStringList>(peerText(), paths));
    for (const QString &path : paths)
        sendFile(path);
}

void ZTransferChannel::pause()
{
    post(new PauseEvent);
}

void ZTransferChannel::resume()
{
    post(new StartEvent);
}

void ZTransferChannel::abortCurrent()
{
    post(new AbortEvent);
    if (connection && connection->commandChannel())
        request(-4, {QVariant::fromValue<quint64>(remaining.load())}, nullptr);
}

void ZTransferChannel::abortAll()
{
    removeEvents(-1);
    abortCurrent();
}

void ZTransferChannel::requestTransfer(const QString &path)
{
    topPath = path;
    st_FileCacheInfoStru info;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const bool indexed = cache && cache->refreshEntry(path, info);
    QStringList names;
    if (indexed && info.isDir)
        listFolder(QDir(path), QString(), &names);
    else if (indexed)
        names << path;
    if (!indexed || info.size == 0 || names.isEmpty()) {
        post(new RequestFailedEvent(int(NoAnswer)));
        return;
    }
    isFolder = info.isDir;
    folderRoot = isFolder ? QDir(path) : QDir(QString());
    total = info.size;
    remaining = info.size;
    lastRemaining = info.size;
    zNetLog(QStringLiteral("请求传输:%1 %2").arg(path).arg(info.size));
    QByteArray entry;
    QDataStream stream(&entry, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << info;
    request(-2, {path, entry, names}, [this, names](int code) {
        zNetLog(QStringLiteral("请求结果:%1").arg(code));
        if (code == Done)
            post(new PrepareSendEvent(names));
        else
            post(new RequestFailedEvent(code));
    });
}

void ZTransferChannel::prepareFile(const QString &name)
{
    delete file;
    filePath = isFolder ? folderRoot.filePath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))) : name;
    file = new QFile(filePath);
    fileSize = quint64(qMax<qint64>(0, file->size()));
    fileRemaining = fileSize;
    zNetLog(QStringLiteral("准备传输文件%1 %2").arg(filePath).arg(fileSize));
    if (fileSize == 0)
        return post(new PrepareFailedEvent(int(Done))); // an empty file is skipped
    if (!file->open(QIODevice::ReadOnly))
        return post(new PrepareFailedEvent(int(OpenFailed)));
    if (!connection || !connection->commandChannel())
        return post(new PrepareFailedEvent(int(NoAnswer)));
    request(-5, {name, QVariant::fromValue<quint64>(fileSize)}, [this](int code) {
        zNetLog(QStringLiteral("请求传输文件结果:%1").arg(code));
        if (code == Done)
            post(new PrepareDoneEvent);
        else
            post(new PrepareFailedEvent(code));
    });
}

QVariant ZTransferChannel::acceptTransfer(const QString &name, const QByteArray &entry, const QStringList &files)
{
    // One transfer at a time, in either direction
    if (!m_idle)
        return QVariant(int(OpenFailed));
    st_FileCacheInfoStru info;
    QDataStream stream(entry);
    stream.setVersion(QDataStream::Qt_5_12);
    stream >> info;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString top = cache && stream.status() == QDataStream::Ok ? cache->cacheFilePath(name, info.md5, info.suffix) : QString();
    if (top.isEmpty())
        return QVariant(int(OpenFailed));
    const qint64 free = freeSpace(top);
    if (free >= 0 && quint64(free) <= info.size + 1024) {
        zNetLog(QStringLiteral("空间不足"));
        return QVariant(int(NoSpace));
    }
    topPath = top;
    total = info.size;
    remaining = info.size;
    lastRemaining = info.size;
    isFolder = info.isDir;
    zNetLog(QStringLiteral("同意传输请求:%1 (%2) %3").arg(name, files.join(QStringLiteral(", "))).arg(info.size));
    folderRoot = QDir(QString());
    if (isFolder) {
        QDir().mkpath(topPath + TemporarySuffix);
        folderRoot = QDir(topPath + TemporarySuffix);
    }
    post(new PrepareReceiveEvent);
    return QVariant(int(Done));
}

QVariant ZTransferChannel::acceptFile(const QString &name, quint64 size)
{
    // Only inside an accepted transfer, between files
    if (!m_receiving || threadContext.load() || isRunning())
        return QVariant(int(OpenFailed));
    const QByteArray leftOver = transferSocket->readAll();
    QString target = topPath;
    if (isFolder) {
        const QString relative = safeRelative(name);
        if (relative.isEmpty())
            return QVariant(int(OpenFailed));
        target = folderRoot.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
    }
    if (size > remaining.load())
        return QVariant(int(OpenFailed));
    delete file;
    filePath = target;
    file = new QFile(filePath + TemporarySuffix);
    fileSize = size;
    fileRemaining = size;
    m_ioFailed = false;
    m_fileFailed = false;
    zNetLog(QStringLiteral("残留:%1 接收路径:%2 文件大小:%3").arg(leftOver.size()).arg(filePath).arg(fileSize));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zNetLog(QStringLiteral("打开失败:%1").arg(file->fileName()));
        delete file;
        file = nullptr;
        return QVariant(int(OpenFailed));
    }
    post(new BeginReceiveEvent);
    return QVariant(int(Done));
}

QVariant ZTransferChannel::peerFileDone()
{
    post(new FinishTransFileEvent);
    return QVariant();
}

QVariant ZTransferChannel::peerFinished(int code)
{
    post(new ReplyFinishEvent(code));
    return QVariant();
}

QVariant ZTransferChannel::peerAborted()
{
    post(new AbortEvent);
    return QVariant();
}

void ZTransferChannel::closeReceivedFile()
{
    if (!file)
        return;
    file->close();
    const QString temporary = file->fileName();
    if (fileRemaining.load() != 0 || m_ioFailed.load()) {
        QFile::remove(temporary);
    } else if (!file->rename(filePath)) {
        // An existing entry of the final name is not replaced; the temporary file stays
        zNetLog(QStringLiteral("重命名失败:%1").arg(temporary));
        m_fileFailed = true;
    }
    delete file;
    file = nullptr;
}

void ZTransferChannel::endTransfer(State *state)
{
    progressTimer->stop();
    removeEvents(5);
    // The code the peer or this side ended with; 0 when left by a restart
    const int *kept = state ? std::any_cast<int>(&state->data) : nullptr;
    int code = kept ? *kept : int(Done);
    if (code == Done && m_fileFailed)
        code = OpenFailed;
    if (!connection || !connection->commandChannel())
        return;
    // A link already closed (the connection is ending) carries no more requests
    if (connection->commandSocket() && connection->commandSocket()->isOpen())
        request(-3, {code}, nullptr);
    // A restart under way enters the root itself; a second one would cut off the next transfer
    if (!m_restarting)
        post(new FinishEvent);
    reportResult(code);
}

void ZTransferChannel::reportResult(int code)
{
    // A failure is never reported as complete, even when every byte went
    const bool complete = remaining.load() == 0 && code == Done;
    zmsg::post<ZMsg::TransferFileDone>(nullptr, std::tuple<QString, QString, bool, int>(peerText(), topPath, complete, code));
    if (pendingEvents.isEmpty())
        zmsg::post<ZMsg::TransferHostDone>(nullptr, peerText());
}

void ZTransferChannel::tick()
{
    if (total == 0)
        return;
    const quint64 left = qMin(remaining.load(), total);
    const quint64 percent = (total - left) * 100 / total;
    const quint64 speed = (lastRemaining - qMin(lastRemaining, left)) >> 19;
    zNetLog(QStringLiteral("progress : %1 speed : %2remain:%3").arg(percent).arg(speed).arg(left));
    zmsg::post<ZMsg::TransferProgress>(nullptr, std::tuple<QString, QString, quint64, quint64>(peerText(), topPath, percent, speed));
    lastRemaining = left;
}

void ZTransferChannel::startThread(std::function<void()> work)
{
    transferSocket->moveToThread(this);
    ++m_runsStarted;
    start();
    while (!threadContext.load())
        QThread::yieldCurrentThread();
    invokeOnThread(threadContext.load(), std::move(work));
}

void ZTransferChannel::stopThread()
{
    // A quit that comes before the loop runs is lost: asked again until the loop has ended
    while (threadContext.load()) {
        quit();
        QThread::yieldCurrentThread();
    }
    wait();
}

void ZTransferChannel::run()
{
    QElapsedTimer elapsed;
    elapsed.start();
    auto *context = new QObject;
    threadContext = context;
    exec();
    transferSocket->moveToThread(m_home);
    delete context;
    ++m_runsFinished;
    threadContext = nullptr;
    const qint64 ms = elapsed.elapsed();
    zNetLog(QStringLiteral("总耗时:%1").arg(ms));
    zNetLog(QStringLiteral("平均速度为:%1").arg(qint64(fileSize >> 20) * 1000 / (ms + 1)));
}

// On the pump thread: one step of at most 2 MiB once the socket has drained below that.
void ZTransferChannel::sendStep()
{
    const quint64 left = fileRemaining.load();
    // A socket the connection has closed takes nothing more
    if (left == 0 || !transferSocket->isOpen() || transferSocket->bytesToWrite() >= StepBytes)
        return;
    const qint64 n = qint64(qMin<quint64>(left, StepBytes));
    const QByteArray bytes = file->read(n);
    if (bytes.size() != n) {
        m_ioFailed = true;
        QMetaObject::invokeMethod(this, [this]() { post(new ReplyFinishEvent(int(OpenFailed))); }, Qt::QueuedConnection);
        quit();
        return;
    }
    fileRemaining = left - quint64(n);
    remaining -= qMin<quint64>(remaining.load(), quint64(n));
    transferSocket->write(bytes);
}

// On the pump thread: gathers what arrived into the buffer, never past the file's size, and
// writes it in blocks of at least 2 MiB; the thread ends with the file.
void ZTransferChannel::readStep()
{
    while (file && !m_ioFailed.load()) {
        const quint64 left = fileRemaining.load();
        if (left == 0)
            break;
        const qint64 want = qint64(qMin<quint64>(left, StepBytes));
        const qint64 got = transferSocket->read(m_buffer.data() + m_filled, want);
        if (got <= 0)
            break;
        m_filled += got;
        const bool last = quint64(got) == left;
        if (m_filled >= StepBytes || last) {
            if (file->write(m_buffer.constData(), m_filled) != m_filled) {
                zNetLog(QStringLiteral("写入失败:%1").arg(file->fileName()));
                m_ioFailed = true;
                break;
            }
            m_filled = 0;
        }
        remaining -= qMin<quint64>(remaining.load(), quint64(got));
        fileRemaining = left - quint64(got);
    }
    if (fileRemaining.load() == 0 || m_ioFailed.load() || !file)
        quit();
}
