#include "base/core/zutility.h"

#include "engine/playback/playbacktypes.h"
#include "base/core/iengineaccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTextCodec>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
QTextCodec *utilityByteCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("GB18030");
    return codec ? codec : QTextCodec::codecForLocale();
}

QString utilityFormatted(const char *format, double value)
{
    char buffer[32];
    std::memset(buffer, 0, sizeof buffer);
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLocal8Bit(buffer);
}

int utilityEvenRound(float value)
{
    return int(std::lround(value)) & ~1;
}

QString utilityReadResourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
} // namespace

QString formatDurationMs(qint64 ms)
{
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 1000 - hours * 3600) / 60;
    const qint64 seconds = ms / 1000 - (ms / 60000) * 60;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), static_cast<long long>(seconds));
}

QString formatByteSize(qint64 n)
{
    if (n < 0)
        return QCoreApplication::translate("ZUtility", "未知");
    if (n / 1024 == 0) {
        char buffer[32] = {0};
        std::snprintf(buffer, sizeof buffer, "%dBytes", int(n));
        return QString::fromLocal8Bit(buffer);
    }
    if (n / 1048576 == 0)
        return utilityFormatted("%.2fKB", float(n) * (1.0f / 1024.0f));
    if (n / 1073741824 == 0)
        return utilityFormatted("%.2fM", float(n) * std::ldexp(1.0f, -20));
    if (n / 1099511627776LL == 0)
        return utilityFormatted("%.2fG", float(n) * std::ldexp(1.0f, -30));
    return QString();
}

QString elideText(const QString &text, const QFont &font, int width)
{
    QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QString elideFileName(const QString &path, const QFont &font, int width)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString base = path.left(path.size() - extension.size());
    QFontMetrics metrics(font);
    const int room = width - metrics.horizontalAdvance(extension);
    if (metrics.horizontalAdvance(base) > room)
        base = metrics.elidedText(base, Qt::ElideRight, room);
    return base + extension;
}

QString truncateText(const QString &text, int count)
{
    if (count >= text.size())
        return text;
    return text.left(qMax(count, 0)) + QStringLiteral("...");
}

QString truncateTextBytes(const QString &text, int byteCount)
{
    QTextCodec *codec = utilityByteCodec();
    const QByteArray bytes = codec->fromUnicode(text);
    if (byteCount >= bytes.size())
        return text;

    const QByteArray head = bytes.left(qMax(byteCount, 0));
    QString kept = codec->toUnicode(head);
    // A character cut in two converts back as a replacement character
    if (codec->fromUnicode(kept).size() < head.size())
        kept += QChar(QChar::ReplacementCharacter);
    return kept + QStringLiteral("...");
}

QString fromWideText(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

QColor colorFromArgb(quint32 argb)
{
    return QColor((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff);
}

quint32 colorToArgb(const QColor &color)
{
    return (quint32(color.alpha()) << 24) | (quint32(color.red()) << 16) | (quint32(color.green()) << 8)
           | quint32(color.blue());
}

quint32 opaqueRgb(int red, int green, int blue)
{
    return quint32(blue) + (quint32(red) << 16) + (quint32(green) << 8) + (255u << 24);
}

void fitSizeKeepRatio(int width, int height, float &ratio, int &outWidth, int &outHeight)
{
    const float delta = ratio - 1.0f;
    if (delta > -0.00001f && delta < 0.00001f) {
        outWidth = width;
        outHeight = height;
        return;
    }
    if (width <= 0 || height <= 0 || !(ratio > 0.0f) || !std::isfinite(ratio)) {
        // No display size can be derived from an empty frame or a broken ratio
        outWidth = qMax(width, 0);
        outHeight = qMax(height, 0);
        return;
    }
    ratio = float(width) / float(height) * ratio;
    outHeight = height;
    outWidth = utilityEvenRound(ratio * float(height));
    if (outWidth > width) {
        outWidth = width;
        outHeight = utilityEvenRound(float(width) / ratio);
    }
}

void fitSizeCentered(int width, int height, int ratioNum, int ratioDen, int &outX, int &outY)
{
    if (ratioNum <= 0 || ratioDen <= 0) {
        outX = 0;
        outY = 0;
        return;
    }
    const float ratio = float(ratioNum) / float(ratioDen);
    int fw = utilityEvenRound(float(height) * ratio);
    int fh = height;
    if (width < fw) {
        fh = utilityEvenRound(float(width) / ratio);
        fw = width;
    }
    outX = (width - fw) / 2;
    outY = (height - fh) / 2;
}

QRect centeredRect(const QRect &outer, const QSize &size)
{
    const int dx = qMax(0, (outer.width() - size.width()) / 2);
    const int dy = qMax(0, (outer.height() - size.height()) / 2);
    return outer.adjusted(dx, dy, -dx, -dy);
}

QPointF rotatePoint(const QPointF &point, const QPointF &centre, float angle)
{
    const float a = float(double(angle) * 3.141592653589 / 180.0);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const double x = (point.x() - centre.x()) * c - (point.y() - centre.y()) * s + centre.x();
    const double y = (point.x() - centre.x()) * s + (point.y() - centre.y()) * c + centre.y();
    return QPointF(x, y);
}

float pointLength(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

float pointDistance(const QPointF &a, const QPointF &b)
{
    const int dx = int(std::fabs(a.x() - b.x()));
    const int dy = int(std::fabs(a.y() - b.y()));
    return std::sqrt(float(dx) * float(dx) + float(dy) * float(dy));
}

double signedDistanceToLine(const QPointF &point, const QLineF &line)
{
    const QPointF v = point - line.p1();
    const QPointF w = line.p2() - line.p1();
    const double length = std::sqrt(w.x() * w.x() + w.y() * w.y());
    if (length == 0.0)
        return 0.0; // a degenerate line has no side
    return (v.x() * w.y() - v.y() * w.x()) / length;
}

std::array<QPointF, 4> mapPointsToFrame(const std::array<QPointF, 4> &corners, const std::array<QPointF, 4> &points)
{
    const QLineF leftEdge(corners[0], corners[2]);
    const QLineF topEdge(corners[0], corners[1]);
    std::array<QPointF, 4> mapped;
    for (size_t i = 0; i < points.size(); ++i)
        mapped[i] = QPointF(signedDistanceToLine(points[i], leftEdge), -signedDistanceToLine(points[i], topEdge));
    return mapped;
}

PointRect pointRectFromPoints(const std::array<QPointF, 4> &corners)
{
    PointRect rect;
    for (int i = 0; i < 4; ++i)
        rect.pt[i] = PointD{corners[size_t(i)].x(), corners[size_t(i)].y()};
    return rect;
}

std::array<QPointF, 4> pointRectToPoints(const PointRect &rect)
{
    std::array<QPointF, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] = QPointF(rect.pt[i].x, rect.pt[i].y);
    return corners;
}

QString PointRect::toString() const
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        if (i)
            text += QLatin1Char(',');
        text += QString::number(pt[i].x, 'g', QLocale::FloatingPointShortest) + QLatin1Char(',')
                + QString::number(pt[i].y, 'g', QLocale::FloatingPointShortest);
    }
    return text;
}

QIcon iconFromImageStrip(const QString &path)
{
    QIcon icon;
    const QPixmap strip(path);
    if (strip.isNull())
        return icon;
    const int frameWidth = strip.width() / 4;
    const QIcon::Mode modes[4] = {QIcon::Disabled, QIcon::Normal, QIcon::Active, QIcon::Selected};
    for (int i = 0; i < 4; ++i)
        icon.addPixmap(strip.copy(i * frameWidth, 0, frameWidth, strip.height()), modes[i], QIcon::Off);
    return icon;
}

void releaseMediaFileInfo(FILE_INFO &info, const IEngineAccess *loader)
{
    if (!loader)
        loader = engineAccess();
    auto release = [loader](BSTR &text) {
        if (loader)
            loader->freeString(text);
        text = nullptr;
    };
    release(info.fileName);
    release(info.formatName);
    const int videoCount = qBound(0, int(info.videoCount), kFileInfoMaxStreams);
    for (int i = 0; i < videoCount; ++i) {
        release(info.video[i].codecName);
        release(info.video[i].pixelFormatName);
        release(info.video[i].reservedText);
    }
    const int audioCount = qBound(0, int(info.audioCount), kFileInfoMaxStreams);
    for (int i = 0; i < audioCount; ++i) {
        release(info.audio[i].codecName);
        release(info.audio[i].sampleFormatName);
        release(info.audio[i].reservedText);
        release(info.audio[i].language);
    }
}

QString loadApplicationStyleSheet()
{
    return utilityReadResourceText(QStringLiteral(":/Zorvane/Resources/Zorvane.qss"));
}

QString loadDialogStyleSheet()
{
    return utilityReadResourceText(QStringLiteral(":/Zorvane/Resources/ZorvaneDialog.qss"));
}

const StyleSheetTable &styleSheetTable()
{
    static const StyleSheetTable table{{0, QStringLiteral("qss_dlg_aio_demand_config.qss")}};
    return table;
}

QString styleSheetPath(const StyleSheetTable &table, int id)
{
    return QStringLiteral(":/Zorvane/Resources/") + table.value(id);
}

void applyStyleSheet(const StyleSheetTable &table, int id, QWidget *widget)
{
    if (!widget)
        return;
    // An absent id names the folder, which reads as nothing
    widget->setStyleSheet(table.contains(id) ? utilityReadResourceText(styleSheetPath(table, id)) : QString());
}

void releaseStyleSheet(const StyleSheetTable &table, int id, QWidget *content)
{
    Q_UNUSED(content)
    styleSheetPath(table, id);
}
