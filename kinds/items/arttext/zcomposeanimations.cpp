#include "kinds/items/arttext/zcomposeanimations.h"

#include <QPainter>
#include <cmath>

namespace ColorfulWord {

void ZScrollAnimation::drawCompose(QPainter *painter, double progress, QRectF &rect)
{
    Q_UNUSED(painter)
    const double across = m_distance == -1 ? std::trunc(rect.width()) : m_distance;
    const double down = m_distance == -1 ? std::trunc(rect.height()) : m_distance;
    const double x = progress;
    switch (m_scrollDirection) {
    case 0:
        rect.moveLeft(std::trunc(-across * x) + (isIn() ? across : 0));
        break;
    case 1:
        rect.moveLeft(std::trunc(across * x) - (isIn() ? across : 0));
        break;
    case 2:
        rect.moveTop(std::trunc(-down * x) + (isIn() ? down : 0));
        break;
    case 3:
        rect.moveTop(std::trunc(down * x) - (isIn() ? down : 0));
        break;
    default:
        break;
    }
}

void ZFadeAnimation::drawCompose(QPainter *painter, double progress, QRectF &rect)
{
    Q_UNUSED(rect)
    applyOpacity(painter, progress);
}

void ZZoomAnimation::drawCompose(QPainter *painter, double progress, QRectF &rect)
{
    Q_UNUSED(painter)
    const double y = remaining(progress);
    if (m_horizontal) {
        const double cut = rect.width() / 2 * y;
        rect.adjust(cut, 0, -cut, 0);
    } else {
        const double cut = rect.height() / 2 * y;
        rect.adjust(0, cut, 0, -cut);
    }
}

} // namespace ColorfulWord
