#pragma once

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// Word level: each character runs in its own part of the window (the stagger), the curve applied
// to that part's progress.
class ZV_EXPORT ZWordAnimation : public ZBasicAnimation
{
    Q_OBJECT

public:
    explicit ZWordAnimation(int direction = DirectionIn) : ZBasicAnimation(direction) {}
    int level() const override { return WordLevel; }
    double ease(double progress) const override { return progress; }
    // Character index of count over [a, a + |stagger|]; a negative stagger runs from the last one.
    void drawWord(QPainter *painter, int index, int count, double progress, ZWordOption &option) override;
    // The window of character index of count under the stagger.
    static void wordWindow(double stagger, int index, int count, double &from, double &to);
    virtual void applyWord(QPainter *painter, double progress, ZWordOption &option) = 0;

    void setStagger(double stagger) { m_stagger = stagger; }
    double stagger() const { return m_stagger; }

private:
    double m_stagger = 0.8;
};

// The character fades in or out.
class ZV_EXPORT ZFadeWordAnimation : public ZWordAnimation
{
    Q_OBJECT

public:
    explicit ZFadeWordAnimation(int direction = DirectionIn) : ZWordAnimation(direction) {}
    void applyWord(QPainter *painter, double progress, ZWordOption &option) override;
};

// The character moves from (in) or to (out) a distance away: direction 0 left, 1 right, 2 up,
// 3 down; distance -1 is the viewport's width (0, 1) or height (2, 3).
class ZV_EXPORT ZMoveWordAnimation : public ZWordAnimation
{
    Q_OBJECT

public:
    explicit ZMoveWordAnimation(int direction = DirectionIn) : ZWordAnimation(direction) {}
    void applyWord(QPainter *painter, double progress, ZWordOption &option) override;
    void setDirection(int moveDirection) { m_moveDirection = moveDirection; }
    void setDistance(int distance) { m_distance = distance; }
    int moveDirection() const { return m_moveDirection; }
    int distance() const { return m_distance; }

private:
    int m_moveDirection = 2;
    int m_distance = -1;
};

// The character turns by angle · x (in) or angle · (1 - x) (out).
class ZV_EXPORT ZRotateWordAnimation : public ZWordAnimation
{
    Q_OBJECT

public:
    explicit ZRotateWordAnimation(int direction = DirectionIn) : ZWordAnimation(direction) {}
    void applyWord(QPainter *painter, double progress, ZWordOption &option) override;
    void setAngle(double angle) { m_angle = angle; }
    double angle() const { return m_angle; }

private:
    double m_angle = 720;
};

// The character grows from (in) or to (out) the far scale.
class ZV_EXPORT ZScaleWordAnimation : public ZWordAnimation
{
    Q_OBJECT

public:
    explicit ZScaleWordAnimation(int direction = DirectionIn) : ZWordAnimation(direction) {}
    void applyWord(QPainter *painter, double progress, ZWordOption &option) override;
    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }

private:
    double m_scale = 2.0;
};

// Moves a rectangle by the move rule (shared by the word and the line moves).
ZV_EXPORT void moveRect(QRectF &rect, int moveDirection, double distance, bool wholePixels);
// The move distance: the distance, or for -1 the viewport's width (directions 0, 1) or height.
ZV_EXPORT double moveDistance(QPainter *painter, int moveDirection, int distance);

} // namespace ColorfulWord
