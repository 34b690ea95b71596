#pragma once

#include <QVector>

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// Fill level: a mask over the line picture, in the shape of the moment (0 circle, 1 rectangle,
// 2 horizontal band, 3 vertical band, 4 cross, 5 and 6 wipes, 7 and 8 blinds, 9 random squares,
// 10 to 12 wheels of one, two and four spokes), keeps or removes the picture inside it.
class ZV_EXPORT ZFillAnimation : public ZBasicAnimation
{
    Q_OBJECT

public:
    explicit ZFillAnimation(int direction = DirectionIn) : ZBasicAnimation(direction) {}
    int level() const override { return FillLevel; }
};

class ZV_EXPORT ZShapeFillAnimation : public ZFillAnimation
{
    Q_OBJECT

public:
    // Side of the squares of shape 9.
    static constexpr int CellSide = 20;

    explicit ZShapeFillAnimation(int direction = DirectionIn) : ZFillAnimation(direction) {}

    // A mask of the frame's size; for shape 9 the squares' order shuffled anew.
    void prepare(const QImage &frame) override;
    // The shape at the progress on the mask, then the picture kept inside it (entering and
    // expanding, or leaving and converging) or outside it.
    void drawFill(QImage &picture, double progress) override;

    void setShape(int shape) { m_shape = shape; }
    void setExpand(int expand) { m_expand = expand; }
    int shape() const { return m_shape; }
    int expand() const { return m_expand; }
    int feather() const { return m_feather; }
    // The squares' order of the last prepare (shape 9).
    const QVector<int> &cellOrder() const { return m_order; }
    // The mask of the last drawFill.
    const QImage &mask() const { return m_mask; }

private:
    void paintShape(QPainter &painter, const QSize &size, double x);
    void paintSoftRects(QPainter &painter, const QVector<QRect> &rects);
    void paintBlinds(QPainter &painter, const QSize &size, double x, bool across);
    void paintSquares(QPainter &painter, const QSize &size, double x);
    void paintWheel(QPainter &painter, const QSize &size, double x, int spokes);

    QImage m_mask;
    QVector<int> m_order;
    int m_columns = 0;
    int m_shape = 0;
    int m_expand = 1;
    int m_feather = 16;
};

} // namespace ColorfulWord
