#include "surfaces/dialogs/editors/table/zheaderview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"

namespace {
std::function<bool()> &altProbe()
{
    static std::function<bool()> probe;
    return probe;
}
} // namespace

ZHeaderView::ZHeaderView(Qt::Orientation orientation, QAbstractItemModel *model, QWidget *parent)
    : QHeaderView(orientation, parent)
    , m_model(model)
    , m_hoverBrush(QPointF(0, 0), QPointF(0, 18))
{
    setHighlightSections(true);
    setSectionsClickable(true);
    setMouseTracking(true);
    m_hoverBrush.setColorAt(0, QColor(255, 224, 99));
    m_hoverBrush.setColorAt(1, QColor(255, 249, 162));
    connect(this, &QHeaderView::sectionResized, this, &ZHeaderView::onSectionResized);
}

void ZHeaderView::setAltProbe(std::function<bool()> probe)
{
    altProbe() = std::move(probe);
}

bool ZHeaderView::altDown()
{
    if (altProbe())
        return altProbe()();
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void ZHeaderView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (m_state == Idle)
        m_state = Pressed;
    QHeaderView::mousePressEvent(event);
}

void ZHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    const DragState was = m_state;
    m_state = Idle;
    if (was == Resizing)
        spread();
    QHeaderView::mouseReleaseEvent(event);
}

void ZHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    m_hover = logicalIndexAt(event->pos());
    QHeaderView::mouseMoveEvent(event);
}

void ZHeaderView::leaveEvent(QEvent *)
{
    m_hover = -1;
}

void ZHeaderView::onSectionResized(int logicalIndex, int, int newSize)
{
    // Only a drag shows the size; programmatic resizes and the spread itself do not
    if (m_spreading || m_state == Idle)
        return;
    m_state = Resizing;
    m_resize = {logicalIndex, newSize};
    QToolTip::showText(QCursor::pos(), tr("%1像素").arg(newSize), this);
}

void ZHeaderView::spread()
{
    if (m_resize.size() != 2 || count() < 1)
        return;
    const int section = m_resize.at(0);
    const int size = m_resize.at(1);
    if (!m_model->headerData(section, orientation(), ZTableModel::SelectedSectionRole).toBool() || !altDown())
        return;
    m_spreading = true;
    for (int i = 0; i < count(); ++i) {
        if (m_model->headerData(i, orientation(), ZTableModel::SelectedSectionRole).toBool())
            resizeSection(i, size);
    }
    m_spreading = false;
}

void ZHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex == m_hover) {
        painter->setBrush(m_hoverBrush);
    } else {
        const QVariant background = m_model->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
        if (background.isValid())
            painter->setBrush(background.canConvert<QBrush>() ? background.value<QBrush>() : QBrush());
    }
    auto *view = qobject_cast<ZTableView *>(parentWidget());
    const QColor border = view ? view->borderColor() : QColor(Qt::white);
    painter->setPen(border);
    painter->drawRect(rect.adjusted(-1, -1, -1, -1));
    const QVariant display = m_model->headerData(logicalIndex, orientation(), Qt::DisplayRole);
    const QVariant foreground = m_model->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    if (foreground.isValid())
        painter->setPen(QPen(foreground.value<QBrush>(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QVariant alignment = m_model->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    painter->drawText(QRectF(rect), display.isValid() ? display.toString() : QString(),
                      QTextOption(Qt::Alignment(alignment.isValid() ? alignment.toInt() : 132)));
}
