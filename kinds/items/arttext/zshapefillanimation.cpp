#include "kinds/items/arttext/zshapefillanimation.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "kinds/items/arttext/zwordshadow.h"


namespace ColorfulWord {

namespace zshapefillanimation {
int cellsAlong(int side)
{
    return (side - 1) / ZShapeFillAnimation::CellSide + 1;
}
} // namespace zshapefillanimation

void ZShapeFillAnimation::prepare(const QImage &frame)
{
    m_mask = QImage(frame.size(), QImage::Format_ARGB32_Premultiplied);
    if (m_shape != 9)
        return;
    m_columns = zshapefillanimation::cellsAlong(frame.width());
    const int rows = zshapefillanimation::cellsAlong(frame.height());
    const int count = qMax(0, m_columns * rows);
    m_order.resize(count);
    for (int i = 0; i < count; ++i)
        m_order[i] = i;
    // Ticks of 100 ns of the system clock, the low 32 bits
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::mt19937 random(static_cast<std::uint32_t>(ticks));
    for (int i = count - 1; i > 0; --i) {
        std::uniform_int_distribution<int> pick(0, i);
        std::swap(m_order[i], m_order[pick(random)]);
    }
}

void ZShapeFillAnimation::drawFill(QImage &picture, double progress)
{
    if (picture.isNull())
        return;
    if (m_mask.size() != picture.size())
        m_mask = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
    m_mask.fill(Qt::transparent);
    double x = progress;
    if (m_expand == 0)
        x = 1.0 - x;
    {
        QPainter painter(&m_mask);
        paintShape(painter, picture.size(), x);
    }
    const bool keepInside = isIn() == (m_expand != 0);
    QPainter painter(&picture);
    painter.setCompositionMode(keepInside ? QPainter::CompositionMode_DestinationIn
                                          : QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, m_mask);
}

void ZShapeFillAnimation::paintShape(QPainter &painter, const QSize &size, double x)
{
    const double w = size.width() + m_feather;
    const double h = size.height() + m_feather;
    const QPointF centre = QRectF(QRect(QPoint(0, 0), size)).center();
    auto centred = [&centre](double width, double height) {
        return QRect(int(centre.x() - width / 2), int(centre.y() - height / 2), int(width), int(height));
    };
    switch (m_shape) {
    case 0: {
        const double r = std::sqrt(w * w + h * h) / 2 * x;
        if (r <= 0)
            break;
        QRadialGradient gradient(centre, r);
        gradient.setColorAt(0, Qt::white);
        if (r >= 8)
            gradient.setColorAt((r - 8) / r, Qt::white);
        gradient.setColorAt(1, Qt::transparent);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, r, r);
        break;
    }
    case 1:
        paintSoftRects(painter, {centred(w * x, h * x)});
        break;
    case 2:
        paintSoftRects(painter, {centred(w, h * x)});
        break;
    case 3:
        paintSoftRects(painter, {centred(w * x, h)});
        break;
    case 4:
        paintSoftRects(painter, {centred(w, h * x), centred(w * x, h)});
        break;
    case 5:
        paintSoftRects(painter, {QRect(0, 0, int(w), int(h * x))});
        break;
    case 6:
        paintSoftRects(painter, {QRect(0, 0, int(w * x), int(h))});
        break;
    case 7:
        paintBlinds(painter, size, x, false);
        break;
    case 8:
        paintBlinds(painter, size, x, true);
        break;
    case 9:
        paintSquares(painter, size, x);
        break;
    case 10:
        paintWheel(painter, size, x, 1);
        break;
    case 11:
        paintWheel(painter, size, x, 2);
        break;
    case 12:
        paintWheel(painter, size, x, 4);
        break;
    default:
        break;
    }
}

void ZShapeFillAnimation::paintSoftRects(QPainter &painter, const QVector<QRect> &rects)
{
    QImage soft(m_mask.size(), QImage::Format_ARGB32_Premultiplied);
    soft.fill(Qt::transparent);
    {
        QPainter onSoft(&soft);
        for (const QRect &rect : rects)
            onSoft.fillRect(rect, Qt::white);
    }
    qt_blurImage(&painter, soft, m_feather, false, true);
}

void ZShapeFillAnimation::paintBlinds(QPainter &painter, const QSize &size, double x, bool across)
{
    const double slat = (across ? size.width() : size.height()) / 6.0;
    const int slatPixels = qMax(1, int(slat));
    const int reveal = int((m_feather + slat) * x);
    QImage strip(across ? QSize(slatPixels, 1) : QSize(1, slatPixels), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter onStrip(&strip);
        // Opaque down to the soft edge, which fades over the feather's length
        if (across) {
            onStrip.fillRect(QRect(-m_feather, 0, reveal, 1), Qt::white);
            QLinearGradient edge(reveal - m_feather, 0, reveal, 0);
            edge.setColorAt(0, Qt::white);
            edge.setColorAt(1, Qt::transparent);
            onStrip.fillRect(QRect(reveal - m_feather, 0, m_feather, 1), edge);
        } else {
            onStrip.fillRect(QRect(0, -m_feather, 1, reveal), Qt::white);
            QLinearGradient edge(0, reveal - m_feather, 0, reveal);
            edge.setColorAt(0, Qt::white);
            edge.setColorAt(1, Qt::transparent);
            onStrip.fillRect(QRect(0, reveal - m_feather, 1, m_feather), edge);
        }
    }
    painter.fillRect(QRect(QPoint(0, 0), m_mask.size()), QBrush(strip));
}

void ZShapeFillAnimation::paintSquares(QPainter &painter, const QSize &size, double x)
{
    if (m_order.isEmpty() || m_columns <= 0)
        return;
    Q_UNUSED(size)
    const int count = m_order.size();
    const double step = 1.0 / count;
    for (int k = 0; k < count; ++k) {
        const double from = k * step;
        double opacity = 0;
        if (x < from)
            opacity = 0;
        else if (x > from + 2 * step)
            opacity = 1;
        else
            opacity = (x - from) / (2 * step);
        if (opacity <= 0)
            continue;
        const int cell = m_order.at(k);
        painter.setOpacity(opacity);
        painter.fillRect(QRect((cell % m_columns) * CellSide, (cell / m_columns) * CellSide, CellSide, CellSide),
                         Qt::white);
    }
    painter.setOpacity(1);
}

void ZShapeFillAnimation::paintWheel(QPainter &painter, const QSize &size, double x, int spokes)
{
    const QRect whole(QPoint(0, 0), m_mask.size());
    if (x <= 0)
        return;
    if (x >= 1) {
        painter.fillRect(whole, Qt::white);
        return;
    }
    Q_UNUSED(size)
    const double swept = (m_feather + 360.0) * x;
    const double full = (swept - m_feather) / 360.0;
    const double edge = swept / 360.0;
    QConicalGradient gradient(QRectF(whole).center(), spokes == 1 ? 90 : 0);
    // One sweep of a spoke: opaque from start, fading out at the sweep's edge, clear to the end
    auto addSweep = [&](double start, double base, double share) {
        gradient.setColorAt(start, Qt::white);
        if (full >= 0.01)
            gradient.setColorAt(base + full * share, Qt::white);
        if (edge <= 0.99)
            gradient.setColorAt(base + edge * share, Qt::transparent);
        gradient.setColorAt(base + share, Qt::transparent);
    };
    if (spokes == 1) {
        addSweep(0, 0, 1);
        painter.fillRect(whole, gradient);
        return;
    }
    if (spokes == 2) {
        addSweep(0, 0, 0.5);
        addSweep(0.5001, 0.5, 0.5);
        painter.fillRect(whole, gradient);
        return;
    }
    addSweep(0, 0, 0.25);
    addSweep(0.2501, 0.25, 0.25);
    painter.fillRect(whole, gradient);
    addSweep(0.5001, 0.5, 0.25);
    addSweep(0.7501, 0.75, 0.25);
    painter.fillRect(whole, gradient);
}

} // namespace ColorfulWord
