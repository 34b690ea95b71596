#pragma once

#include <QHeaderView>
#include <QLinearGradient>
#include <QVector>
#include <functional>

#include "base/core/zglobal.h"

class QAbstractItemModel;

// Row or column header of the table editor: paints its sections (a yellow gradient under the
// mouse, the model's colours, frames in the table's border colour), shows "%1像素" while a section
// edge is dragged, and gives the dragged size to every selected section when the drag ends with
// Alt held. The drag runs idle → pressed → resizing → idle.
class ZV_EXPORT ZHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    enum DragState { Idle, Pressed, Resizing };

    ZHeaderView(Qt::Orientation orientation, QAbstractItemModel *model, QWidget *parent);

    DragState dragState() const { return m_state; }
    int hoverSection() const { return m_hover; }
    // Whether Alt is down now; tests replace it (null restores the keyboard's own state).
    static void setAltProbe(std::function<bool()> probe);
    static bool altDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void spread();

    QAbstractItemModel *m_model;
    int m_hover = -1;
    QLinearGradient m_hoverBrush;
    DragState m_state = Idle;
    // The last resize of the drag: section, size
    QVector<int> m_resize;
    bool m_spreading = false;
};
