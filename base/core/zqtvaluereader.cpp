#include "base/core/zqtvaluereader.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QEasingCurve>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QTimeZone>
#include <QVector>

#include <cctype>
#include <cmath>

#include "base/core/zstreamlimits.h"

namespace {

// A zone name of the zone database's form (sections of letters, digits and "._+-", none "." or
// "..", so it stays inside the zone folder) that the system knows. The list of ids leaves out
// zones such as "Etc/UTC", which Qt writes for the system's own zone: those are tried by name.
bool qtValueZoneKnown(const QByteArray &id)
{
    if (id.size() > 128)
        return false;
    for (const QByteArray &section : id.split('/')) {
        if (section.isEmpty() || section == "." || section == "..")
            return false;
        for (char c : section) {
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+' || c == '-'))
                return false;
        }
    }
    return QTimeZone::isTimeZoneIdAvailable(id) || QTimeZone(id).isValid();
}

// Reads fields from the source stream and writes each again to a buffer of the same format, so
// that the buffer holds exactly the checked bytes of one value.
class QtValueCopy
{
public:
    explicit QtValueCopy(QDataStream &source) : in(source), out(&bytes, QIODevice::WriteOnly)
    {
        out.setVersion(in.version());
        out.setByteOrder(in.byteOrder());
        out.setFloatingPointPrecision(in.floatingPointPrecision());
    }

    template <class T>
    bool take(T &value)
    {
        in >> value;
        if (in.status() != QDataStream::Ok)
            return false;
        out << value;
        return true;
    }

    bool takeReal()
    {
        double value = 0;
        return take(value);
    }

    bool takeReals(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (!takeReal())
                return false;
        }
        return true;
    }

    // Bytes of one stored floating-point number.
    qint64 realSize() const { return in.floatingPointPrecision() == QDataStream::SinglePrecision ? 4 : 8; }

    // A list count, refused when its entries cannot fit in the bytes left.
    bool takeCount(quint32 &count, qint64 entryBytes, const char *what)
    {
        if (!take(count))
            return false;
        if (!ZStreamLimits::countFits(in, count, entryBytes, ZQtValueReader::MaxEntries)) {
            qWarning("ZQtValueReader: refused a %s of %u entries that the data cannot hold", what, count);
            in.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        return true;
    }

    bool refuse(const char *format, qint64 value)
    {
        qWarning(format, static_cast<long long>(value));
        if (in.status() == QDataStream::Ok)
            in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }

    // A QColor: spec, alpha, three components and padding.
    bool takeColor()
    {
        qint8 spec = 0;
        if (!take(spec))
            return false;
        if (spec < QColor::Invalid || spec > QColor::ExtendedRgb)
            return refuse("ZQtValueReader: colour of unknown kind %lld refused", spec);
        for (int i = 0; i < 5; ++i) {
            quint16 component = 0;
            if (!take(component))
                return false;
        }
        return true;
    }

    // The fields of a QBrush; texture brushes (a picture inside) are refused.
    bool takeBrush()
    {
        quint8 style = 0;
        if (!take(style) || !takeColor())
            return false;
        if (style == Qt::TexturePattern)
            return refuse("ZQtValueReader: texture brush refused (style %lld)", style);
        if (style > Qt::TexturePattern)
            return refuse("ZQtValueReader: brush of unknown style %lld refused", style);
        if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
            style == Qt::ConicalGradientPattern) {
            // Type, then spread, coordinate and interpolation modes
            qint32 type = 0;
            qint32 spread = 0;
            qint32 coordinates = 0;
            qint32 interpolation = 0;
            if (!take(type) || !take(spread) || !take(coordinates) || !take(interpolation))
                return false;
            // Qt keeps any number as the mode, which its enumerations do not hold
            if (spread < QGradient::PadSpread || spread > QGradient::RepeatSpread)
                return refuse("ZQtValueReader: gradient of unknown spread %lld refused", spread);
            if (coordinates < QGradient::LogicalMode || coordinates > QGradient::ObjectMode)
                return refuse("ZQtValueReader: gradient of unknown coordinate mode %lld refused", coordinates);
            if (interpolation < QGradient::ColorInterpolation || interpolation > QGradient::ComponentInterpolation)
                return refuse("ZQtValueReader: gradient of unknown interpolation %lld refused", interpolation);
            quint32 stops = 0;
            if (!takeCount(stops, realSize() + 11, "gradient"))
                return false;
            for (quint32 i = 0; i < stops; ++i) {
                double position = 0;
                if (!take(position))
                    return false;
                // Qt sorts stops by position: one without a position would move on every reading
                if (std::isnan(position))
                    return refuse("ZQtValueReader: gradient stop %lld without a position refused", i);
                if (!takeColor())
                    return false;
            }
            // Qt reads any type but linear and radial as conical
            if (type == QGradient::RadialGradient) {
                // Centre, focal point, radius
                double reals[5] = {};
                for (double &real : reals) {
                    if (!take(real))
                        return false;
                }
                focalPoint = QPointF(reals[2], reals[3]);
                radialRead = true;
            } else if (!takeReals(type == QGradient::LinearGradient ? 4 : 3)) {
                return false;
            }
        }
        return takeReals(9); // transform
    }

    bool takePen()
    {
        quint16 style = 0;
        bool flag = false;
        if (!take(style))
            return false;
        if ((style & Qt::MPenStyle) > Qt::CustomDashLine)
            return refuse("ZQtValueReader: pen of unknown style %lld refused", style & Qt::MPenStyle);
        quint32 dashes = 0;
        if (!take(flag) || !takeReal() || !takeBrush() || !takeReal() || !takeCount(dashes, realSize(), "dash pattern"))
            return false;
        for (quint32 i = 0; i < dashes; ++i) {
            if (!takeReal())
                return false;
        }
        return takeReal() && take(flag);
    }

    bool takeEasingCurve()
    {
        quint8 type = 0;
        quint64 function = 0;
        bool hasConfig = false;
        if (!take(type))
            return false;
        if (type >= QEasingCurve::Custom)
            return refuse("ZQtValueReader: easing curve of type %lld refused", type);
        in >> function;
        if (in.status() != QDataStream::Ok)
            return false;
        if (function != 0)
            return refuse("ZQtValueReader: easing curve naming a function address refused (%llx)",
                          static_cast<qint64>(function));
        out << function;
        if (!take(hasConfig))
            return false;
        if (!hasConfig)
            return true;
        if (!takeReals(3))
            return false;
        if (in.version() <= QDataStream::Qt_5_12)
            return true;
        quint32 count = 0;
        if (!takeCount(count, 2 * realSize(), "Bezier curve") || !takeReals(int(count) * 2))
            return false;
        return takeCount(count, 5 * realSize(), "TCB point list") && takeReals(int(count) * 5);
    }

    // A QDateTime: a zone named in it must be one the system knows, since Qt hands the name to the
    // zone database as a file name.
    bool takeDateTime()
    {
        qint64 julianDay = 0;
        quint32 milliseconds = 0;
        qint8 spec = 0;
        if (!take(julianDay) || !take(milliseconds) || !take(spec))
            return false;
        // Qt keeps a kind it does not know, and such a date crashes its writer
        if (spec < Qt::LocalTime || spec > Qt::TimeZone)
            return refuse("ZQtValueReader: date and time of unknown kind %lld refused", spec);
        if (spec == Qt::OffsetFromUTC) {
            qint32 offset = 0;
            return take(offset);
        }
        if (spec != Qt::TimeZone)
            return true;
        QString zone;
        if (!take(zone))
            return false;
        if (zone == QLatin1String("OffsetFromUtc")) {
            QString text;
            qint32 number = 0;
            if (!take(zone) || !take(number) || !take(text) || !take(text) || !take(number) || !take(text))
                return false;
        }
        if (!zone.isEmpty() && !qtValueZoneKnown(zone.toUtf8())) {
            qWarning("ZQtValueReader: date and time in unknown zone \"%s\" refused", qPrintable(zone.left(64)));
            in.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        return true;
    }

    QDataStream &in;
    QByteArray bytes;
    QDataStream out;
    // The focal point of the last radial gradient read, as the data holds it
    bool radialRead = false;
    QPointF focalPoint;
};

// Qt's reader moves a radial gradient's focal point inside its circle, and moves it again at
// each reading (a point far off or a negative radius never comes to rest): the brush keeps the
// focal point written, so that it writes the same bytes again.
void qtValueKeepFocalPoint(QBrush &brush, const QtValueCopy &copy)
{
    if (!copy.radialRead || brush.style() != Qt::RadialGradientPattern || !brush.gradient()
        || brush.gradient()->type() != QGradient::RadialGradient)
        return;
    QRadialGradient gradient = *static_cast<const QRadialGradient *>(brush.gradient());
    gradient.setFocalPoint(copy.focalPoint);
    const QTransform transform = brush.transform();
    brush = QBrush(gradient);
    brush.setTransform(transform);
}

void qtValueKeepFocalPoint(QPen &pen, const QtValueCopy &copy)
{
    QBrush brush = pen.brush();
    qtValueKeepFocalPoint(brush, copy);
    if (copy.radialRead)
        pen.setBrush(brush);
}

template <class T>
void qtValueKeepFocalPoint(T &, const QtValueCopy &)
{
}

// Hands the checked copy to Qt's own reader.
template <class T>
bool qtValueLoadChecked(QDataStream &stream, void *data, bool (QtValueCopy::*takeValue)())
{
    QtValueCopy copy(stream);
    if (!(copy.*takeValue)()) {
        if (stream.status() == QDataStream::Ok)
            stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    QDataStream checked(copy.bytes);
    checked.setVersion(stream.version());
    checked.setByteOrder(stream.byteOrder());
    checked.setFloatingPointPrecision(stream.floatingPointPrecision());
    T value;
    checked >> value;
    if (checked.status() != QDataStream::Ok || !checked.atEnd()) {
        qWarning("ZQtValueReader: a %s value was not read whole", QMetaType::typeName(qMetaTypeId<T>()));
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    qtValueKeepFocalPoint(value, copy);
    *static_cast<T *>(data) = value;
    return true;
}

// Whether the rectangles are in the banded order a region keeps them in: sorted by top, then
// left, rectangles of one band sharing top and bottom, and nothing overlapping.
bool qtValueRegionBanded(const QVector<QRect> &rects)
{
    for (int i = 0; i < rects.size(); ++i) {
        const QRect &r = rects.at(i);
        if (r.isEmpty())
            return false;
        if (i == 0)
            continue;
        const QRect &p = rects.at(i - 1);
        const bool sameBand = r.top() == p.top() && r.bottom() == p.bottom();
        if (sameBand ? r.left() <= p.right() : r.top() <= p.bottom())
            return false;
    }
    return true;
}

// A region: a byte array holding either nothing or the rectangle list Qt writes. The older
// operation forms (nested unions, point arrays) are refused.
bool qtValueReadRegion(QDataStream &stream, QRegion &region)
{
    constexpr qint32 regionRects = 10;
    constexpr int regionUnionLimit = 4096;
    QByteArray inner;
    stream >> inner;
    if (stream.status() != QDataStream::Ok)
        return false;
    region = QRegion();
    if (inner.isEmpty())
        return true;
    QDataStream in(inner);
    in.setVersion(stream.version());
    in.setByteOrder(stream.byteOrder());
    qint32 form = 0;
    quint32 count = 0;
    in >> form;
    if (in.status() == QDataStream::Ok && form != regionRects) {
        qWarning("ZQtValueReader: region in form %d refused", form);
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    in >> count;
    if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, count, 16, ZQtValueReader::MaxEntries)) {
        qWarning("ZQtValueReader: refused a region of %u rectangles that the data cannot hold", count);
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    QVector<QRect> rects;
    for (quint32 i = 0; i < count; ++i) {
        QRect rect;
        in >> rect;
        if (!rect.isEmpty())
            rects.append(rect);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        qWarning("ZQtValueReader: region data of %d bytes does not match its %u rectangles", inner.size(), count);
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    if (qtValueRegionBanded(rects)) {
        region.setRects(rects.constData(), rects.size());
        return true;
    }
    if (rects.size() > regionUnionLimit) {
        qWarning("ZQtValueReader: region of %d unordered rectangles refused", rects.size());
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (const QRect &rect : qAsConst(rects))
        region = region.united(rect);
    return true;
}

} // namespace

bool ZQtValueReader::handles(int typeId)
{
    switch (typeId) {
    case QMetaType::QPen:
    case QMetaType::QBrush:
    case QMetaType::QColor:
    case QMetaType::QRegion:
    case QMetaType::QEasingCurve:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

bool ZQtValueReader::read(QDataStream &stream, int typeId, void *data)
{
    switch (typeId) {
    case QMetaType::QPen:
        return qtValueLoadChecked<QPen>(stream, data, &QtValueCopy::takePen);
    case QMetaType::QBrush:
        return qtValueLoadChecked<QBrush>(stream, data, &QtValueCopy::takeBrush);
    case QMetaType::QColor:
        return qtValueLoadChecked<QColor>(stream, data, &QtValueCopy::takeColor);
    case QMetaType::QEasingCurve:
        return qtValueLoadChecked<QEasingCurve>(stream, data, &QtValueCopy::takeEasingCurve);
    case QMetaType::QDateTime:
        return qtValueLoadChecked<QDateTime>(stream, data, &QtValueCopy::takeDateTime);
    case QMetaType::QRegion:
        return qtValueReadRegion(stream, *static_cast<QRegion *>(data));
    default:
        return false;
    }
}

bool ZQtValueReader::readDateTime(QDataStream &stream, QDateTime &value)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    return qtValueLoadChecked<QDateTime>(stream, &value, &QtValueCopy::takeDateTime);
}
