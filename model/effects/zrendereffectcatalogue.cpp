#include "model/effects/zrendereffectcatalogue.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QImageReader>
#include <algorithm>
#include <cmath>

void upgradeStoredEffects(ZDataPack &effects)
{
    const QString type = QStringLiteral("type");
    for (ZDataPack effect : effects.children()) {
        if (effect.value(type, 0).toInt() == ZRenderEffects::FormerMarquee
            && effect.contains(QStringLiteral("singleLength")) && effect.contains(QStringLiteral("colorList")))
            effect.setValue(type, ZRenderEffects::Marquee);
    }
}

namespace zrendereffectcatalogue {
constexpr int MaxMaskSide = 16384;
constexpr int MaxMaskPoints = 4096;

bool sideFits(int side)
{
    return side >= 1 && side <= MaxMaskSide;
}

QPainterPath shapePath(int kind, const QRectF &r)
{
    QPainterPath path;
    const QPointF c = r.center();
    const double w = r.width();
    const double h = r.height();
    auto polygon = [&](int corners, double turn, double inner) {
        QPolygonF points;
        const int count = inner > 0 ? corners * 2 : corners;
        for (int i = 0; i < count; ++i) {
            const double radius = (inner > 0 && i % 2) ? inner : 1.0;
            const double a = turn + i * 2 * M_PI / count;
            points << QPointF(c.x() + radius * w / 2 * std::cos(a), c.y() + radius * h / 2 * std::sin(a));
        }
        path.addPolygon(points);
        path.closeSubpath();
    };
    switch (kind) {
    case 1: // flower: five petals round a heart
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            const QPointF petal(c.x() + w / 4 * std::cos(a), c.y() + h / 4 * std::sin(a));
            path.addEllipse(petal, w / 4, h / 4);
        }
        path.addEllipse(c, w / 4, h / 4);
        path.setFillRule(Qt::WindingFill);
        break;
    case 2:
        polygon(4, -M_PI / 2, 0);
        break;
    case 3:
        polygon(3, -M_PI / 2, 0);
        break;
    case 4:
        polygon(6, 0, 0);
        break;
    case 5:
        path.addEllipse(r);
        break;
    case 6:
        polygon(5, -M_PI / 2, 0.382);
        break;
    case 7: { // heart
        path.moveTo(c.x(), r.top() + h * 0.3);
        path.cubicTo(c.x(), r.top(), r.left(), r.top(), r.left(), r.top() + h * 0.3);
        path.cubicTo(r.left(), r.top() + h * 0.6, c.x(), r.top() + h * 0.8, c.x(), r.bottom());
        path.cubicTo(c.x(), r.top() + h * 0.8, r.right(), r.top() + h * 0.6, r.right(), r.top() + h * 0.3);
        path.cubicTo(r.right(), r.top(), c.x(), r.top(), c.x(), r.top() + h * 0.3);
        break;
    }
    case 8:
        path.addRoundedRect(r, w / 8, h / 8);
        break;
    case 9: {
        const double side = std::min(w, h);
        path.addEllipse(c, side / 2, side / 2);
        break;
    }
    case 0: // logo: a bold ring
        path.addEllipse(r);
        path.addEllipse(r.adjusted(w / 4, h / 4, -w / 4, -h / 4));
        break;
    default:
        path.addRect(r);
    }
    return path;
}

// Opaque black outside the path, transparent inside.
QImage maskOfPath(const QSize &size, const QPainterPath &path)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(path, Qt::transparent);
    return image;
}
} // namespace zrendereffectcatalogue

QString maskToString(const st_CoverMaskStru &mask)
{
    QString text = QString::number(mask.kind);
    if (mask.kind == 12)
        return text;
    text += QLatin1Char('|');
    if (mask.kind == 10) {
        QStringList items;
        items << QStringLiteral("%1_%2").arg(mask.size.width()).arg(mask.size.height());
        for (const QPointF &point : mask.points)
            items << QString::number(point.x(), 'g', 6) + QLatin1Char('_') + QString::number(point.y(), 'g', 6);
        text += items.join(QLatin1Char(',')) + QLatin1Char('|');
    } else if (mask.kind == 11) {
        text += mask.path + QLatin1Char('|');
    }
    return text + (mask.reversed ? QLatin1Char('1') : QLatin1Char('0'));
}

bool parseMaskString(const QString &text, st_CoverMaskStru &mask)
{
    using namespace zrendereffectcatalogue;
    if (text.isEmpty())
        return true;
    st_CoverMaskStru read;
    const QStringList fields = text.split(QLatin1Char('|'));
    read.kind = fields.at(0).toInt();
    auto flagAt = [&fields](int index) { return fields.size() > index && fields.at(index).toInt() != 0; };
    if (read.kind == 10) {
        const QStringList items = fields.size() > 1 ? fields.at(1).split(QLatin1Char(',')) : QStringList();
        if (items.size() > MaxMaskPoints + 1)
            return false;
        if (!items.isEmpty()) {
            const QStringList size = items.at(0).split(QLatin1Char('_'));
            const int width = size.value(0).toInt();
            const int height = size.value(1).toInt();
            if (!sideFits(width) || !sideFits(height))
                return false;
            read.size = QSize(width, height);
        }
        for (int i = 1; i < items.size(); ++i) {
            const QStringList xy = items.at(i).split(QLatin1Char('_'));
            read.points.append(QPointF(xy.value(0).toFloat(), xy.value(1).toFloat()));
        }
        read.reversed = flagAt(2);
    } else if (read.kind == 11) {
        read.path = fields.value(1);
        read.reversed = flagAt(2);
    } else {
        read.reversed = flagAt(1);
    }
    mask = read;
    return true;
}

QImage polygonMaskImage(const QSize &size, const QVector<QPointF> &points)
{
    using namespace zrendereffectcatalogue;
    if (!sideFits(size.width()) || !sideFits(size.height()))
        return QImage();
    QPainterPath path;
    if (points.size() >= 3) {
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
    }
    return maskOfPath(size, path);
}

QImage builtInMaskImage(int kind, const QSize &size)
{
    using namespace zrendereffectcatalogue;
    const QSize use = sideFits(size.width()) && sideFits(size.height()) ? size : QSize(512, 512);
    if (kind == 13) {
        QImage clear(use, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        return clear;
    }
    return maskOfPath(use, shapePath(kind, QRectF(QPointF(0, 0), QSizeF(use))));
}

QImage maskImageFromFile(const QString &path)
{
    using namespace zrendereffectcatalogue;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (path.isEmpty() || !reader.canRead() || size.width() > MaxMaskSide || size.height() > MaxMaskSide)
        return builtInMaskImage(13);
    const QImage image = reader.read();
    return image.isNull() ? builtInMaskImage(13) : image.convertToFormat(QImage::Format_ARGB32);
}

