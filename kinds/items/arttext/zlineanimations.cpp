#include "kinds/items/arttext/zlineanimations.h"

#include <QPainter>

#include "kinds/items/arttext/zwordanimations.h"

namespace ColorfulWord {

void ZFadeLineAnimation::drawLine(QPainter *painter, double progress, QRectF &rect)
{
    Q_UNUSED(rect)
    applyOpacity(painter, progress);
}

void ZScaleLineAnimation::drawLine(QPainter *painter, double progress, QRectF &rect)
{
    Q_UNUSED(painter)
    const double cut = rect.width() / 2 * remaining(progress);
    rect.adjust(cut, 0, -cut, 0);
}

void ZMoveLineAnimation::drawLine(QPainter *painter, double progress, QRectF &rect)
{
    moveRect(rect, m_moveDirection, moveDistance(painter, m_moveDirection, m_distance) * remaining(progress), true);
}

} // namespace ColorfulWord
