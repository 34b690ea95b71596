#include "surfaces/views/zrendereditundo.h"

#include <QEvent>

#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"

namespace _RenderEditUndo_ {

ClosureUndo::ClosureUndo(const QUuid &key, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_key(key)
{
}

ClosureUndo::~ClosureUndo()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
}

void ClosureUndo::rectRemoved(ZRenderRectBase *)
{
}

bool ClosureUndo::mergeWith(const QUndoCommand *other)
{
    const auto *closure = dynamic_cast<const ClosureUndo *>(other);
    return closure && closure->m_key == m_key;
}

void ClosureUndo::customEvent(QEvent *event)
{
    if (ZRenderRectBase *rect = zmsg::read<ZMsg::RectRemoving>(event))
        rectRemoved(rect);
}

void ClosureUndo::watch(ZRenderRectBase *rect)
{
    ZMsgEngine::instance()->subscribe(this, ZMsg::RectRemoving, rect);
}

Resize::Resize(const QUuid &key, ZRenderRectBase *rect, const PointRect &newDst, QUndoCommand *parent)
    : ClosureUndo(key, parent)
    , m_rect(rect)
    , m_new(newDst)
{
    setText(QStringLiteral("RenderEditCommand::Resize"));
    if (!rect) {
        setObsolete(true);
        return;
    }
    watch(rect);
    m_old = rect->dstRect();
}

void Resize::apply(const PointRect &dst)
{
    if (!m_rect)
        return;
    m_rect->dstRect() = dst;
    m_rect->update(true);
}

void Resize::undo()
{
    apply(m_old);
}

void Resize::redo()
{
    apply(m_new);
}

bool Resize::mergeWith(const QUndoCommand *other)
{
    const auto *step = dynamic_cast<const Resize *>(other);
    if (!step || !ClosureUndo::mergeWith(other) || step->m_rect != m_rect)
        return false;
    m_new = step->m_new;
    return true;
}

void Resize::rectRemoved(ZRenderRectBase *rect)
{
    if (!rect || rect != m_rect)
        return;
    m_rect = nullptr;
    setObsolete(true);
}

Rotate::Rotate(const QUuid &key, ZRenderRectBase *rect, float newAngle, QUndoCommand *parent)
    : ClosureUndo(key, parent)
    , m_rect(rect)
    , m_newAngle(newAngle)
{
    setText(QStringLiteral("RenderEditCommand::Rotate"));
    if (!rect) {
        setObsolete(true);
        return;
    }
    watch(rect);
    m_oldAngle = rect->angle();
}

void Rotate::undo()
{
    if (m_rect)
        m_rect->rotate(m_oldAngle, true);
}

void Rotate::redo()
{
    if (m_rect)
        m_rect->rotate(m_newAngle, true);
}

bool Rotate::mergeWith(const QUndoCommand *other)
{
    const auto *step = dynamic_cast<const Rotate *>(other);
    if (!step || !ClosureUndo::mergeWith(other) || step->m_rect != m_rect)
        return false;
    m_newAngle = step->m_newAngle;
    return true;
}

void Rotate::rectRemoved(ZRenderRectBase *rect)
{
    if (!rect || rect != m_rect)
        return;
    m_rect = nullptr;
    setObsolete(true);
}

MultiResize::MultiResize(const QUuid &key, const QList<ZRenderRectBase *> &rects,
                         const QMap<ZRenderRectBase *, PointRect> &newDsts, QUndoCommand *parent)
    : ClosureUndo(key, parent)
    , m_rects(rects)
    , m_new(newDsts)
{
    setText(QStringLiteral("RenderEditCommand::MultiResize"));
    for (ZRenderRectBase *rect : rects) {
        if (!rect)
            continue;
        watch(rect);
        m_old.insert(rect, rect->dstRect());
    }
}

void MultiResize::apply(const QMap<ZRenderRectBase *, PointRect> &dsts)
{
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    for (ZRenderRectBase *rect : qAsConst(m_rects)) {
        const auto found = dsts.constFind(rect);
        if (found == dsts.constEnd() || !manager || !manager->renderRectExisted(rect))
            continue;
        rect->dstRect() = found.value();
        rect->update(true);
    }
}

void MultiResize::undo()
{
    apply(m_old);
}

void MultiResize::redo()
{
    apply(m_new);
}

bool MultiResize::mergeWith(const QUndoCommand *other)
{
    const auto *step = dynamic_cast<const MultiResize *>(other);
    if (!step || !ClosureUndo::mergeWith(other) || step->m_rects != m_rects)
        return false;
    m_new = step->m_new;
    return true;
}

void MultiResize::rectRemoved(ZRenderRectBase *rect)
{
    if (!rect || !m_rects.removeAll(rect))
        return;
    if (m_rects.isEmpty())
        setObsolete(true);
}

} // namespace _RenderEditUndo_
