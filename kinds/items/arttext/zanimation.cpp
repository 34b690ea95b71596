#include "kinds/items/arttext/zanimation.h"

#include <QPainter>

namespace ColorfulWord {

ZAnimation::ZAnimation(int direction) : m_direction(direction)
{
}

void ZAnimation::applyOpacity(QPainter *painter, double x) const
{
    painter->setOpacity(isIn() ? x : 1.0 - x);
}

} // namespace ColorfulWord
