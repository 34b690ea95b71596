#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "base/core/zglobal.h"

class QPainter;

// A transparent overlay child that always covers its parent (less four edge offsets), lets the
// mouse through and paints through a callback.
class ZV_EXPORT ZMaskWidget : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;

    ZMaskWidget(int dx1, int dy1, int dx2, int dy2, QWidget *parent);

    void setPainter(Painter painter);
    std::array<int, 4> offsets() const { return {m_dx1, m_dy1, m_dx2, m_dy2}; }
    void setOffsets(int dx1, int dy1, int dx2, int dy2);
    void followParent();

    // The first mask of that name below the widget, or a new one; raised and hidden.
    static ZMaskWidget *findOrCreate(QWidget *widget, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_dx1, m_dy1, m_dx2, m_dy2;
    Painter m_maskPainter;
};
