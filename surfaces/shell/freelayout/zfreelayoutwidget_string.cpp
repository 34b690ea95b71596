// ZFreeLayoutWidget: the free-layout string and the panel buffer.

#include "surfaces/shell/freelayout/zfreelayoutwidget.h"

#include <QDataStream>

#include "surfaces/shell/freelayout/zfreelayoutitem.h"

namespace zfreelayoutstring {

// Bytes of one panel record: two bools and four doubles.
constexpr int kRecordBytes = 34;

QDataStream &prepared(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_12);
    return stream;
}

// A string or byte array costs at least its 4-byte length; a count that the bytes left cannot
// hold marks a damaged stream, found before anything is allocated.
bool countFits(QDataStream &stream, quint32 count, int bytesEach)
{
    const QIODevice *device = stream.device();
    const qint64 left = device ? device->bytesAvailable() : 0;
    if (stream.status() == QDataStream::Ok && qint64(count) * bytesEach <= left)
        return true;
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// A string or byte array whose stated length the bytes left cannot hold is damaged.
bool lengthFits(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (!device)
        return false;
    QByteArray head = device->peek(4);
    if (head.size() < 4)
        return false;
    const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                           | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    return length == 0xFFFFFFFFu || qint64(length) <= device->bytesAvailable() - 4;
}

template <class T>
bool readBounded(QDataStream &stream, T &value)
{
    if (!lengthFits(stream)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    stream >> value;
    return stream.status() == QDataStream::Ok;
}

} // namespace zfreelayoutstring

QByteArray ZFreeLayoutWidget::toBuffer() const
{
    QByteArray buffer;
    QDataStream stream(&buffer, QIODevice::WriteOnly);
    zfreelayoutstring::prepared(stream);
    for (ZFreeLayoutItem *item : m_items)
        stream << item->isVisible() << item->isLock() << item->relativeGeomerty();
    return buffer;
}

void ZFreeLayoutWidget::fromBuffer(const QByteArray &buffer)
{
    QDataStream stream(buffer);
    zfreelayoutstring::prepared(stream);
    for (ZFreeLayoutItem *item : qAsConst(m_items)) {
        bool visible = false;
        bool locked = false;
        QRectF rect;
        stream >> visible >> locked >> rect;
        if (stream.status() != QDataStream::Ok) {
            visible = false;
            locked = false;
            rect = QRectF(0, 0, 0, 0);
        }
        item->setVisible1(visible);
        item->setLock(locked);
        item->setRelativeGeomerty(rect);
    }
}

QString ZFreeLayoutWidget::saveToString() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    zfreelayoutstring::prepared(stream);
    stream << quint32(m_layoutNames.size());
    for (const QString &name : m_layoutNames)
        stream << name;
    stream << quint32(m_savedLayouts.size());
    for (auto it = m_savedLayouts.constEnd(); it != m_savedLayouts.constBegin();) {
        --it;
        stream << it.key() << it.value();
    }
    stream << toBuffer();
    return QStringLiteral("Lumen:1.8:") + QString::fromLocal8Bit(bytes.toBase64());
}

void ZFreeLayoutWidget::loadFromString(const QString &text)
{
    using zfreelayoutstring::countFits;
    using zfreelayoutstring::readBounded;
    const QByteArray bytes = QByteArray::fromBase64(text.toLocal8Bit());
    QDataStream stream(bytes);
    zfreelayoutstring::prepared(stream);

    m_layoutNames.clear();
    quint32 count = 0;
    stream >> count;
    if (countFits(stream, count, 4)) {
        for (quint32 i = 0; i < count; ++i) {
            QString name;
            if (!readBounded(stream, name)) {
                m_layoutNames.clear();
                break;
            }
            m_layoutNames.append(name);
        }
    }

    m_savedLayouts.clear();
    count = 0;
    if (stream.status() == QDataStream::Ok)
        stream >> count;
    if (countFits(stream, count, 8)) {
        for (quint32 i = 0; i < count; ++i) {
            QString name;
            QByteArray buffer;
            if (!readBounded(stream, name) || !readBounded(stream, buffer)) {
                m_savedLayouts.clear();
                break;
            }
            m_savedLayouts.insert(name, buffer);
        }
    }

    QByteArray current;
    if (stream.status() == QDataStream::Ok)
        readBounded(stream, current);
    fromBuffer(current);
}
