#include "ztransferchannel.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>
#include <QTcpSocket>

#include "zcommandchannel.h"
#include "zconnection.h"
#include "zmd5cachemanager.h"
#include "zmsgengine.h"
#include "znetfuture.h"
#include "znetlog.h"
#include "zsdnetwork.h"

const QString ZTransferChannel::TemporarySuffix = QStringLiteral(".{9FA28B52-0BC5-4458-B38D-E74192223545}");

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

const bool registered = []() {
    auto &handlers = ZSDNetwork::requestHandlers();
    handlers.insert(-2, &transferRequest);
    handlers.insert(-3, &finishedRequest);
    handlers.insert(-4, &abortRequest);
    handlers.insert(-5, &fileRequest);
    handlers.insert(-6, &fileDoneRequest);
    return true;
}();

int codeOf(const QVariant &reply)
{
    if (!reply.isValid() || reply == ZNetFuture::Timeout)
        return ZTransferChannel::NoAnswer;
    return reply.toInt();
}
} // namespace ztransferchannel

using namespace ztransferchannel;

void ZTransferChannel::setFreeSpaceProbe(std::function<qint64(const QString &)> probe)
{
    freeSpaceProbe() = std::move(probe);
}

ZTransferChannel::ZTransferChannel(ZConnection *connection, QTcpSocket *socket)
    : QObject(connection), m_connection(connection), m_socket(socket), m_progress(this)
{
    m_progress.setInterval(500);
    connect(&m_progress, &QTimer::timeout, this, &ZTransferChannel::tick);
    connect(socket, &QTcpSocket::bytesWritten, this, &ZTransferChannel::pump);
    connect(socket, &QTcpSocket::readyRead, this, &ZTransferChannel::onReadyRead);
}

ZTransferChannel::~ZTransferChannel()
{
    m_queue.clear();
    if (m_state != Idle)
        finishTransfer(Done, false);
}

QString ZTransferChannel::peerText() const
{
    return m_connection ? m_connection->toString() : QString();
}

void ZTransferChannel::request(int id, const QVariantList &arguments, std::function<void(int code)> done)
{
    ZCommandChannel *commands = m_connection ? m_connection->commandChannel() : nullptr;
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
    QPointer<ZTransferChannel> self(this);
    connect(future.data(), &ZNetFuture::finished, this, [self, done](const QVariant &reply) {
        if (self)
            done(codeOf(reply));
    });
    commands->sendRequest(future, id, pack, false);
}

void ZTransferChannel::sendFiles(const QStringList &paths)
{
    ZMsgEngine::instance()->postMessage(2522, std::pair<QString, QStringList>(peerText(), paths));
    m_queue += paths;
    if (m_state == Idle)
        startNext();
}

void ZTransferChannel::startNext()
{
    while (m_state == Idle && !m_queue.isEmpty()) {
        const QString path = m_queue.takeFirst();
        m_topPath = path;
        st_FileCacheInfoStru info;
        ZMD5CacheManager *cache = ZMD5CacheManager::instance();
        const bool indexed = cache && cache->refreshEntry(path, info);
        QStringList names;
        if (indexed && info.isDir)
            listFolder(QDir(path), QString(), &names);
        else if (indexed)
            names << path;
        if (!indexed || info.size == 0 || names.isEmpty()) {
            m_total = m_remaining = 0;
            finishTransfer(NoAnswer, false);
            continue;
        }
        m_isFolder = info.isDir;
        m_folderRoot = QDir(path);
        m_total = m_remaining = m_lastRemaining = info.size;
        m_files = names;
        QByteArray entry;
        QDataStream stream(&entry, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_12);
        stream << info;
        zNetLog(QStringLiteral("请求传输:%1 %2").arg(path).arg(info.size));
        m_state = Requesting;
        request(-2, {path, entry, names}, [this](int code) {
            zNetLog(QStringLiteral("请求结果:%1").arg(code));
            if (m_state != Requesting)
                return;
            if (code != Done)
                return finishTransfer(code, false);
            m_state = Sending;
            m_progress.start();
            ZMsgEngine::instance()->postMessage(2523, std::pair<QString, QString>(peerText(), m_topPath));
            sendNextFile();
        });
    }
}

void ZTransferChannel::sendNextFile()
{
    while (m_state == Sending && !m_files.isEmpty()) {
        const QString name = m_files.takeFirst();
        m_filePath = m_isFolder ? m_folderRoot.filePath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))) : name;
        m_file = new QFile(m_filePath);
        m_fileRemaining = quint64(qMax<qint64>(0, m_file->size()));
        zNetLog(QStringLiteral("准备传输文件 %1 %2").arg(m_filePath).arg(m_fileRemaining));
        if (m_fileRemaining == 0) {
            closeFile(true); // an empty file is skipped
            continue;
        }
        if (!m_file->open(QIODevice::ReadOnly))
            return finishTransfer(OpenFailed, true);
        request(-5, {name, QVariant::fromValue<quint64>(m_fileRemaining)}, [this](int code) {
            zNetLog(QStringLiteral("请求传输文件结果:%1").arg(code));
            if (m_state != Sending)
                return;
            if (code != Done)
                return finishTransfer(code, true);
            m_waitingFileDone = true;
            pump();
        });
        return;
    }
}

void ZTransferChannel::pump()
{
    if (m_state != Sending || !m_file || !m_waitingFileDone)
        return;
    // One step while the socket has drained below a step
    while (m_fileRemaining > 0 && m_socket->bytesToWrite() < StepBytes) {
        const qint64 n = qint64(qMin<quint64>(m_fileRemaining, StepBytes));
        const QByteArray bytes = m_file->read(n);
        if (bytes.size() != n)
            return finishTransfer(OpenFailed, true);
        m_socket->write(bytes);
        m_fileRemaining -= quint64(n);
        m_remaining -= qMin<quint64>(m_remaining, quint64(n));
    }
}

QVariant ZTransferChannel::peerFileDone()
{
    if (m_state != Sending)
        return QVariant();
    m_waitingFileDone = false;
    closeFile(true);
    sendNextFile();
    return QVariant();
}

QVariant ZTransferChannel::acceptTransfer(const QString &name, const QByteArray &entry, const QStringList &files)
{
    if (m_state != Idle)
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
    m_topPath = top;
    m_total = m_remaining = m_lastRemaining = info.size;
    m_isFolder = info.isDir;
    zNetLog(QStringLiteral("同意传输请求:%1 (%2) %3").arg(name, files.join(QStringLiteral(", "))).arg(m_remaining));
    if (m_isFolder) {
        QDir().mkpath(m_topPath + TemporarySuffix);
        m_folderRoot = QDir(m_topPath + TemporarySuffix);
    }
    m_state = Receiving;
    m_progress.start();
    ZMsgEngine::instance()->postMessage(2523, std::pair<QString, QString>(peerText(), m_topPath));
    return QVariant(int(Done));
}

QVariant ZTransferChannel::acceptFile(const QString &name, quint64 size)
{
    if (m_state != Receiving)
        return QVariant(int(OpenFailed));
    const qint64 leftOver = m_socket->bytesAvailable();
    m_socket->readAll();
    if (m_isFolder) {
        const QString relative = safeRelative(name);
        if (relative.isEmpty())
            return QVariant(int(OpenFailed));
        m_filePath = m_folderRoot.filePath(relative);
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    } else {
        m_filePath = m_topPath;
    }
    if (size > m_remaining)
        return QVariant(int(OpenFailed));
    closeFile(false);
    m_file = new QFile(m_filePath + TemporarySuffix);
    m_fileRemaining = size;
    zNetLog(QStringLiteral("残留:%1 接收路径:%2 文件大小:%3").arg(leftOver).arg(m_filePath).arg(size));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zNetLog(QStringLiteral("打开失败:%1").arg(m_file->fileName()));
        delete m_file;
        m_file = nullptr;
        return QVariant(int(OpenFailed));
    }
    return QVariant(int(Done));
}

void ZTransferChannel::onReadyRead()
{
    if (m_state != Receiving || !m_file) {
        m_socket->readAll();
        return;
    }
    while (m_fileRemaining > 0 && m_socket->bytesAvailable() > 0) {
        // Never past the file's announced size
        const QByteArray bytes = m_socket->read(qint64(qMin<quint64>(m_fileRemaining, StepBytes)));
        if (bytes.isEmpty())
            break;
        if (m_file->write(bytes) != bytes.size())
            return finishTransfer(OpenFailed, true);
        m_fileRemaining -= quint64(bytes.size());
        m_remaining -= qMin<quint64>(m_remaining, quint64(bytes.size()));
    }
    if (m_fileRemaining > 0)
        return;
    const QString finalPath = m_filePath;
    m_file->close();
    const bool renamed = m_file->rename(finalPath);
    delete m_file;
    m_file = nullptr;
    if (!renamed)
        return finishTransfer(OpenFailed, true);
    if (m_remaining > 0) {
        request(-6, {}, nullptr);
        zNetLog(QStringLiteral("folder Finish once 0"));
        return;
    }
    if (m_isFolder && !QDir().rename(m_topPath + TemporarySuffix, m_topPath))
        return finishTransfer(OpenFailed, true);
    finishTransfer(Done, true);
}

QVariant ZTransferChannel::peerFinished(int code)
{
    if (m_state != Idle)
        finishTransfer(code, false);
    return QVariant();
}

QVariant ZTransferChannel::peerAborted()
{
    if (m_state != Idle)
        finishTransfer(Done, false);
    return QVariant();
}

void ZTransferChannel::abortAll()
{
    m_queue.clear();
    abortCurrent();
}

void ZTransferChannel::abortCurrent()
{
    if (m_state == Idle)
        return;
    request(-4, {QVariant::fromValue<quint64>(m_remaining)}, nullptr);
    finishTransfer(Done, false);
}

void ZTransferChannel::closeFile(bool keep)
{
    if (!m_file)
        return;
    const bool partial = m_state == Receiving && !keep;
    const QString name = m_file->fileName();
    m_file->close();
    delete m_file;
    m_file = nullptr;
    if (partial)
        QFile::remove(name);
}

void ZTransferChannel::finishTransfer(int code, bool tellPeer)
{
    const bool receiving = m_state == Receiving;
    m_progress.stop();
    m_waitingFileDone = false;
    // A file not whole is deleted; so is a folder not whole
    if (m_file) {
        const QString name = m_file->fileName();
        m_file->close();
        delete m_file;
        m_file = nullptr;
        if (receiving)
            QFile::remove(name);
    }
    if (receiving && m_isFolder && m_remaining != 0)
        QDir(m_topPath + TemporarySuffix).removeRecursively();
    m_files.clear();
    m_state = Idle;
    if (tellPeer)
        request(-3, {code}, nullptr);
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->postMessage(2524, std::tuple<QString, QString, bool, int>(peerText(), m_topPath, m_remaining == 0, code));
    if (m_queue.isEmpty())
        messages->postMessage(2525, peerText());
    QPointer<ZTransferChannel> self(this);
    QMetaObject::invokeMethod(this, [self]() {
        if (self)
            self->startNext();
    }, Qt::QueuedConnection);
}

void ZTransferChannel::tick()
{
    if (m_total == 0)
        return;
    const quint64 percent = (m_total - m_remaining) * 100 / m_total;
    const quint64 speed = (m_lastRemaining - qMin(m_lastRemaining, m_remaining)) >> 19;
    zNetLog(QStringLiteral("progress : %1 speed : %2remain:%3").arg(percent).arg(speed).arg(m_remaining));
    ZMsgEngine::instance()->postMessage(2526, std::tuple<QString, QString, quint64, quint64>(peerText(), m_topPath, percent, speed));
    m_lastRemaining = m_remaining;
}
