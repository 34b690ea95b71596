#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPair>

#include "base/core/zglobal.h"

// Paints a brush and a one-pixel frame under a widget. The caller installs it on that widget.
class ZV_EXPORT ZBrushBackgroundFilter : public QObject
{
    Q_OBJECT

public:
    ZBrushBackgroundFilter(const QBrush &brush, QObject *parent);

    QBrush brush() const { return m_brush; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color) { m_frameColor = color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QBrush m_brush;
    QColor m_frameColor{0, 0, 0, 0};
};

// Rows of alternating colours, each stripe h pixels high, from the widget's top edge.
ZV_EXPORT ZBrushBackgroundFilter *makeStripedBackgroundFilter(int stripeHeight, QObject *parent);
ZV_EXPORT ZBrushBackgroundFilter *makeStripedBackgroundFilter(int stripeHeight, const QPair<QColor, QColor> &colors,
                                                              const QColor &frameColor, QObject *parent);
