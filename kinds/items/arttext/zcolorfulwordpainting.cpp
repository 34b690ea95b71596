// The painting of the art-text renderer: lines character by character, the still and switch
// pictures, the scroll strip and the gradient spread.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "kinds/items/arttext/zcolorfulword.h"

namespace ColorfulWord {

namespace zcolorfulwordpainting {
constexpr int LeftVCentre = 0x81;
constexpr int RightVCentre = 0x82;
constexpr int LeftVCentreSingle = 0x181;

QPen brushPen(const QBrush &brush)
{
    return QPen(brush, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace zcolorfulwordpainting

using namespace zcolorfulwordpainting;

int ZColorfulWord::gradientAngle(const QPointF &start, const QPointF &finalStop)
{
    const double dx = finalStop.x() - start.x();
    const double dy = finalStop.y() - start.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0)
        return 0;
    // Rounded to the nearest degree: cut toward zero, a rise straight up would give 269
    const int a = int(std::floor(std::asin(dy / d) * 180 / M_PI + 0.5));
    if (dx > 0)
        return dy >= 0 ? a : a + 360;
    return 180 - a;
}

QLinearGradient ZColorfulWord::makeLinearGradient(const QRect &rect, const QGradientStops &stops, int angle)
{
    QLinearGradient gradient;
    gradient.setStops(stops);
    const double w = rect.width();
    const double h = rect.height();
    if (angle < 90 || (angle >= 180 && angle < 270)) {
        const QPointF origin = rect.topLeft();
        const double r = qDegreesToRadians(double(angle));
        const double k = std::tan(r);
        const double c = std::cos(r);
        const double m = (k * h + w) * c * c;
        const QPointF end = origin + QPointF(std::trunc(m), std::trunc(m * k));
        if (angle < 90) {
            gradient.setStart(origin);
            gradient.setFinalStop(end);
        } else {
            gradient.setStart(end);
            gradient.setFinalStop(origin);
        }
        return gradient;
    }
    const QPointF origin = rect.topRight() + QPointF(1, 0);
    const double r = qDegreesToRadians(double(angle - 90));
    const double k = std::tan(r);
    const double c = std::cos(r);
    const double m = (k * w + h) * c * c;
    const QPointF end = QPointF(rect.topLeft()) + QPointF(std::trunc(w - m * k), std::trunc(m));
    if (angle < 180) {
        gradient.setStart(origin);
        gradient.setFinalStop(end);
    } else {
        gradient.setStart(end);
        gradient.setFinalStop(origin);
    }
    return gradient;
}

void ZColorfulWord::drawLine(QPainter *painter, int lineIndex, double t, const WordHook &wordHook,
                             const LineHook &lineHook)
{
    const QString text = m_layout.text();
    if (text.isEmpty() || lineIndex < 0 || lineIndex >= m_layout.lineCount())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QTextLine line = m_layout.lineAt(lineIndex);
    QRectF lineRect = line.naturalTextRect();
    const double viewHeight = painter->viewport().height();
    if (m_param.alignment & 0x20)
        lineRect.moveTop(0);
    else if (m_param.alignment & 0x40)
        lineRect.moveTop(viewHeight - lineRect.height());
    else
        lineRect.moveTop((viewHeight - lineRect.height()) / 2);
    const QFont font = m_layout.font();
    painter->setFont(font);
    const int start = line.textStart();
    const int count = line.textLength();
    const QFontMetricsF metrics(font, painter->device());
    const double ascent = metrics.ascent();
    if (m_param.brush.style() == Qt::LinearGradientPattern) {
        const auto *stored = static_cast<const QLinearGradient *>(m_param.brush.gradient());
        m_param.brush = QBrush(makeLinearGradient(lineRect.toRect(), stored->stops(),
                                                  gradientAngle(stored->start(), stored->finalStop())));
    }
    QRectF charRect = painter->boundingRect(lineRect, LeftVCentre, text.mid(start, 1));
    QRectF running = lineRect;
    for (int k = 0; k < count; ++k) {
        painter->save();
        QPainterPath path;
        const QString ch = text.mid(start + k, 1);
        ZWordOption option{charRect, 1.0, 0.0};
        if (wordHook)
            wordHook(painter, k, count, t, option);
        const double w = option.rect.width();
        const double h = option.rect.height();
        painter->translate(option.rect.center());
        QRectF rect(-w / 2, -h / 2, w, h);
        painter->rotate(option.rotation);
        path.addText(rect.left(), rect.top() + ascent, font, ch);
        painter->scale(option.scale, option.scale);
        QBrush fixed = m_param.brush;
        fixed.setTransform(painter->transform().inverted());
        painter->setPen(brushPen(fixed));
        painter->drawText(rect, LeftVCentre, ch);
        painter->setPen(m_param.outlinePen);
        if (m_param.outline)
            painter->drawPath(path);
        if (k + 1 < count) {
            // The pair measured together keeps the kerning between neighbours
            const QRectF pair = painter->boundingRect(running, LeftVCentre, text.mid(start + k, 2));
            charRect = painter->boundingRect(pair, RightVCentre, text.mid(start + k + 1, 1));
            running.moveLeft(charRect.left());
        }
        painter->restore();
    }
    if (!m_param.underline)
        return;
    painter->save();
    const QString trimmed = text.mid(start, count).trimmed();
    QRectF bar(lineRect.left(), lineRect.top() + metrics.tightBoundingRect(trimmed).bottom() + ascent, lineRect.width(),
               metrics.lineWidth());
    if (lineHook)
        lineHook(painter, t, bar);
    painter->fillRect(bar, m_param.brush);
    painter->setPen(m_param.outlinePen);
    if (m_param.outline)
        painter->drawRect(bar);
    painter->restore();
}

const QImage &ZColorfulWord::staticLineImage(int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= m_lineCache.size()) {
        m_missingLine = QImage(m_frame.size(), QImage::Format_ARGB32_Premultiplied);
        m_missingLine.fill(Qt::transparent);
        return m_missingLine;
    }
    QImage &slot = m_lineCache[lineIndex];
    if (slot.isNull()) {
        slot = QImage(m_frame.size(), QImage::Format_ARGB32_Premultiplied);
        slot.fill(Qt::transparent);
        QPainter painter(&slot);
        drawLine(&painter, lineIndex, 0, {}, {});
    }
    return slot;
}

const QImage &ZColorfulWord::lineImage(int lineIndex, SwitchSide side, double t)
{
    if (lineIndex == -1) {
        if (m_missingLine.size() != QSize(100, 100))
            m_missingLine = QImage(100, 100, QImage::Format_ARGB32_Premultiplied);
        m_missingLine.fill(Qt::transparent);
        return m_missingLine;
    }
    if (!m_switch || m_switch->level(side) == 0)
        return staticLineImage(lineIndex);
    QImage &scratch = m_scratch[side];
    if (scratch.isNull() || scratch.size() != m_frame.size())
        scratch = QImage(m_frame.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    const QSharedPointer<ZSwitchAnimation> animation = m_switch;
    drawLine(
        &painter, lineIndex, t,
        [animation, side](QPainter *p, int index, int count, double time, ZWordOption &option) {
            animation->drawWord(p, index, count, time, option, side);
        },
        [animation, side](QPainter *p, double time, QRectF &rect) { animation->drawLine(p, time, rect, side); });
    return scratch;
}

QImage ZColorfulWord::paintStrip(const QString &text)
{
    const QFontMetricsF metrics(m_param.font);
    const int height = m_frame.height();
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, 8192, height), LeftVCentreSingle, text);
    const int width = int(std::ceil(bounds.width())) + m_param.scrollGap;
    if (width <= 0 || height <= 0)
        return QImage();
    QImage strip(width, height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    if (m_param.brush.style() == Qt::LinearGradientPattern) {
        const auto *stored = static_cast<const QLinearGradient *>(m_param.brush.gradient());
        m_param.brush = QBrush(makeLinearGradient(bounds.toRect(), stored->stops(),
                                                  gradientAngle(stored->start(), stored->finalStop())));
    }
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_param.font);
    painter.setPen(brushPen(m_param.brush));
    painter.drawText(strip.rect(), LeftVCentreSingle, text);
    const double ascent = metrics.ascent();
    if (m_param.outline) {
        QPainterPath path;
        path.addText(bounds.left(), bounds.top() + ascent, m_param.font, text);
        painter.setPen(m_param.outlinePen);
        painter.drawPath(path);
    }
    if (m_param.underline) {
        painter.setPen(brushPen(m_param.brush));
        const QRectF bar(bounds.left(), bounds.top() + ascent + metrics.tightBoundingRect(text).bottom(),
                         bounds.width(), metrics.lineWidth());
        painter.fillRect(bar, m_param.brush);
        if (m_param.outline) {
            painter.setPen(m_param.outlinePen);
            painter.drawRect(bar);
        }
    }
    return strip;
}

} // namespace ColorfulWord
