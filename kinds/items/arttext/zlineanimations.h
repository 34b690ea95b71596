#pragma once

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// Line level: acts on the underline bar.
class ZV_EXPORT ZLineAnimation : public ZBasicAnimation
{
    Q_OBJECT

public:
    explicit ZLineAnimation(int direction = DirectionIn) : ZBasicAnimation(direction) {}
    int level() const override { return LineLevel; }
};

// The bar fades in or out.
class ZV_EXPORT ZFadeLineAnimation : public ZLineAnimation
{
    Q_OBJECT

public:
    explicit ZFadeLineAnimation(int direction = DirectionIn) : ZLineAnimation(direction) {}
    void drawLine(QPainter *painter, double progress, QRectF &rect) override;
};

// The bar shrinks from both ends by width / 2 of the way still to go.
class ZV_EXPORT ZScaleLineAnimation : public ZLineAnimation
{
    Q_OBJECT

public:
    explicit ZScaleLineAnimation(int direction = DirectionIn) : ZLineAnimation(direction) {}
    void drawLine(QPainter *painter, double progress, QRectF &rect) override;
};

// The bar moves by the move rule in whole pixels (direction 0 left, 1 right, 2 up, 3 down).
class ZV_EXPORT ZMoveLineAnimation : public ZLineAnimation
{
    Q_OBJECT

public:
    explicit ZMoveLineAnimation(int direction = DirectionIn) : ZLineAnimation(direction) {}
    void drawLine(QPainter *painter, double progress, QRectF &rect) override;
    void setDirection(int moveDirection) { m_moveDirection = moveDirection; }
    void setDistance(int distance) { m_distance = distance; }
    int moveDirection() const { return m_moveDirection; }
    int distance() const { return m_distance; }

private:
    int m_moveDirection = 0;
    int m_distance = -1;
};

} // namespace ColorfulWord
