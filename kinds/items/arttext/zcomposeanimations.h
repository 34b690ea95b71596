#pragma once

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// Compose level: acts on the rectangle and opacity the whole line picture is drawn with.
class ZV_EXPORT ZComposeAnimation : public ZBasicAnimation
{
    Q_OBJECT

public:
    explicit ZComposeAnimation(int direction = DirectionIn) : ZBasicAnimation(direction) {}
    int level() const override { return ComposeLevel; }
};

// The picture slides in from or out to a side: direction 0 left, 1 right, 2 up, 3 down; distance
// -1 is the rectangle's width or height.
class ZV_EXPORT ZScrollAnimation : public ZComposeAnimation
{
    Q_OBJECT

public:
    explicit ZScrollAnimation(int direction = DirectionIn) : ZComposeAnimation(direction) {}
    void drawCompose(QPainter *painter, double progress, QRectF &rect) override;
    void setDirection(int scrollDirection) { m_scrollDirection = scrollDirection; }
    void setDistance(int distance) { m_distance = distance; }
    int scrollDirection() const { return m_scrollDirection; }
    int distance() const { return m_distance; }

private:
    int m_scrollDirection = 2;
    int m_distance = -1;
};

// The picture fades in or out.
class ZV_EXPORT ZFadeAnimation : public ZComposeAnimation
{
    Q_OBJECT

public:
    explicit ZFadeAnimation(int direction = DirectionIn) : ZComposeAnimation(direction) {}
    void drawCompose(QPainter *painter, double progress, QRectF &rect) override;
};

// The picture is squeezed from both sides (horizontal) or from top and bottom.
class ZV_EXPORT ZZoomAnimation : public ZComposeAnimation
{
    Q_OBJECT

public:
    ZZoomAnimation(int direction, bool horizontal) : ZComposeAnimation(direction), m_horizontal(horizontal) {}
    void drawCompose(QPainter *painter, double progress, QRectF &rect) override;
    bool isHorizontal() const { return m_horizontal; }

private:
    bool m_horizontal;
};

} // namespace ColorfulWord
