// Mouse and keyboard gestures of the canvas edit view and the geometry steps they make: moving
// with snapping, resizing by handles, rotating, nudging and aligning.
#include "surfaces/views/zrendereditwidget.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUndoStack>
#include <cmath>

#include "actions/commands/cmdchangerenderrect.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"

#include "model/show/zprogramfileitembase.h"
#include "surfaces/views/zrendereditundo.h"
#include "model/rects/zrenderrectbase.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zrendereditwidgetedit {

QPoint roundedPoint(double x, double y)
{
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

bool boxContains(const QPointF &centre, double side, const QPointF &point)
{
    const double half = side / 2;
    const PointRect box = pointRectFromRect(QRectF(centre.x() - half, centre.y() - half, side, side));
    return pointRectContains(box, point);
}

QPointF midpoint(const PointD &a, const PointD &b)
{
    return QPointF((a.x + b.x) / 2, (a.y + b.y) / 2);
}

void setEdgeX(PointRect &r, int a, int b, double x)
{
    r.pt[a].x = x;
    r.pt[b].x = x;
}

void setEdgeY(PointRect &r, int a, int b, double y)
{
    r.pt[a].y = y;
    r.pt[b].y = y;
}

// A size truncated to whole units and at least the minimum in magnitude (0 counts as positive).
double wholeSize(double size)
{
    double whole = std::trunc(size);
    if (std::fabs(whole) < ZRenderEditWidget::MinEditSize)
        whole = whole < 0 ? -ZRenderEditWidget::MinEditSize : ZRenderEditWidget::MinEditSize;
    return whole;
}
} // namespace zrendereditwidgetedit

using namespace zrendereditwidgetedit;

QPoint ZRenderEditWidget::windowPoint(const QPointF &viewPoint) const
{
    const QPoint origin = m_renderArea->pos();
    return roundedPoint(viewPoint.x() * m_pixelRatio, viewPoint.y() * m_pixelRatio) - origin;
}

int ZRenderEditWidget::hitHandle(const QPointF &windowPoint)
{
    ZRenderRectBase *rect = m_editRect;
    if (!rect || isRectLocked(rect) || !rect->info().editEnabled)
        return 0;
    const int mode = rect->frameProperty().editMode();
    if (mode == 0)
        return 0;
    const PointRect r = mapToView(rect->dstRect());
    if (mode & 2) {
        const QPointF centre = midpoint(r.pt[0], r.pt[3]);
        const QPointF above(centre.x(), centre.y() - 50);
        const QPointF handle = rotatePoint(above, centre, rect->angle());
        if (boxContains(handle, 16, windowPoint)) {
            m_activeHandle = 1;
            return 1;
        }
    }
    if (mode & 1) {
        const QPointF points[8] = {QPointF(r.pt[0].x, r.pt[0].y), QPointF(r.pt[1].x, r.pt[1].y),
                                   QPointF(r.pt[2].x, r.pt[2].y), QPointF(r.pt[3].x, r.pt[3].y),
                                   midpoint(r.pt[0], r.pt[1]),    midpoint(r.pt[2], r.pt[3]),
                                   midpoint(r.pt[0], r.pt[2]),    midpoint(r.pt[1], r.pt[3])};
        for (int i = 0; i < 8; ++i) {
            if (boxContains(points[i], 14, windowPoint)) {
                m_activeHandle = i + 2;
                return i + 2;
            }
        }
    }
    return 0;
}

void ZRenderEditWidget::registerShortcuts()
{
    m_shortcuts = ZShortCutManager::instance()->createHandler(this);
    if (!m_shortcuts)
        return;
    const struct
    {
        const char *keys;
        int dx;
        int dy;
    } nudges[] = {{"Ctrl+Up", 0, -1},    {"Ctrl+Down", 0, 1},    {"Ctrl+Left", -1, 0},  {"Ctrl+Right", 1, 0},
                  {"Shift+Up", 0, -10},  {"Shift+Down", 0, 10},  {"Shift+Left", -10, 0}, {"Shift+Right", 10, 0}};
    for (const auto &nudge : nudges) {
        const QKeySequence keys(QString::fromLatin1(nudge.keys));
        const int dx = nudge.dx;
        const int dy = nudge.dy;
        m_shortcuts->registerShortCut(keys.toString(), keys, [this, dx, dy]() { nudgeSelection(dx, dy); });
    }
    const QKeySequence all(QStringLiteral("Ctrl+A"));
    m_shortcuts->registerShortCut(all.toString(), all, [this]() { selectAll(); });
}

void ZRenderEditWidget::selectAll()
{
    for (ZRenderRectBase *rect : renderRects()) {
        if (testRectFlags(rect, RenderExtraInfo::Selectable) && !isRectLocked(rect))
            setRectSelected(rect, true, false);
    }
    const QList<ZRenderRectBase *> selected = selectedRects();
    if (!m_editRect && !selected.isEmpty())
        setEditRect(selected.last());
}

void ZRenderEditWidget::nudgeSelection(int dx, int dy)
{
    for (ZRenderRectBase *rect : selectedRects()) {
        PointRect q = rect->dstRect();
        pointRectTranslate(q, float(dx), float(dy));
        double sx = 0;
        double sy = 0;
        if (!m_outOfCanvas && !pointRectOffsetIntoBounds(q, m_canvasWidth, m_canvasHeight, &sx, &sy))
            pointRectTranslate(q, float(sx), float(sy));
        rect->dstRect() = q;
        rect->update(true);
    }
    commitMoves();
}

void ZRenderEditWidget::setDragCanvasMode(bool on)
{
    m_dragCanvasMode = on;
    m_renderArea->setCursor(on ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

QVariant ZRenderEditWidget::runChangeRenderRect(const QList<st_RectChangeStru> &changes)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ChangeRenderRect(changes)));
}

void ZRenderEditWidget::commitMoves()
{
    QList<st_RectChangeStru> changes;
    for (ZRenderRectBase *rect : selectedRects()) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
        if (!file)
            continue;
        st_RectChangeStru change;
        change.fileGuid = file->guid();
        change.rect = rect->dstRect();
        change.angle = rect->angle();
        changes << change;
    }
    if (!changes.isEmpty())
        runChangeRenderRect(changes);
}

QList<ZProgramFileItemBase *> ZRenderEditWidget::movedFileItems() const
{
    QList<ZProgramFileItemBase *> files;
    for (ZRenderRectBase *rect : selectedRects()) {
        if (auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner()))
            files << file;
    }
    return files;
}

void ZRenderEditWidget::confineCursor(bool on)
{
    if (!on) {
        m_cursorClip.release();
        return;
    }
    if (m_cursorClip.isClipped())
        return;
    // The canvas on the screen, in device pixels, as far as the render area shows it
    const PointRect canvas = mapCanvasToWidget(pointRectFromRect(QRectF(0, 0, m_canvasWidth, m_canvasHeight)));
    const QPoint first = m_renderArea->mapToGlobal(roundedPoint(canvas.pt[0].x, canvas.pt[0].y));
    const QPoint fourth = m_renderArea->mapToGlobal(roundedPoint(canvas.pt[3].x, canvas.pt[3].y));
    const QRect shown = QRect(first, fourth).intersected(QRect(m_renderArea->mapToGlobal(QPoint(0, 0)), m_renderArea->size()));
    const int left = int(shown.left() * m_pixelRatio);
    const int top = int(shown.top() * m_pixelRatio);
    const int right = int((shown.right() + 1) * m_pixelRatio);
    const int bottom = int((shown.bottom() + 1) * m_pixelRatio);
    m_cursorClip.clip(QRect(left, top, right - left, bottom - top));
}

void ZRenderEditWidget::applyStep(QUndoCommand *step)
{
    if (m_undoStack) {
        m_undoStack->push(step);
        return;
    }
    step->redo();
    delete step;
}

void ZRenderEditWidget::mousePressEvent(QMouseEvent *event)
{
    m_mergeKey = QUuid::createUuid();
    m_pressPoint = event->pos();
    const auto pickable = [this](ZRenderRectBase *rect) {
        return !isRectLocked(rect) && testRectFlags(rect, RenderExtraInfo::Selectable) && isRectShown(rect);
    };
    if (event->buttons() == Qt::LeftButton) {
        if (m_stage && isZetaStageObject(m_stage))
            ZConfiger::instance()->setConfigValue(QStringLiteral("RT_MousePressInZetaCanvas"), true);
        if (m_dragCanvasMode) {
            m_renderArea->setCursor(Qt::ClosedHandCursor);
            return;
        }
        if (hitHandle(windowPoint(event->pos())) != 0)
            return;
        const QList<ZRenderRectBase *> hits = rectsAt(event->pos(), pickable);
        if (hits.isEmpty()) {
            m_pressedRect = nullptr;
            clearSelection();
            setEditRect(nullptr);
            if (m_multiSelectFrame) {
                const QPoint p = roundedPoint(event->pos().x() * m_pixelRatio, event->pos().y() * m_pixelRatio);
                for (PointD &corner : m_multiSelectFrame->dstRect().pt)
                    corner = PointD{double(p.x()), double(p.y())};
                m_multiSelectFrame->update(false);
                m_multiSelectFrame->setVisible(true, true);
            }
            m_rubberBand = true;
            return;
        }
        m_pressedRect = hits.first();
        ZRenderRectBase *selectedHit = nullptr;
        for (ZRenderRectBase *hit : hits) {
            if (isRectSelected(hit)) {
                selectedHit = hit;
                break;
            }
        }
        if (!selectedHit) {
            if (m_ctrlHeld) {
                toggleRectSelected(m_pressedRect);
            } else {
                clearSelection();
                setRectSelected(m_pressedRect, true, false);
            }
            setEditRect(m_pressedRect);
        } else {
            if (m_ctrlHeld)
                toggleRectSelected(selectedHit);
            if (isRectSelected(selectedHit))
                setEditRect(selectedHit);
        }
        m_dragArmed = true;
        return;
    }
    if (event->buttons() == Qt::RightButton) {
        ZRenderRectBase *rect = rectAt(event->pos(), pickable);
        if (rect && !isRectSelected(rect)) {
            clearSelection();
            setRectSelected(rect, true, false);
            setEditRect(rect);
        }
    }
}

void ZRenderEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    confineCursor(true);
    const QPoint delta = event->pos() - m_pressPoint;
    if (m_dragCanvasMode) {
        if (delta.manhattanLength() > DragThreshold) {
            const QPointF d = mapWidgetToCanvas(event->pos()) - mapWidgetToCanvas(m_pressPoint);
            m_xBar->setValue(m_xBar->value() - int(std::lround(d.x())));
            m_yBar->setValue(m_yBar->value() - int(std::lround(d.y())));
            m_pressPoint = event->pos();
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (m_rubberBand) {
        if (m_multiSelectFrame) {
            const QPoint p = roundedPoint(event->pos().x() * m_pixelRatio, event->pos().y() * m_pixelRatio);
            PointRect &band = m_multiSelectFrame->dstRect();
            band.pt[3] = PointD{double(p.x()), double(p.y())};
            band.pt[1] = PointD{band.pt[3].x, band.pt[0].y};
            band.pt[2] = PointD{band.pt[0].x, band.pt[3].y};
            m_multiSelectFrame->update(false);
            for (ZRenderRectBase *rect : renderRects()) {
                if (!testRectFlags(rect, RenderExtraInfo::Selectable) || !isRectShown(rect) || isRectLocked(rect))
                    continue;
                setRectSelected(rect, pointRectIntersects(mapToView(rect->dstRect()), band, true), false);
            }
        }
        return;
    }
    if (m_dragArmed && !m_moved && delta.manhattanLength() > DragThreshold) {
        bool locked = false;
        for (ZRenderRectBase *rect : selectedRects())
            locked = locked || rect->isLocked();
        if (locked) {
            m_dragArmed = false;
            confineCursor(false);
            ZTipDlg::information(this, tr("提示"), tr("媒体处于锁定状态无法移动，请解锁后重试!"), ZTipDlg::Ok,
                                 ZTipDlg::NoButton);
            return;
        }
        m_moved = true;
    }
    if (m_activeHandle != 0) {
        if (!m_editRect)
            return;
        if (m_activeHandle == 1) {
            m_moved = true;
            rotateEditRect(m_editRect, event->pos());
            emit renderRectAngleChangedSignal(m_editRect);
        } else if (testRectFlags(m_editRect, RenderExtraInfo::Resizable)) {
            m_moved = true;
            resizeEditRect(m_editRect, m_activeHandle, event->pos());
            emit renderRectSizeChangedSignal(m_editRect);
        }
    } else {
        if (!m_moved || !m_dragArmed) {
            QWidget::mouseMoveEvent(event);
            return;
        }
        if (selectedRects().size() == 1)
            moveEditRect(event->pos());
        else
            moveSelectedRects(event->pos());
        m_pressPoint = event->pos();
    }
    if (m_moved)
        zmsg::post<ZMsg::FilesMoved>(nullptr, movedFileItems(), false);
    QWidget::mouseMoveEvent(event);
}

void ZRenderEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_stage && isZetaStageObject(m_stage))
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_MousePressInZetaCanvas"), false);
    if (m_dragCanvasMode) {
        m_renderArea->setCursor(Qt::OpenHandCursor);
    } else {
        if (event->button() == Qt::LeftButton && !m_moved && !m_rubberBand && !m_ctrlHeld
            && selectedRects().size() != 1) {
            ZRenderRectBase *rect = rectAt(mapFromGlobal(QCursor::pos()), [this](ZRenderRectBase *r) {
                return !isRectLocked(r) && testRectFlags(r, RenderExtraInfo::Selectable);
            });
            keepSelected(rect ? QList<ZRenderRectBase *>{rect} : QList<ZRenderRectBase *>{});
        }
        bool done = false;
        if (m_rubberBand) {
            if (m_multiSelectFrame) {
                for (PointD &corner : m_multiSelectFrame->dstRect().pt)
                    corner = PointD{-10, -10};
                m_multiSelectFrame->update(false);
                m_multiSelectFrame->setVisible(false, true);
            }
            m_rubberBand = false;
            const QList<ZRenderRectBase *> selected = selectedRects();
            setEditRect(selected.isEmpty() ? nullptr : selected.last());
            done = true;
        }
        if (!done) {
            if (m_snapActive) {
                m_snapActive = false;
                m_vertexSnaps.clear();
                m_edgeSnaps.clear();
                updateCollisionIndicators();
                const QList<ZRenderRectBase *> selected = selectedRects();
                if (m_moved && selected.size() == 1)
                    m_collision->updateRect(selected.first()->id(), selected.first()->dstRect());
            }
            if (m_moved) {
                commitMoves();
            } else if (!m_ctrlHeld && m_pressedRect && event->button() == Qt::LeftButton) {
                clearSelection();
                setRectSelected(m_pressedRect, true, false);
                setEditRect(m_pressedRect);
            }
        }
    }
    m_dragArmed = false;
    m_moved = false;
    m_pressedRect = nullptr;
    m_activeHandle = 0;
    confineCursor(false);
    QWidget::mouseReleaseEvent(event);
}

void ZRenderEditWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    ZRenderRectBase *rect = rectAt(event->pos(), [this](ZRenderRectBase *r) {
        return isRectShown(r) && !isRectLocked(r);
    });
    if (rect)
        emit rectDoubleClicked(rect);
}

void ZRenderEditWidget::focusOutEvent(QFocusEvent *event)
{
    confineCursor(false);
    if (m_moved)
        commitMoves();
    m_moved = false;
    m_ctrlHeld = false;
    m_pressedRect = nullptr;
    QWidget::focusOutEvent(event);
}

void ZRenderEditWidget::keyPressEvent(QKeyEvent *event)
{
    // Qt leaves the Control key's own modifier out of its press event
    if (event->key() == Qt::Key_Control || (event->modifiers() & Qt::ControlModifier))
        m_ctrlHeld = true;
    QWidget::keyPressEvent(event);
}

void ZRenderEditWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        m_ctrlHeld = false;
    QWidget::keyReleaseEvent(event);
}

void ZRenderEditWidget::clearFullSpanAxes(const PointRect &rect, float &dx, float &dy) const
{
    const QRectF box = pointRectToRectF(rect);
    if (box.top() <= 0 && std::fabs(box.bottom()) >= m_canvasHeight)
        dy = 0;
    if (box.left() <= 0 && std::fabs(box.right()) >= m_canvasWidth)
        dx = 0;
}

void ZRenderEditWidget::moveEditRect(const QPoint &viewPos)
{
    ZRenderRectBase *rect = m_editRect;
    if (!rect || rect->isLocked())
        return;
    const QPointF to = mapWidgetToCanvas(viewPos);
    const QPointF from = mapWidgetToCanvas(m_pressPoint);
    float dx = float(to.x()) - float(from.x());
    float dy = float(to.y()) - float(from.y());
    const PointRect current = rect->dstRect();
    if (!m_outOfCanvas)
        clearFullSpanAxes(current, dx, dy);
    PointRect work = m_snapActive ? m_savedRect : current;
    pointRectTranslate(work, dx, dy);
    PointRect result = work;
    if (testRectFlags(rect, RenderExtraInfo::Snaps)) {
        m_collision->updateRect(rect->id(), work);
        m_vertexSnaps = m_collision->vertexSnaps(rect->id(), true);
        m_edgeSnaps.clear();
        if (m_vertexSnaps.isEmpty())
            m_edgeSnaps = m_collision->edgeSnaps(rect->id(), 255);
        if (m_vertexSnaps.isEmpty() && m_edgeSnaps.isEmpty()) {
            m_snapActive = false;
            updateCollisionIndicators();
        } else {
            m_snapActive = true;
            m_savedRect = work;
            PointRect r = current;
            updateCollisionIndicators();
            if (!m_vertexSnaps.isEmpty()) {
                const VertexSnap &snap = m_vertexSnaps.first();
                const int corner = snap.cornerKind == 1 ? 0 : snap.cornerKind == 2 ? 1 : snap.cornerKind == 4 ? 3 : 2;
                float sx = float(snap.target.x() - r.pt[corner].x);
                float sy = float(snap.target.y() - r.pt[corner].y);
                if (!m_outOfCanvas)
                    clearFullSpanAxes(current, sx, sy);
                pointRectTranslate(r, sx, sy);
            } else {
                bool xSet = false;
                bool ySet = false;
                double x = m_savedRect.pt[0].x;
                double y = m_savedRect.pt[0].y;
                for (const EdgeSnap &snap : qAsConst(m_edgeSnaps)) {
                    const double gx = snap.guide.pt[0].x;
                    const double gy = snap.guide.pt[0].y;
                    if ((snap.relation == 1 || snap.relation == 2) && !xSet) {
                        x = gx;
                        xSet = true;
                    } else if ((snap.relation == 4 || snap.relation == 8) && !xSet) {
                        x = gx - (r.pt[1].x - r.pt[0].x);
                        xSet = true;
                    } else if ((snap.relation == 16 || snap.relation == 32) && !ySet) {
                        y = gy;
                        ySet = true;
                    } else if ((snap.relation == 64 || snap.relation == 128) && !ySet) {
                        y = gy - (r.pt[3].y - r.pt[1].y);
                        ySet = true;
                    }
                }
                pointRectMoveTo(r, x, y);
            }
            result = r;
        }
    }
    double sx = 0;
    double sy = 0;
    if (!m_outOfCanvas && !pointRectOffsetIntoBounds(result, m_canvasWidth, m_canvasHeight, &sx, &sy)) {
        float fx = float(sx);
        float fy = float(sy);
        clearFullSpanAxes(current, fx, fy);
        pointRectTranslate(result, fx, fy);
    }
    applyStep(new _RenderEditUndo_::Resize(m_mergeKey, rect, result));
    emit renderRectPosChangedSignal(rect);
}

void ZRenderEditWidget::moveSelectedRects(const QPoint &viewPos)
{
    const QPointF to = mapWidgetToCanvas(viewPos);
    const QPointF from = mapWidgetToCanvas(m_pressPoint);
    float dx = float(std::lround(to.x() - from.x()));
    float dy = float(std::lround(to.y() - from.y()));
    const QList<ZRenderRectBase *> selected = selectedRects();
    QList<PointRect> corners;
    for (ZRenderRectBase *rect : selected)
        corners << rect->dstRect();
    const PointRect block = pointRectBoundingRect(corners);
    PointRect moved = block;
    pointRectTranslate(moved, dx, dy);
    double sx = 0;
    double sy = 0;
    if (!pointRectOffsetIntoBounds(moved, m_canvasWidth, m_canvasHeight, &sx, &sy)) {
        float fx = float(sx);
        float fy = float(sy);
        clearFullSpanAxes(block, fx, fy);
        dx = std::trunc(dx + fx);
        dy = std::trunc(dy + fy);
    }
    QMap<ZRenderRectBase *, PointRect> targets;
    for (ZRenderRectBase *rect : selected) {
        if (rect->isLocked())
            continue;
        PointRect next = rect->dstRect();
        pointRectTranslate(next, dx, dy);
        targets.insert(rect, next);
        emit renderRectPosChangedSignal(rect);
        m_collision->updateRect(rect->id(), next);
    }
    applyStep(new _RenderEditUndo_::MultiResize(m_mergeKey, selected, targets));
}

void ZRenderEditWidget::resizeEditRect(ZRenderRectBase *rect, int handle, const QPoint &viewPos)
{
    if (!rect)
        return;
    PointRect q = rect->dstRect();
    const QPointF p = mapWidgetToCanvas(viewPos);
    const bool keepShape = !rect->isSpecialEdit();
    const float angle = rect->angle();
    switch (handle) {
    case 2: pointRectDragTopLeft(q, angle, p, keepShape); break;
    case 3: pointRectDragTopRight(q, angle, p, keepShape); break;
    case 4: pointRectDragBottomLeft(q, angle, p, keepShape); break;
    case 5: pointRectDragBottomRight(q, angle, p, keepShape); break;
    case 6: pointRectDragTopEdge(q, angle, p); break;
    case 7: pointRectDragBottomEdge(q, angle, p); break;
    case 8: pointRectDragLeftEdge(q, angle, p); break;
    case 9: pointRectDragRightEdge(q, angle, p); break;
    default: return;
    }
    if (!rect->isSpecialEdit()) {
        if (angle == 0.0f) {
            if (std::fabs(float(q.pt[3].x - q.pt[0].x)) < MinEditSize || std::fabs(float(q.pt[3].y - q.pt[0].y)) < MinEditSize)
                return;
        } else {
            const float top = std::hypot(float(q.pt[1].x - q.pt[0].x), float(q.pt[1].y - q.pt[0].y));
            const float side = std::hypot(float(q.pt[3].x - q.pt[1].x), float(q.pt[3].y - q.pt[1].y));
            if (top < MinEditSize || side < MinEditSize)
                return;
        }
    }
    PointRect r = q;
    if (testRectFlags(rect, RenderExtraInfo::Snaps)) {
        m_collision->updateRect(rect->id(), q);
        m_vertexSnaps = m_collision->vertexSnaps(rect->id(), false);
        m_edgeSnaps.clear();
        if (m_vertexSnaps.isEmpty())
            m_edgeSnaps = m_collision->edgeSnaps(rect->id(), 255);
        m_snapActive = !m_vertexSnaps.isEmpty() || !m_edgeSnaps.isEmpty();
        if (m_snapActive)
            m_savedRect = q;
        updateCollisionIndicators();
        if (!m_vertexSnaps.isEmpty()) {
            for (const VertexSnap &snap : qAsConst(m_vertexSnaps)) {
                switch (snap.cornerKind) {
                case 1: pointRectDragTopLeft(r, angle, snap.target, keepShape); break;
                case 2: pointRectDragTopRight(r, angle, snap.target, keepShape); break;
                case 4: pointRectDragBottomRight(r, angle, snap.target, keepShape); break;
                case 8: pointRectDragBottomLeft(r, angle, snap.target, keepShape); break;
                default: break;
                }
            }
        } else {
            for (const EdgeSnap &snap : qAsConst(m_edgeSnaps)) {
                const double gx = snap.guide.pt[0].x;
                const double gy = snap.guide.pt[0].y;
                if ((snap.relation == 1 || snap.relation == 2) && (handle == 2 || handle == 4 || handle == 8)) {
                    setEdgeX(r, 0, 2, gx);
                    const double w = wholeSize(r.pt[1].x - r.pt[0].x);
                    setEdgeX(r, 0, 2, r.pt[1].x - w);
                } else if ((snap.relation == 4 || snap.relation == 8) && (handle == 3 || handle == 5 || handle == 9)) {
                    setEdgeX(r, 1, 3, gx);
                    const double w = wholeSize(r.pt[1].x - r.pt[0].x);
                    setEdgeX(r, 1, 3, r.pt[0].x + w);
                } else if ((snap.relation == 16 || snap.relation == 32) && (handle == 2 || handle == 3 || handle == 6)) {
                    setEdgeY(r, 0, 1, gy);
                    const double h = wholeSize(r.pt[3].y - r.pt[1].y);
                    setEdgeY(r, 0, 1, r.pt[3].y - h);
                } else if ((snap.relation == 64 || snap.relation == 128) && (handle == 4 || handle == 5 || handle == 7)) {
                    setEdgeY(r, 2, 3, gy);
                    const double h = wholeSize(r.pt[3].y - r.pt[1].y);
                    setEdgeY(r, 2, 3, r.pt[1].y + h);
                }
            }
        }
        m_collision->updateRect(rect->id(), r);
    }
    applyStep(new _RenderEditUndo_::Resize(m_mergeKey, rect, m_snapActive ? r : q));
}

float ZRenderEditWidget::angleOfVector(float vx, float vy)
{
    constexpr float Pi = 3.141592653589f;
    constexpr float TwoPi = 6.283185307178f;
    float radians = 0;
    if (vx == 0 && vy < 0)
        return 0;
    if (vx > 0 && vy == 0)
        return 90;
    if (vx == 0 && vy > 0)
        return 180;
    if (vx < 0 && vy == 0)
        return 270;
    if (vx == 0 && vy == 0)
        return 0;
    const float a = std::atan(-vx / vy);
    if (vx > 0 && vy < 0)
        radians = a;
    else if (vy > 0)
        radians = a + Pi;
    else
        radians = a + TwoPi;
    const float degrees = radians * 180.0f / Pi;
    return degrees >= 360.0f ? degrees - 360.0f : degrees;
}

void ZRenderEditWidget::rotateEditRect(ZRenderRectBase *rect, const QPoint &viewPos)
{
    if (!m_editRect || !rect)
        return;
    const PointRect onView = mapCanvasToWidget(rect->dstRect());
    const QPointF centre = midpoint(onView.pt[0], onView.pt[3]);
    const QPoint origin = m_renderArea->pos();
    const float vx = float(viewPos.x() - origin.x()) - float(centre.x());
    const float vy = float(viewPos.y() - origin.y()) - float(centre.y());
    applyStep(new _RenderEditUndo_::Rotate(m_mergeKey, rect, angleOfVector(vx, vy)));
    setRectSelected(rect, true, false);
}

void ZRenderEditWidget::updateCollisionIndicators()
{
    int used = 0;
    if (!m_vertexSnaps.isEmpty()) {
        const int side = toCanvasLength(14);
        const int half = side / 2;
        for (const VertexSnap &snap : qAsConst(m_vertexSnaps)) {
            if (used >= 4)
                break;
            ZRenderRectBase *frame = m_indicators[used++];
            if (!frame)
                continue;
            const PointRect square = pointRectMakeRotated(PointD{snap.target.x() - half, snap.target.y() - half}, 0,
                                                          float(side), float(side));
            frame->dstRect() = mapToView(square);
            frame->update(true);
            frame->setVisible(true, true);
        }
    } else {
        for (const EdgeSnap &snap : qAsConst(m_edgeSnaps)) {
            if (used >= 4)
                break;
            ZRenderRectBase *frame = m_indicators[used++];
            if (!frame)
                continue;
            frame->dstRect() = mapToView(snap.guide);
            frame->update(true);
            frame->setVisible(true, true);
        }
    }
    for (int i = used; i < 4; ++i) {
        if (m_indicators[i])
            m_indicators[i]->setVisible(false, true);
    }
}

void ZRenderEditWidget::onBtnAlign(RenderAlignMode align)
{
    const QList<ZRenderRectBase *> selected = selectedRects();
    if (selected.isEmpty())
        return;
    ZRenderRectBase *reference = selected.last();
    // The new places, applied as one edit step and committed like a drag
    QMap<ZRenderRectBase *, PointRect> targets;
    const auto shift = [&targets](ZRenderRectBase *rect, double dx, double dy) {
        PointRect next = rect->dstRect();
        pointRectTranslate(next, float(dx), float(dy));
        targets.insert(rect, next);
    };
    switch (align) {
    case AlignLeft:
    case AlignRight:
    case AlignTop:
    case AlignBottom: {
        const QRectF r = pointRectToRectF(pointRectBoundingRect({reference->dstRect()}));
        for (int i = selected.size() - 2; i >= 0; --i) {
            ZRenderRectBase *rect = selected.at(i);
            const QRectF b = pointRectToRectF(pointRectBoundingRect({rect->dstRect()}));
            if (align == AlignLeft)
                shift(rect, r.left() - b.left(), 0);
            else if (align == AlignRight)
                shift(rect, r.right() - b.right(), 0);
            else if (align == AlignTop)
                shift(rect, 0, r.top() - b.top());
            else
                shift(rect, 0, r.bottom() - b.bottom());
        }
        break;
    }
    case AlignVCenter:
    case AlignHCenter: {
        const PointD c = pointRectCenter(reference->dstRect());
        for (int i = selected.size() - 2; i >= 0; --i) {
            ZRenderRectBase *rect = selected.at(i);
            const PointD own = pointRectCenter(rect->dstRect());
            if (align == AlignVCenter)
                shift(rect, 0, c.y - own.y);
            else
                shift(rect, c.x - own.x, 0);
        }
        break;
    }
    case AlignScreenVCenter:
    case AlignScreenHCenter: {
        ZMonitorManager *monitors = MonitorManagerGetter();
        if (!monitors)
            break;
        QList<PointRect> under;
        for (ZMonitorItem *monitor : monitors->monitorList()) {
            const QList<ZRenderRectBase *> rects = monitor->getRenderRectList();
            if (monitor->getInfo().bClosed || rects.isEmpty())
                continue;
            if (pointRectIntersects(rects.first()->dstRect(), reference->dstRect(), true))
                under << monitor->getInfo().position;
        }
        if (under.isEmpty())
            break;
        const PointD c = pointRectCenter(pointRectBoundingRect(under));
        for (int i = selected.size() - 1; i >= 0; --i) {
            ZRenderRectBase *rect = selected.at(i);
            const PointD own = pointRectCenter(rect->dstRect());
            if (align == AlignScreenVCenter)
                shift(rect, 0, c.y - own.y);
            else
                shift(rect, c.x - own.x, 0);
        }
        break;
    }
    }
    if (targets.isEmpty())
        return;
    m_mergeKey = QUuid::createUuid();
    applyStep(new _RenderEditUndo_::MultiResize(m_mergeKey, targets.keys(), targets));
    commitMoves();
}
