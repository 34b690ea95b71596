#include "kinds/items/arttext/zwordanimations.h"

#include <QPainter>
#include <cmath>

namespace ColorfulWord {

void ZWordAnimation::wordWindow(double stagger, int index, int count, double &from, double &to)
{
    const double share = (1.0 - std::fabs(stagger)) / qMax(1, count);
    from = stagger >= 0 ? index * share : (count - index) * share;
    to = from + std::fabs(stagger);
}

void ZWordAnimation::drawWord(QPainter *painter, int index, int count, double progress, ZWordOption &option)
{
    double from = 0, to = 0;
    wordWindow(m_stagger, index, count, from, to);
    double q = 0;
    if (progress <= from)
        q = 0;
    else if (progress >= to)
        q = 1;
    else
        q = (progress - from) / (to - from);
    applyWord(painter, curve().valueForProgress(q), option);
}

void ZFadeWordAnimation::applyWord(QPainter *painter, double progress, ZWordOption &option)
{
    Q_UNUSED(option)
    applyOpacity(painter, progress);
}

double moveDistance(QPainter *painter, int moveDirection, int distance)
{
    if (distance != -1)
        return distance;
    const QRect viewport = painter->viewport();
    return moveDirection == 0 || moveDirection == 1 ? viewport.width() : viewport.height();
}

void moveRect(QRectF &rect, int moveDirection, double distance, bool wholePixels)
{
    if (wholePixels)
        distance = std::trunc(distance);
    switch (moveDirection) {
    case 0:
        rect.translate(-distance, 0);
        break;
    case 1:
        rect.translate(distance, 0);
        break;
    case 2:
        rect.translate(0, -distance);
        break;
    case 3:
        rect.translate(0, distance);
        break;
    default:
        break;
    }
}

void ZMoveWordAnimation::applyWord(QPainter *painter, double progress, ZWordOption &option)
{
    moveRect(option.rect, m_moveDirection, moveDistance(painter, m_moveDirection, m_distance) * remaining(progress),
             false);
}

void ZRotateWordAnimation::applyWord(QPainter *painter, double progress, ZWordOption &option)
{
    Q_UNUSED(painter)
    option.rotation = isIn() ? m_angle * progress : m_angle * (1.0 - progress);
}

void ZScaleWordAnimation::applyWord(QPainter *painter, double progress, ZWordOption &option)
{
    Q_UNUSED(painter)
    option.scale = isIn() ? 1.0 - (1.0 - m_scale) * (1.0 - progress) : 1.0 - (1.0 - m_scale) * progress;
}

} // namespace ColorfulWord
