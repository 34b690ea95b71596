#include "base/core/zvariantreader.h"

#include <QByteArrayList>
#include <QDataStream>
#include <QPolygon>
#include <QPolygonF>
#include <QStringList>

#include "base/core/zqtvaluereader.h"
#include "base/core/zstreamlimits.h"

namespace {

thread_local int t_variantReaderDepth = 0;

// Type id and null flag.
constexpr qint64 variantReaderMinimumSize = 5;

template <class Map>
void variantReaderReadMap(QDataStream &stream, Map &map)
{
    ZStreamLimits::readAssociative(stream, map, 4 + variantReaderMinimumSize, ZVariantReader::MaxItems,
                               [](QDataStream &s, QString &key, QVariant &value) {
                                   ZStreamLimits::readString(s, key);
                                   ZVariantReader::read(s, value);
                               });
}

// The value types a stored or received value may have; anything else is refused before its
// reader runs (pictures, palettes, text formats and the like carry readers of their own).
bool variantReaderAccepted(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QBitArray:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QColor:
    case QMetaType::QFont:
    case QMetaType::QPen:
    case QMetaType::QBrush:
    case QMetaType::QPolygon:
    case QMetaType::QPolygonF:
    case QMetaType::QRegion:
    case QMetaType::QEasingCurve:
    case QMetaType::QTransform:
    case QMetaType::QKeySequence:
        return true;
    default:
        return typeId >= QMetaType::User && qstrcmp(QMetaType::typeName(typeId), "ZDataPack") == 0;
    }
}

} // namespace

ZVariantReader::DepthGuard::DepthGuard()
{
    ++t_variantReaderDepth;
}

ZVariantReader::DepthGuard::~DepthGuard()
{
    --t_variantReaderDepth;
}

bool ZVariantReader::DepthGuard::exceeded() const
{
    return t_variantReaderDepth > MaxDepth;
}

void ZVariantReader::readMap(QDataStream &stream, QVariantMap &map)
{
    map.clear();
    DepthGuard guard;
    if (guard.exceeded()) {
        qWarning("ZVariantReader: values nested deeper than %d levels", MaxDepth);
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    variantReaderReadMap(stream, map);
}

void ZVariantReader::read(QDataStream &stream, QVariant &value)
{
    value = QVariant();
    if (stream.version() < QDataStream::Qt_5_0) {
        // Older forms number their types differently and have no bounded reader here
        qWarning("ZVariantReader: values of stream version %d are not read", stream.version());
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    DepthGuard guard;
    if (guard.exceeded()) {
        qWarning("ZVariantReader: values nested deeper than %d levels", MaxDepth);
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }

    quint32 typeId = 0;
    qint8 isNull = 0;
    stream >> typeId >> isNull;
    if (stream.status() != QDataStream::Ok)
        return;
    if (typeId == QMetaType::User) {
        QByteArray name;
        ZStreamLimits::readBytes(stream, name);
        if (stream.status() != QDataStream::Ok)
            return;
        typeId = quint32(QMetaType::type(name.constData()));
        if (typeId == QMetaType::UnknownType) {
            qWarning("ZVariantReader: unknown user type with name %s", name.constData());
            stream.setStatus(QDataStream::ReadCorruptData);
            return;
        }
    }
    if (typeId == QMetaType::UnknownType)
        return; // an invalid variant carries nothing more
    if (typeId > quint32(INT_MAX) || !QMetaType::isRegistered(int(typeId))) {
        qWarning("ZVariantReader: unknown type %u", typeId);
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    if (!variantReaderAccepted(int(typeId))) {
        qWarning("ZVariantReader: values of type %s (%u) are not read", QMetaType::typeName(int(typeId)), typeId);
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }

    // Common scalars straight into the variant.
    if (!isNull) {
        switch (typeId) {
        case QMetaType::QString: {
            QString text;
            ZStreamLimits::readString(stream, text);
            if (stream.status() == QDataStream::Ok)
                value = QVariant(text);
            return;
        }
        case QMetaType::Int: {
            qint32 number = 0;
            stream >> number;
            if (stream.status() == QDataStream::Ok)
                value = QVariant(int(number));
            return;
        }
        case QMetaType::Double: {
            double number = 0;
            stream >> number;
            if (stream.status() == QDataStream::Ok)
                value = QVariant(number);
            return;
        }
        case QMetaType::QByteArray: {
            QByteArray bytes;
            ZStreamLimits::readBytes(stream, bytes);
            if (stream.status() == QDataStream::Ok)
                value = QVariant(bytes);
            return;
        }
        case QMetaType::Bool: {
            bool flag = false;
            stream >> flag;
            if (stream.status() == QDataStream::Ok)
                value = QVariant(flag);
            return;
        }
        default:
            break;
        }
    }

    // Same null flag as Qt's reader gives.
    QVariant result = isNull ? QVariant(QVariant::Type(typeId)) : QVariant(int(typeId), nullptr);
    void *data = result.data();
    switch (typeId) {
    case QMetaType::QVariantList:
        ZStreamLimits::readCounted(stream, *static_cast<QVariantList *>(data), variantReaderMinimumSize, MaxItems,
                                   [](QDataStream &s, QVariant &item) { read(s, item); });
        break;
    case QMetaType::QVariantMap:
        variantReaderReadMap(stream, *static_cast<QVariantMap *>(data));
        break;
    case QMetaType::QVariantHash:
        variantReaderReadMap(stream, *static_cast<QVariantHash *>(data));
        break;
    case QMetaType::QStringList:
        ZStreamLimits::readStringList(stream, *static_cast<QStringList *>(data), MaxItems);
        break;
    case QMetaType::QByteArrayList:
        ZStreamLimits::readCounted(stream, *static_cast<QByteArrayList *>(data), 4, MaxItems,
                                   [](QDataStream &s, QByteArray &item) { ZStreamLimits::readBytes(s, item); });
        break;
    case QMetaType::QPolygon:
        ZStreamLimits::readCounted(stream, *static_cast<QPolygon *>(data), 8, MaxItems,
                                   [](QDataStream &s, QPoint &item) { s >> item; });
        break;
    case QMetaType::QPolygonF:
        ZStreamLimits::readCounted(stream, *static_cast<QPolygonF *>(data), 16, MaxItems,
                                   [](QDataStream &s, QPointF &item) { s >> item; });
        break;
    default:
        if (ZQtValueReader::handles(int(typeId))) {
            if (!ZQtValueReader::read(stream, int(typeId), data))
                return; // the reader logged why
            break;
        }
        if (!QMetaType::load(stream, int(typeId), data)) {
            qWarning("ZVariantReader: unable to load type %u", typeId);
            stream.setStatus(QDataStream::ReadCorruptData);
            return;
        }
        break;
    }
    if (stream.status() == QDataStream::Ok)
        value = result;
}
