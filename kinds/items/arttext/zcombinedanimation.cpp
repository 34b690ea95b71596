#include "kinds/items/arttext/zcombinedanimation.h"

namespace ColorfulWord {

void ZCombinedAnimation::add(QSharedPointer<ZAnimation> animation, double start, double end)
{
    if (animation)
        m_parts.append(Part{start, end, std::move(animation)});
}

int ZCombinedAnimation::level() const
{
    int levels = 0;
    for (const Part &part : m_parts)
        levels |= part.animation->level();
    return levels;
}

void ZCombinedAnimation::prepare(const QImage &frame)
{
    for (const Part &part : qAsConst(m_parts))
        part.animation->prepare(frame);
}

template <class Run>
void ZCombinedAnimation::forParts(int levelBit, double progress, Run run)
{
    for (const Part &part : qAsConst(m_parts)) {
        if (!(part.animation->level() & levelBit) || progress < part.start || progress > part.end)
            continue;
        const double span = part.end - part.start;
        const double own = span > 0 ? (progress - part.start) / span : 1.0;
        run(*part.animation, part.animation->ease(own));
    }
}

void ZCombinedAnimation::drawWord(QPainter *painter, int index, int count, double progress, ZWordOption &option)
{
    forParts(WordLevel, progress,
             [&](ZAnimation &part, double own) { part.drawWord(painter, index, count, own, option); });
}

void ZCombinedAnimation::drawLine(QPainter *painter, double progress, QRectF &rect)
{
    forParts(LineLevel, progress, [&](ZAnimation &part, double own) { part.drawLine(painter, own, rect); });
}

void ZCombinedAnimation::drawFill(QImage &picture, double progress)
{
    forParts(FillLevel, progress, [&](ZAnimation &part, double own) { part.drawFill(picture, own); });
}

void ZCombinedAnimation::drawCompose(QPainter *painter, double progress, QRectF &rect)
{
    forParts(ComposeLevel, progress, [&](ZAnimation &part, double own) { part.drawCompose(painter, own, rect); });
}

} // namespace ColorfulWord
