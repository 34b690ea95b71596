#include "base/core/zpicturelimits.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cmath>

namespace {

QSize effectiveLimit(const QSize &limit)
{
    return limit.isEmpty() ? QSize(ZPictureLimits::MaxSide, ZPictureLimits::MaxSide) : limit;
}

void refuseOverBudget(const QString &name, const QSize &size, const ZPictureLimits::Budget &budget)
{
    qWarning("ZPictureLimits: %s refused: a picture of %d x %d pixels is beyond the %lld pixels left of the %lld "
             "its source may decode in all",
             qPrintable(name), size.width(), size.height(), budget.left(), ZPictureLimits::MaxTotalPixels);
}

QImage readChecked(QImageReader &reader, const QString &name, const QSize &limit, bool *refused,
                   ZPictureLimits::Budget *budget = nullptr)
{
    if (refused)
        *refused = false;
    const QSize size = reader.size();
    if (!size.isValid())
        return QImage(); // no picture the reader knows, or one that does not tell its size
    if (!ZPictureLimits::fits(size, limit)) {
        qWarning("ZPictureLimits: %s refused: %s", qPrintable(name), qPrintable(ZPictureLimits::refusal(size, limit)));
        if (refused)
            *refused = true;
        return QImage();
    }
    if (budget && !budget->take(size)) {
        refuseOverBudget(name, size, *budget);
        if (refused)
            *refused = true;
        return QImage();
    }
    return reader.read();
}

// Skips a PNG file's chunks (length, type, data, check sum) up to and with IEND.
bool skipPng(QDataStream &stream)
{
    if (stream.skipRawData(8) != 8)
        return false;
    for (;;) {
        quint32 length = 0;
        char type[4];
        stream >> length;
        if (stream.readRawData(type, 4) != 4 || stream.status() != QDataStream::Ok || length > 0x7ffffff0u)
            return false;
        if (stream.skipRawData(int(length) + 4) != int(length) + 4)
            return false;
        if (qstrncmp(type, "IEND", 4) == 0)
            return true;
    }
}

} // namespace

bool ZPictureLimits::Budget::take(const QSize &size)
{
    const qint64 pixels = qint64(qMax(0, size.width())) * qMax(0, size.height());
    if (pixels > m_left)
        return false;
    m_left -= pixels;
    return true;
}

bool ZPictureLimits::fits(const QSize &size, const QSize &limit)
{
    const QSize bound = effectiveLimit(limit);
    return size.width() >= 1 && size.height() >= 1 && size.width() <= bound.width() && size.height() <= bound.height()
           && (!limit.isEmpty() || qint64(size.width()) * size.height() <= MaxPixels);
}

QSize ZPictureLimits::fittedSize(const QSize &size)
{
    if (size.isEmpty() || fits(size))
        return size;
    QSize fitted = size.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio);
    const qint64 pixels = qint64(fitted.width()) * fitted.height();
    if (pixels > MaxPixels) {
        const double scale = std::sqrt(double(MaxPixels) / double(pixels));
        fitted = QSize(qMax(1, int(fitted.width() * scale)), qMax(1, int(fitted.height() * scale)));
    }
    return fitted.expandedTo(QSize(1, 1));
}

QString ZPictureLimits::refusal(const QSize &size, const QSize &limit)
{
    const QSize bound = effectiveLimit(limit);
    QString text = QStringLiteral("a picture of %1 x %2 pixels is beyond the limit of %3 x %4 pixels")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(bound.width())
                       .arg(bound.height());
    if (limit.isEmpty())
        text += QStringLiteral(" and %1 pixels in all").arg(MaxPixels);
    return text;
}

QImage ZPictureLimits::readFile(const QString &path, const QSize &limit, bool *refused, Budget *budget)
{
    // A pipe or a device named as a picture would hold the reader or never end
    if (!QFileInfo(path).isFile()) {
        if (refused)
            *refused = false;
        return QImage();
    }
    QImageReader reader(path);
    return readChecked(reader, path, limit, refused, budget);
}

QImage ZPictureLimits::readBytes(const QByteArray &bytes, const char *format, const QSize &limit, bool *refused)
{
    if (refused)
        *refused = false;
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    return readChecked(reader, QStringLiteral("a picture of %1 bytes").arg(bytes.size()), limit, refused);
}

ZPictureLimits::Outcome ZPictureLimits::readStream(QDataStream &stream, QImage &image, const QSize &limit,
                                                   Budget *budget)
{
    image = QImage();
    if (stream.status() != QDataStream::Ok)
        return Damaged;
    QIODevice *device = stream.device();
    if (!device || stream.version() < 5) {
        // Older forms carry no null marker and may hold any format
        stream.setStatus(QDataStream::ReadCorruptData);
        return Damaged;
    }
    // marker (4), PNG signature (8), IHDR length and type (8), width (4), height (4)
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    const QByteArray head = device->peek(28);
    if (head.size() >= 4 && qFromBigEndian<qint32>(head.constData()) == 0) {
        stream.skipRawData(4); // the null picture
        return Read;
    }
    if (head.size() < 28 || head.mid(4, 8) != QByteArray(signature, 8) || head.mid(16, 4) != "IHDR") {
        qWarning("ZPictureLimits: refused a stored picture without a PNG header");
        stream.setStatus(QDataStream::ReadCorruptData);
        return Damaged;
    }
    const quint32 width = qFromBigEndian<quint32>(head.constData() + 20);
    const quint32 height = qFromBigEndian<quint32>(head.constData() + 24);
    const QSize size(int(qMin<quint32>(width, INT_MAX)), int(qMin<quint32>(height, INT_MAX)));
    const bool fitting = fits(size, limit);
    if (!fitting || (budget && !budget->take(size))) {
        if (fitting)
            refuseOverBudget(QStringLiteral("a stored picture"), size, *budget);
        else
            qWarning("ZPictureLimits: stored picture refused: %s", qPrintable(refusal(size, limit)));
        stream.skipRawData(4);
        if (!skipPng(stream)) {
            if (stream.status() == QDataStream::Ok)
                stream.setStatus(QDataStream::ReadPastEnd);
            return Damaged;
        }
        return Refused;
    }
    stream >> image;
    return stream.status() == QDataStream::Ok ? Read : Damaged;
}
