#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QUndoCommand>
#include <QUuid>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class ZRenderRectBase;

// Geometry steps of the canvas editors as undo commands. All steps of one gesture share a merge
// key and collapse into one undo step; a step forgets a rectangle as soon as the rectangle
// announces its removal (message 1277), so undo and redo never touch a freed rectangle.
// Main thread.
namespace _RenderEditUndo_ {

// Base of the steps: the merge key and the removal watch. Never merges (id -1).
class ZV_EXPORT ClosureUndo : public QObject, public QUndoCommand
{
public:
    explicit ClosureUndo(const QUuid &key, QUndoCommand *parent = nullptr);
    ~ClosureUndo() override;

    QUuid mergeKey() const { return m_key; }
    // Called when a watched rectangle is about to be removed.
    virtual void rectRemoved(ZRenderRectBase *rect);
    // Same merge key only; the steps add their own conditions.
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void customEvent(QEvent *event) override;
    // Subscribes to the removal of the rectangle.
    void watch(ZRenderRectBase *rect);

private:
    QUuid m_key;
};

// A new destination for one rectangle (moves and resizes). Id 1.
class ZV_EXPORT Resize : public ClosureUndo
{
public:
    Resize(const QUuid &key, ZRenderRectBase *rect, const PointRect &newDst, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    // Same key and rectangle: takes the other's new destination.
    bool mergeWith(const QUndoCommand *other) override;
    void rectRemoved(ZRenderRectBase *rect) override;

    ZRenderRectBase *rect() const { return m_rect; }
    PointRect oldDst() const { return m_old; }
    PointRect newDst() const { return m_new; }

private:
    void apply(const PointRect &dst);

    ZRenderRectBase *m_rect = nullptr;
    PointRect m_old{};
    PointRect m_new{};
};

// A new angle (degrees) for one rectangle. Id 2.
class ZV_EXPORT Rotate : public ClosureUndo
{
public:
    Rotate(const QUuid &key, ZRenderRectBase *rect, float newAngle, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override { return 2; }
    // Same key and rectangle: takes the other's new angle.
    bool mergeWith(const QUndoCommand *other) override;
    void rectRemoved(ZRenderRectBase *rect) override;

    ZRenderRectBase *rect() const { return m_rect; }
    float oldAngle() const { return m_oldAngle; }
    float newAngle() const { return m_newAngle; }

private:
    ZRenderRectBase *m_rect = nullptr;
    float m_oldAngle = 0;
    float m_newAngle = 0;
};

// New destinations for several rectangles (a multi move). Id 3.
class ZV_EXPORT MultiResize : public ClosureUndo
{
public:
    MultiResize(const QUuid &key, const QList<ZRenderRectBase *> &rects,
                const QMap<ZRenderRectBase *, PointRect> &newDsts, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override { return 3; }
    // Same key and the same rectangles in the same order: takes the other's new destinations.
    bool mergeWith(const QUndoCommand *other) override;
    void rectRemoved(ZRenderRectBase *rect) override;

    QList<ZRenderRectBase *> rects() const { return m_rects; }

private:
    void apply(const QMap<ZRenderRectBase *, PointRect> &dsts);

    QList<ZRenderRectBase *> m_rects;
    QMap<ZRenderRectBase *, PointRect> m_old;
    QMap<ZRenderRectBase *, PointRect> m_new;
};

} // namespace _RenderEditUndo_
