#include "kinds/bridge/zplayerprotocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>
#include <QtEndian>
#include <cstring>

#include "base/core/zpicturelimits.h"

namespace zplayerprotocol {
QMutex g_mutex;
ZPlayerProtocol::Timeouts g_timeouts;
QString g_programFolder;
} // namespace zplayerprotocol

QByteArray ZPlayerProtocol::frame(const QByteArray &block)
{
    QByteArray bytes = block.toBase64();
    bytes.append(Terminator, 2);
    return bytes;
}

QByteArray ZPlayerProtocol::heartbeat()
{
    return QByteArray(Terminator, 2);
}

QString ZPlayerProtocol::newKey()
{
    return QUuid::createUuid().toString();
}

QString ZPlayerProtocol::socketPath(const QString &serverName)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(serverName);
}

void ZPlayerProtocol::prepare(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
}

ZPlayerProtocol::Timeouts ZPlayerProtocol::timeouts()
{
    QMutexLocker locker(&zplayerprotocol::g_mutex);
    return zplayerprotocol::g_timeouts;
}

void ZPlayerProtocol::setTimeouts(const Timeouts &values)
{
    QMutexLocker locker(&zplayerprotocol::g_mutex);
    zplayerprotocol::g_timeouts = values;
}

QString ZPlayerProtocol::programFolder()
{
    {
        QMutexLocker locker(&zplayerprotocol::g_mutex);
        if (!zplayerprotocol::g_programFolder.isEmpty())
            return zplayerprotocol::g_programFolder;
    }
    const QString installed = qEnvironmentVariable("ZV_PLAYER_FOLDER");
    return installed.isEmpty() ? QCoreApplication::applicationDirPath() : installed;
}

void ZPlayerProtocol::setProgramFolder(const QString &folder)
{
    QMutexLocker locker(&zplayerprotocol::g_mutex);
    zplayerprotocol::g_programFolder = folder;
}

ZPlayerMessage::ZPlayerMessage(int type) : m_stream(&m_block, QIODevice::WriteOnly)
{
    ZPlayerProtocol::prepare(m_stream);
    m_stream << qint32(type);
}

QByteArray ZPlayerMessage::frame() const
{
    return ZPlayerProtocol::frame(m_block);
}

bool ZFrameReader::append(const QByteArray &bytes)
{
    if (m_overflow)
        return false;
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
        m_scanned = 0;
        m_open = 0;
    }
    const int before = m_buffer.size();
    m_buffer.append(bytes);
    // Only what follows the last terminator counts against the limit; only the new bytes (and the
    // one before them) are looked at.
    // The last terminator among the new bytes, looked for from their end.
    const char *data = m_buffer.constData();
    const int first = qMax(before - 1, m_offset);
    int last = -1;
    for (int at = m_buffer.size() - 2; at >= first; --at) {
        const void *found = memrchr(data + first, '<', size_t(at + 1 - first));
        if (!found)
            break;
        at = int(static_cast<const char *>(found) - data);
        if (at + 1 < m_buffer.size() && data[at + 1] == '<') {
            last = at;
            break;
        }
    }
    m_open = last < 0 ? m_open + bytes.size() : m_buffer.size() - (last + 2);
    if (m_open > m_limit) {
        m_overflow = true;
        m_buffer.clear();
        m_offset = 0;
        m_scanned = 0;
        m_open = 0;
        return false;
    }
    return true;
}

bool ZFrameReader::next(QByteArray *block, bool *empty)
{
    const int start = qMax(m_offset, m_scanned - 1);
    const int end = m_buffer.indexOf(ZPlayerProtocol::Terminator, start);
    if (end < 0) {
        m_scanned = m_buffer.size();
        return false;
    }
    const int length = end - m_offset;
    if (empty)
        *empty = length == 0;
    if (block)
        *block = length == 0 ? QByteArray() : QByteArray::fromBase64(QByteArray::fromRawData(m_buffer.constData() + m_offset, length));
    m_offset = end + 2;
    m_scanned = m_offset;
    // Compacted once the consumed part dominates, so long runs keep a small buffer.
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
        m_scanned = 0;
        m_open = 0;
    } else if (m_offset > (1 << 20) && m_offset > m_buffer.size() / 2) {
        m_buffer.remove(0, m_offset);
        m_scanned -= m_offset;
        m_offset = 0;
    }
    return true;
}

void ZPlayerProtocol::readPicture(QDataStream &stream, QImage &image)
{
    if (ZPictureLimits::readStream(stream, image, QSize(MaxPictureWidth, MaxPictureHeight)) == ZPictureLimits::Refused)
        stream.setStatus(QDataStream::ReadCorruptData);
}
