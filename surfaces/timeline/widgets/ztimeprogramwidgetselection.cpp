// The selection of a program panel: current cell, clicks, rubber band, moves with snapping and
// the "timeline_file" clipboard.
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

#include "surfaces/timeline/effects/ztimeeffectview.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/common/widgets/zmaskwidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/timeline/widgets/ztimecellitem.h"
#include "surfaces/timeline/widgets/ztimecontrolitem.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimepointer.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {
enum Source { FromElsewhere = 0, FromPanel = 1, FromPaste = 2, FromDuplicate = 3 };
const char *const ClipFormat = "timeline_file";

bool followSetting()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow"));
}
} // namespace

void ZTimeProgramWidget::requestThroughMirror(ZTimeCellItem *cell, int source)
{
    const int before = m_selectionSource;
    m_selectionSource = source;
    // A file cell selects its file, other cells their control; none clears both
    if (!cell)
        m_program->clearSelectedItems();
    else if (auto *file = qobject_cast<ZTimeFileItem *>(cell))
        m_program->selectFile(file->file());
    else if (auto *control = qobject_cast<ZTimeControlItem *>(cell))
        m_program->selectControl(control->control());
    m_selectionSource = before;
}

void ZTimeProgramWidget::requestCurrentCell(ZTimeCellItem *cell)
{
    if (cell == m_currentCell)
        return;
    requestThroughMirror(cell, FromPanel);
    if (cell && m_timeLine)
        m_timeLine->followTime(cell->startTime());
}

void ZTimeProgramWidget::setCurrentCell(ZTimeCellItem *cell)
{
    if (m_selectionSource == FromElsewhere) {
        m_selection.clear();
        if (cell) {
            m_selection.append(cell);
            if (cell->layerItem())
                m_program->setCurrentLayer(cell->layerItem()->layer());
        }
    } else if (m_selectionSource == FromPaste && cell && !m_selection.contains(cell)) {
        m_selection.append(cell);
    }
    if (ZTimeEffectView *old = effectViewOf(m_currentCell))
        old->hide();
    m_currentCell = cell;
    ZTimeEffectView *view = effectViewOf(cell);
    m_addEffect->setEnabled(view != nullptr);
    if (view)
        view->show();
    m_effectOverlay->raise();
    if (cell) {
        QPointer<ZTimeCellItem> watched(cell);
        m_effectOverlay->setPainter([this, watched](QPainter &painter) {
            if (!watched || !m_timeLine)
                return;
            const int x0 = m_timeLine->timeToX(watched->startTime());
            const int x1 = m_timeLine->timeToX(watched->endTime());
            painter.fillRect(QRect(x0, 0, x1 - x0, m_effectOverlay->height()), QColor(255, 255, 255, 8));
        });
    } else {
        m_effectOverlay->setPainter({});
    }
    for (ZTimeLayerItem *row : rows())
        row->updateTimePart();
    repaintPointer();
}

bool ZTimeProgramWidget::isSelected(ZTimeCellItem *cell) const
{
    return cell && (cell == m_currentCell || m_selection.contains(cell));
}

void ZTimeProgramWidget::selectCell(ZTimeCellItem *cell, bool toggle)
{
    if (toggle) {
        if (!cell)
            return;
        if (m_selection.contains(cell) || cell == m_currentCell) {
            m_selection.removeAll(cell);
            if (cell == m_currentCell) {
                if (!m_selection.isEmpty())
                    requestCurrentCell(m_selection.first());
                else
                    requestThroughMirror(nullptr, FromPanel);
            }
        } else {
            m_selection.append(cell);
            requestCurrentCell(cell);
        }
    } else if (cell && m_selection.contains(cell)) {
        requestCurrentCell(cell);
    } else {
        m_selection.clear();
        if (cell)
            m_selection.append(cell);
        requestCurrentCell(cell);
    }
    for (ZTimeLayerItem *row : rows())
        row->updateTimePart();
}

void ZTimeProgramWidget::clearSelection()
{
    m_selection.clear();
    if (m_currentCell)
        requestThroughMirror(nullptr, FromPanel);
    for (ZTimeLayerItem *row : rows())
        row->updateTimePart();
    repaintPointer();
}

void ZTimeProgramWidget::beginRubberBand(bool keep)
{
    const QPoint at = m_layers->mapFromGlobal(QCursor::pos());
    m_band = QRect(at, at);
    m_bandScroll = m_layers->verticalScrollBar()->value();
    m_bandActive = true;
    m_selectionOverlay->setPainter([this](QPainter &painter) {
        if (!m_bandActive)
            return;
        QRect shown = m_band.normalized();
        shown.setTop(shown.top() + m_bandScroll - m_layers->verticalScrollBar()->value());
        painter.fillRect(shown, QColor(255, 255, 255, 26));
    });
    m_bandStartRow = m_layers->row(m_layers->itemAt(m_layers->viewport()->mapFromGlobal(QCursor::pos())));
    if (!keep) {
        m_selection.clear();
        if (m_currentCell)
            requestThroughMirror(nullptr, FromPanel);
    }
}

QList<ZTimeCellItem *> ZTimeProgramWidget::cellsOfRows(int from, int to, const QRect &band) const
{
    QList<ZTimeCellItem *> hits;
    for (int r = qMin(from, to); r <= qMax(from, to); ++r) {
        if (ZTimeLayerItem *row = rowOfListRow(r))
            row->cellsInBand(band, hits);
    }
    return hits;
}

void ZTimeProgramWidget::moveRubberBand(bool toggle)
{
    if (!m_bandActive)
        return;
    m_band.setBottomRight(m_layers->mapFromGlobal(QCursor::pos()));
    m_selectionOverlay->update();
    const QRect search = m_band.normalized().translated(-ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth")), 0);
    const int here = m_layers->row(m_layers->itemAt(m_layers->viewport()->mapFromGlobal(QCursor::pos())));
    const int to = here >= 0 ? here : m_layers->currentRow();
    if (qMin(m_bandStartRow, to) < 0)
        return;
    const QList<ZTimeCellItem *> hits = cellsOfRows(m_bandStartRow, to, search);
    for (ZTimeCellItem *cell : hits) {
        if (m_bandCells.contains(cell))
            continue;
        if (toggle && isSelected(cell))
            m_selection.removeAll(cell);
        else if (!m_selection.contains(cell))
            m_selection.append(cell);
    }
    for (ZTimeCellItem *cell : qAsConst(m_bandCells)) {
        if (hits.contains(cell))
            continue;
        if (toggle && !m_selection.contains(cell))
            m_selection.append(cell);
        else
            m_selection.removeAll(cell);
    }
    m_bandCells = hits;
    if (m_selection.isEmpty()) {
        if (m_currentCell)
            requestThroughMirror(nullptr, FromPanel);
    } else if (!m_selection.contains(m_currentCell)) {
        ZTimeCellItem *first = m_selection.first();
        requestThroughMirror(first, FromPanel);
        if (m_timeLine)
            m_timeLine->followTime(first->startTime());
    }
    for (ZTimeLayerItem *row : rows())
        row->updateTimePart();
}

void ZTimeProgramWidget::endRubberBand()
{
    m_bandActive = false;
    m_bandCells.clear();
    m_selectionOverlay->setPainter({});
}

bool ZTimeProgramWidget::snapTime(int &time, bool includeSelected)
{
    if (!m_timeLine)
        return false;
    const int x = m_timeLine->timeToX(time);
    QVector<int> times;
    for (ZTimeLayerItem *row : rows())
        row->collectSnapTimes(times, includeSelected);
    std::sort(times.begin(), times.end());
    for (int key : qAsConst(times)) {
        const int xk = m_timeLine->timeToX(key);
        if (qAbs(xk - x) <= 5) {
            time = key;
            m_snapOverlay->setPainter([xk, this](QPainter &painter) {
                painter.setPen(QPen(QColor(255, 90, 10), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                painter.drawLine(xk, 0, xk, m_snapOverlay->height());
            });
            return true;
        }
    }
    m_snapOverlay->setPainter({});
    return false;
}

bool ZTimeProgramWidget::moveSelectionTo(int time)
{
    if (!m_currentCell)
        return false;
    if (!m_selection.contains(m_currentCell))
        m_selection.append(m_currentCell);
    snapTime(time, false);
    const int d = duration();
    const int start = m_currentCell->startTime();
    int upper = d - m_currentCell->duration();
    int lower = 0;
    for (ZTimeCellItem *cell : qAsConst(m_selection)) {
        upper = qMin(upper, start + d - cell->duration() - cell->startTime());
        lower = qMax(lower, start - cell->startTime());
    }
    const int wanted = time;
    time = qMax(qMin(time, upper), lower);
    const int delta = time - start;
    const bool follow = followSetting();
    const QList<ZTimeCellItem *> moving = m_selection;
    for (ZTimeCellItem *cell : moving) {
        cell->moveTo(cell->startTime() + delta, follow);
        emit cellRegionChanged(cell);
        if (cell->layerItem())
            cell->layerItem()->updateTimePart();
    }
    if (m_timeLine && m_currentCell)
        m_timeLine->followTime(m_currentCell->startTime());
    return time != wanted;
}

void ZTimeProgramWidget::moveSelectionToRow(ZTimeLayerItem *target)
{
    if (!target || target->layer()->isLocked() || m_selection.isEmpty() || !m_currentCell
        || target == m_currentCell->layerItem() || !m_currentCell->layerItem())
        return;
    const int a = m_layers->row(m_currentCell->layerItem()->listItem());
    const int b = m_layers->row(target->listItem());
    QList<QPair<ZTimeCellItem *, ZTimeLayerItem *>> moves;
    for (ZTimeCellItem *cell : qAsConst(m_selection)) {
        if (!cell->layerItem())
            return;
        const int to = b + (m_layers->row(cell->layerItem()->listItem()) - a);
        ZTimeLayerItem *row = rowOfListRow(to);
        if (to < 0 || to >= m_layers->count() || !ZTimeLayerItem::acceptsCells(row))
            return;
        moves.append({cell, row});
    }
    for (const auto &move : moves)
        move.first->moveToLayer(move.second);
}

ZDataPack ZTimeProgramWidget::selectionPack()
{
    ZDataPack pack;
    for (ZTimeCellItem *cell : qAsConst(m_selection)) {
        ZDataPack child = cell->cellPack().clone();
        child.setValue(QStringLiteral("layerIndex"), cell->layerItem() ? cell->layerItem()->layerIndex() : 0);
        pack.appendChild(child);
    }
    pack.sortChildren([](const ZDataPack &a, const ZDataPack &b) {
        return a.value(QStringLiteral("layerIndex")).toInt() < b.value(QStringLiteral("layerIndex")).toInt();
    });
    return pack;
}

void ZTimeProgramWidget::copySelection()
{
    if (m_currentCell && !m_selection.contains(m_currentCell))
        m_selection.append(m_currentCell);
    if (m_selection.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(ClipFormat), selectionPack().toByteArray());
    QApplication::clipboard()->setMimeData(data);
}

void ZTimeProgramWidget::cutSelection()
{
    copySelection();
    deleteSelection();
}

void ZTimeProgramWidget::deleteSelection()
{
    if (m_currentCell && !m_selection.contains(m_currentCell))
        m_selection.append(m_currentCell);
    QList<QPointer<ZTimeCellItem>> doomed;
    for (ZTimeCellItem *cell : qAsConst(m_selection))
        doomed.append(cell);
    for (const QPointer<ZTimeCellItem> &cell : doomed) {
        if (cell && cell->layerItem())
            cell->layerItem()->removeFromModel(cell);
    }
    m_selection.clear();
}

void ZTimeProgramWidget::duplicateSelection()
{
    if (m_currentCell && !m_selection.contains(m_currentCell))
        m_selection.append(m_currentCell);
    if (m_selection.isEmpty())
        return;
    ZTimeCellItem *previous = m_currentCell;
    const ZDataPack pack = selectionPack();
    m_selectionSource = FromDuplicate;
    int layerBudget = ZTimeLineProgram::MaxPastedLayers;
    for (ZDataPack child : pack.children()) {
        child.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
        m_program->pasteItem(child.value(QStringLiteral("layerIndex")).toInt(), child, &layerBudget);
    }
    m_selectionSource = FromElsewhere;
    if (m_currentCell != previous) {
        requestThroughMirror(previous, FromPanel);
        if (previous && m_timeLine)
            m_timeLine->followTime(previous->startTime());
    }
}

void ZTimeProgramWidget::paste(const QPoint &globalPos)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Key frames go to the current file's view
    if (data && !data->hasFormat(QLatin1String(ClipFormat)) && data->hasFormat(QLatin1String(ZTimeEffectView::ClipFormat))) {
        if (ZTimeEffectView *view = effectViewOf(m_currentCell))
            view->paste();
        return;
    }
    ZTimeLayerItem *row = layerRowAt(m_layers->viewport()->mapFromGlobal(globalPos));
    if (!row)
        row = rowOfListRow(m_layers->currentRow());
    if (!row || !m_timeLine)
        return;
    const int target = row->layerIndex();
    if (!data || !data->hasFormat(QLatin1String(ClipFormat)))
        return;
    bool ok = false;
    const ZDataPack pack = ZDataPack::fromByteArray(data->data(QLatin1String(ClipFormat)), &ok);
    if (!ok)
        return;
    QVector<ZDataPack> children = pack.children();
    if (children.isEmpty())
        return;
    const int e = children.first().value(QStringLiteral("layerIndex")).toInt();
    const int g = children.first().value(QStringLiteral("offsettime")).toInt();
    const int w = ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth"));
    const int t0 = m_timeLine->xToTime(row->mapFromGlobal(globalPos).x() - w);
    int shift = t0 - g;
    std::stable_sort(children.begin(), children.end(), [](const ZDataPack &a, const ZDataPack &b) {
        return a.value(QStringLiteral("offsettime")).toInt() < b.value(QStringLiteral("offsettime")).toInt();
    });
    const int f = children.first().value(QStringLiteral("offsettime")).toInt();
    if (shift + f < 0)
        shift = -f;
    m_selection.clear();
    if (m_currentCell)
        requestThroughMirror(nullptr, FromPanel);
    repaintPointer();
    QMap<QString, QString> clones;
    m_selectionSource = FromPaste;
    // One bound on the layers the whole paste adds, however many items it holds
    int layerBudget = ZTimeLineProgram::MaxPastedLayers;
    for (ZDataPack child : children) {
        child.setValue(QStringLiteral("offsettime"), child.value(QStringLiteral("offsettime")).toInt() + shift);
        child.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
        const QString clone = child.value(QStringLiteral("cloneID")).toString();
        if (!clone.isEmpty() && clone != QLatin1String("null")) {
            if (!clones.contains(clone))
                clones.insert(clone, ZSafeObjectRegistry::createGuid());
            child.setValue(QStringLiteral("cloneID"), clones.value(clone));
        }
        const int layer = target + child.value(QStringLiteral("layerIndex")).toInt() - e;
        if (layer >= 0)
            m_program->pasteItem(layer, child, &layerBudget);
    }
    m_selectionSource = FromElsewhere;
    for (ZTimeLayerItem *each : rows())
        each->updateTimePart();
}

void ZTimeProgramWidget::forgetCell(ZTimeCellItem *cell)
{
    if (cell == m_currentCell)
        setCurrentCell(nullptr);
    m_selection.removeAll(cell);
    m_bandCells.removeAll(cell);
    if (m_dropTarget == cell)
        m_dropTarget = nullptr;
}
