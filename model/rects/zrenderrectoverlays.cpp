// Frames, mask frames, labels, grids and mirrors of a render rectangle.

#include "model/rects/zrenderrectbase.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerenderitem.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrenderrectframe.h"
#include "base/core/zshowengine.h"

namespace zrenderrectoverlays {

const st_FrameProperty &gridProperty()
{
    static const st_FrameProperty property = [] {
        st_FrameProperty p;
        p.color = 0xff8034dd;
        p.lineWidth = 1;
        p.lineStyle = 1;
        return p;
    }();
    return property;
}

constexpr int GridLabel = 3;

} // namespace zrenderrectoverlays

ZRenderRectFrame *ZRenderRectBase::makeFrame(const ZRenderDestination &target, const PointRect &place, int dstType,
                                             const st_FrameProperty &property, IZorvaneFrame **made)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneFrame *object = nullptr;
    if (!engine || engine->CreateFrame(&object) < 0 || !object)
        return nullptr;
    const FRAME_PROPERTY sent = engineFrameProperty(property);
    object->SetFrameProperty(&sent);
    st_RenderRectInfo record;
    record.srcObj = object;
    record.dstObj = target;
    record.srcType = 2;
    record.dstType = dstType;
    record.visible = m_info.visible;
    record.dstRect = place;
    auto *frame = new ZRenderRectFrame(record);
    frame->setAutoDeleteSrcObj(true);
    if (made)
        *made = object;
    return frame;
}

void ZRenderRectBase::addFrame(const st_FrameProperty &property)
{
    if (!m_info.frameTarget)
        return;
    PointRect place{};
    if (m_info.mapper) {
        if (m_info.dstType == 0)
            place = m_info.mapper->mapToView(m_info.dstRect);
        else if (m_info.dstType == 2)
            place = m_info.dstRect;
    }
    IZorvaneFrame *object = nullptr;
    ZRenderRectFrame *frame = makeFrame(m_info.frameTarget, place, 2, property, &object);
    if (!frame)
        return;
    const std::u16string name = QStringLiteral("#Frame#").toStdU16String();
    object->SetName(name.c_str());
    m_info.frameProperty = property;
    m_info.renderFrame = frame;
    frame->setName(QStringLiteral("#Frame#") + m_name);
    emit frameCreateSignal();
}

void ZRenderRectBase::addMaskFrame(const st_FrameProperty &property)
{
    PointRect place{};
    if (m_info.dstType == 0 || m_info.dstType == 2)
        place = m_info.dstRect;
    IZorvaneFrame *object = nullptr;
    ZRenderRectFrame *frame = makeFrame(m_info.dstObj, place, 0, property, &object);
    if (!frame)
        return;
    const std::u16string name = QStringLiteral("#Frame#").toStdU16String();
    object->SetName(name.c_str());
    m_info.maskFrameProperty = property;
    if (ZRenderRectFrame *old = m_info.maskFrame) {
        old->destroy();
        delete old;
    }
    m_info.maskFrame = frame;
    frame->setName(QStringLiteral("#Frame#") + m_name);
    emit frameCreateSignal();
}

namespace zrenderrectoverlays {

ZRenderRectFrame *labelFrame(ZRenderRectFrame *frame, ZRenderRectFrame *mask)
{
    return frame ? frame : mask;
}

} // namespace zrenderrectoverlays

void ZRenderRectBase::addFrameText(int id, const QString &text, int pixelSize, quint32 colour, quint32 background,
                                   int layout1, int layout2, bool flag)
{
    if (ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame))
        frame->addFrameText(id, text, pixelSize, colour, background, layout1, layout2, flag);
}

void ZRenderRectBase::updateFrameText(int id, const QString &text, int pixelSize)
{
    if (ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame))
        frame->updateFrameText(id, text, pixelSize);
}

void ZRenderRectBase::removeFrameText(int id)
{
    if (ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame))
        frame->removeFrameText(id);
}

QString ZRenderRectBase::frameText(int id) const
{
    ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame);
    return frame ? frame->frameText(id) : QString();
}

int ZRenderRectBase::frameTextSize(int id) const
{
    ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame);
    return frame ? frame->frameTextSize(id) : 0;
}

bool ZRenderRectBase::frameTextFlag(int id) const
{
    ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame);
    return frame && frame->frameTextFlag(id);
}

void ZRenderRectBase::setFrameTextFlag(int id, bool flag)
{
    if (ZRenderRectFrame *frame = zrenderrectoverlays::labelFrame(m_info.renderFrame, m_info.maskFrame))
        frame->setFrameTextFlag(id, flag);
}

PointRect ZRenderRectBase::mapGridRegionToRect(const st_RenderRectGridItem &item)
{
    float w = 0;
    float h = 0;
    sizeOfDst(&w, &h);
    return pointRectMakeRotated(PointD{double(w * item.x), double(h * item.y)}, 0, w * item.w, h * item.h);
}

ZRenderRectFrame *ZRenderRectBase::addGrid(const st_RenderRectGridItem &item)
{
    if (!m_info.frameTarget)
        return nullptr;
    PointRect r = mapGridRegionToRect(item);
    pointRectTranslate(r, float(dstRect().pt[0].x), float(dstRect().pt[0].y));
    PointRect place{};
    if (m_info.mapper) {
        if (m_info.dstType == 0)
            place = m_info.mapper->mapToView(r);
        else if (m_info.dstType == 2)
            place = r;
    }
    IZorvaneFrame *object = nullptr;
    ZRenderRectFrame *grid = makeFrame(m_info.frameTarget, place, 2, zrenderrectoverlays::gridProperty(), &object);
    if (!grid)
        return nullptr;
    const std::u16string name = (QStringLiteral("Grid_") + item.text).toStdU16String();
    object->SetName(name.c_str());
    grid->setName(QStringLiteral("#Grid#Frame[Grid]->Window[%1]").arg(m_info.frameTarget->name()));
    if (grid->frameText(zrenderrectoverlays::GridLabel).isEmpty())
        grid->addFrameText(zrenderrectoverlays::GridLabel, item.text, 16, 0xff666666, 0xffffff, 3, 3, true);
    m_grids.insert(grid, item);
    return grid;
}

void ZRenderRectBase::updateGrid()
{
    for (auto it = m_grids.begin(); it != m_grids.end(); ++it) {
        PointRect r = mapGridRegionToRect(it.value());
        pointRectTranslate(r, float(dstRect().pt[0].x), float(dstRect().pt[0].y));
        if (m_info.mapper && (m_info.dstType == 0 || m_info.dstType == 2))
            it.key()->info().dstRect = m_info.dstType == 0 ? m_info.mapper->mapToView(r) : r;
        it.key()->update(false);
    }
}

PointRect ZRenderRectBase::gridRect(ZRenderRectFrame *grid)
{
    const auto found = m_grids.constFind(grid);
    if (found == m_grids.constEnd())
        return PointRect{};
    PointRect r = mapGridRegionToRect(found.value());
    pointRectTranslate(r, float(dstRect().pt[0].x), float(dstRect().pt[0].y));
    return r;
}

void ZRenderRectBase::clearGrid()
{
    const QList<ZRenderRectFrame *> grids = m_grids.keys();
    m_grids.clear();
    for (ZRenderRectFrame *grid : grids) {
        grid->destroy();
        delete grid;
    }
}

void ZRenderRectBase::addMirroring(ZRenderRectBase *mirror, quint64 flags)
{
    if (!mirror || mirror == this)
        return;
    // No cycle: this rectangle must not already follow the mirror, directly or through others
    for (ZRenderRectBase *source = this; source; source = source->m_mirrorSource) {
        if (source == mirror)
            return;
    }
    if (mirror->m_mirrorSource && mirror->m_mirrorSource != this)
        mirror->m_mirrorSource->removeMirroring(mirror);
    mirror->m_mirrorSource = this;
    m_mirrors.insert(mirror, flags);
}

void ZRenderRectBase::removeMirroring(ZRenderRectBase *mirror)
{
    if (!mirror || !m_mirrors.contains(mirror))
        return;
    m_mirrors.remove(mirror);
    mirror->m_mirrorSource = nullptr;
}

void ZRenderRectBase::mirror()
{
    const QMap<ZRenderRectBase *, quint64> mirrors = m_mirrors;
    for (auto it = mirrors.constBegin(); it != mirrors.constEnd(); ++it) {
        ZRenderRectBase *target = it.key();
        if (!m_mirrors.contains(target))
            continue;
        if (it.value() & 1) {
            target->dstRect() = dstRect();
            target->m_info.rotation = m_info.rotation;
        }
        target->update(true);
    }
}
