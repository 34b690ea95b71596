#include "kinds/items/arttext/zswitchanimation.h"

#include <QPainter>

namespace ColorfulWord {

void ZSwitchAnimation::setIn(QSharedPointer<ZAnimation> animation, double inStart)
{
    m_in = std::move(animation);
    m_inStart = inStart;
}

void ZSwitchAnimation::setOut(QSharedPointer<ZAnimation> animation, double outEnd)
{
    m_out = std::move(animation);
    m_outEnd = outEnd;
}

int ZSwitchAnimation::level(SwitchSide side) const
{
    const ZAnimation *which = animation(side);
    return which ? which->level() : 0;
}

void ZSwitchAnimation::prepare(const QImage &frame)
{
    if (m_out)
        m_out->prepare(frame);
    if (m_in)
        m_in->prepare(frame);
}

double ZSwitchAnimation::progress(SwitchSide side, double t) const
{
    const double d = m_duration;
    if (side == OutSide) {
        const double span = d * m_outEnd;
        return span > 0 ? t / span : (t >= 0 ? 1.0 : -1.0);
    }
    const double span = d - d * m_inStart;
    return span > 0 ? (t - d * m_inStart) / span : (t >= d * m_inStart ? 1.0 : -1.0);
}

bool ZSwitchAnimation::inWindow(SwitchSide side, double t) const
{
    const double p = progress(side, t);
    return p >= 0 && p <= 1;
}

void ZSwitchAnimation::drawWord(QPainter *painter, int index, int count, double t, ZWordOption &option,
                                SwitchSide side)
{
    ZAnimation *which = animation(side);
    if (which && inWindow(side, t))
        which->drawWord(painter, index, count, which->ease(progress(side, t)), option);
}

void ZSwitchAnimation::drawLine(QPainter *painter, double t, QRectF &rect, SwitchSide side)
{
    ZAnimation *which = animation(side);
    if (which && inWindow(side, t))
        which->drawLine(painter, which->ease(progress(side, t)), rect);
}

void ZSwitchAnimation::drawFill(QImage &picture, double t, SwitchSide side)
{
    ZAnimation *which = animation(side);
    if (which && inWindow(side, t))
        which->drawFill(picture, which->ease(progress(side, t)));
}

void ZSwitchAnimation::drawCompose(QPainter *painter, double t, const QImage &picture, SwitchSide side)
{
    if (!inWindow(side, t))
        return;
    painter->save();
    QRectF rect(painter->viewport());
    ZAnimation *which = animation(side);
    if (which && (which->level() & ComposeLevel))
        which->drawCompose(painter, which->ease(progress(side, t)), rect);
    painter->drawImage(rect, picture);
    painter->restore();
}

} // namespace ColorfulWord
