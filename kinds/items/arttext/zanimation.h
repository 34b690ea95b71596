#pragma once

#include <QEasingCurve>
#include <QImage>
#include <QObject>
#include <QRectF>

#include "base/core/zglobal.h"

class QPainter;

namespace ColorfulWord {

// Where one character of a line is drawn: its rectangle, scale (1 natural) and rotation (degrees).
struct ZWordOption
{
    QRectF rect;
    double scale = 1.0;
    double rotation = 0.0;
};

// The levels of a line's painting an animation acts on (bits of level()).
enum AnimationLevel { WordLevel = 1, LineLevel = 2, FillLevel = 4, ComposeLevel = 8 };
// Direction of an animation: the entering line (at rest at progress 1) or the leaving one.
enum AnimationDirection { DirectionOut = 0, DirectionIn = 1 };

// One animation of a line switch, acting on some levels of the line's painting at a progress from
// 0 to 1. Used by one thread at a time.
class ZV_EXPORT ZAnimation : public QObject
{
    Q_OBJECT

public:
    explicit ZAnimation(int direction = DirectionIn);

    // The levels acted on; an empty set changes nothing.
    virtual int level() const = 0;
    // Once before a switch, with the frame picture.
    virtual void prepare(const QImage &frame) { Q_UNUSED(frame) }
    // The progress the draw operations get for a window progress.
    virtual double ease(double progress) const { return progress; }
    // Word level: the option of character index of count.
    virtual void drawWord(QPainter *painter, int index, int count, double progress, ZWordOption &option) = 0;
    // Line level: the underline bar's rectangle.
    virtual void drawLine(QPainter *painter, double progress, QRectF &rect) = 0;
    // Fill level: a mask over the line picture.
    virtual void drawFill(QImage &picture, double progress) = 0;
    // Compose level: the rectangle the line picture is drawn into (and the painter's opacity).
    virtual void drawCompose(QPainter *painter, double progress, QRectF &rect) = 0;

    int direction() const { return m_direction; }
    bool isIn() const { return m_direction == DirectionIn; }

protected:
    // 1 - x entering, x leaving: the share of the way still to go.
    double remaining(double x) const { return isIn() ? 1.0 - x : x; }
    // The opacity rule: x entering, 1 - x leaving.
    void applyOpacity(QPainter *painter, double x) const;

private:
    int m_direction;
};

// No motion at all.
class ZV_EXPORT ZStraightCutAnimation : public ZAnimation
{
    Q_OBJECT

public:
    explicit ZStraightCutAnimation(int direction = DirectionIn) : ZAnimation(direction) {}
    int level() const override { return 0; }
    void drawWord(QPainter *, int, int, double, ZWordOption &) override {}
    void drawLine(QPainter *, double, QRectF &) override {}
    void drawFill(QImage &, double) override {}
    void drawCompose(QPainter *, double, QRectF &) override {}
};

// An animation with an easing curve (linear unless set); every draw does nothing.
class ZV_EXPORT ZBasicAnimation : public ZAnimation
{
    Q_OBJECT

public:
    explicit ZBasicAnimation(int direction = DirectionIn) : ZAnimation(direction) {}
    double ease(double progress) const override { return m_curve.valueForProgress(progress); }
    void setEasingType(QEasingCurve::Type type) { m_curve.setType(type); }
    const QEasingCurve &curve() const { return m_curve; }
    void drawWord(QPainter *, int, int, double, ZWordOption &) override {}
    void drawLine(QPainter *, double, QRectF &) override {}
    void drawFill(QImage &, double) override {}
    void drawCompose(QPainter *, double, QRectF &) override {}

private:
    QEasingCurve m_curve{QEasingCurve::Linear};
};

} // namespace ColorfulWord
