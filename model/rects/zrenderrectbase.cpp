#include "model/rects/zrenderrectbase.h"
#include "model/rects/zmodelrectsinit.h"

#include <cmath>
#include <cstring>

#include "engine/core/ivideoplayercom.h"
#include "model/effects/irenderrectfile.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"
#include "model/rects/zcuteffector.h"
#include "model/rects/zfadeinouteffector.h"
#include "model/rects/zidentitymanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrenderrectframe.h"
#include "model/media/zrenderrectowner.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"

namespace zrenderrectbase {

PLAY_PROPERTY enginePlayProperty(const ZPlayProperty &p)
{
    PLAY_PROPERTY e{};
    e.llStartTime = p.offset;
    e.llInPoint = p.cutStart;
    e.llOutPoint = p.cutEnd;
    e.llDuration = p.length;
    e.bLoop = p.loop;
    e.iEndMode = p.reserved1;
    e.bHoldLastFrame = p.holdAtEnd;
    e.bUseInOut = p.cutEnabled;
    e.iPlayTimeType = p.playMode;
    e.llPlayCount = p.playCount;
    return e;
}

} // namespace zrenderrectbase

ZRenderRectBase::ZRenderRectBase(const st_RenderRectInfo &info, bool delegate) : m_delegate(delegate)
{
    m_id = ZIdentityManager::instance()->nextId(ZIdentityManager::RenderRect);
    setGuid(ZSafeObjectRegistry::createGuid());
    m_effectors.insert(RenderSwitchCut, QSharedPointer<ZRenderEffectorBase>(new ZCutEffector(this)));
    m_effectors.insert(RenderSwitchFadeInOut, QSharedPointer<ZRenderEffectorBase>(new ZFadeInOutEffector(this)));
    m_videoProperty.alpha = 1.0f;

    m_name = info.name;
    m_info.name = info.name;
    m_info.owner = info.owner;
    m_info.srcObj = info.srcObj;
    m_info.dstObj = info.dstObj;
    m_info.dstCanvas = info.dstCanvas;
    m_info.srcType = info.srcType;
    m_info.dstType = info.dstType;
    m_info.srcRect = info.srcRect;
    m_info.dstRect = info.dstRect;
    m_info.switchFlag = info.switchFlag;
    m_info.mapper = info.mapper;
    m_info.renderFrame = info.renderFrame;
    m_info.frameTarget = info.frameTarget;
    m_info.frameProperty = info.frameProperty;
    m_info.visible = info.visible;
    m_info.editEnabled = info.editEnabled;
    m_info.mode = info.mode;
    m_info.rotation = info.rotation;
    m_info.size = info.size;
    m_info.hdrToSdr = info.hdrToSdr;
    m_info.cutState = info.cutState;
    if (m_info.srcType != 0) {
        float w = 0;
        float h = 0;
        pointRectSize(m_info.srcRect, &w, &h);
        m_info.size = QSize(int(w), int(h));
    }
    construct();
    if (m_info.owner)
        m_info.owner->addRenderRect(this);
}

void ZRenderRectBase::construct()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneRenderItem *item = nullptr;
    if (!engine || engine->CreateRenderItem(&item) < 0 || !item)
        return;
    m_info.renderItem = item;
    item->SetVisible(m_info.visible ? 1 : 0);
    item->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj.coreObject(), &m_info.dstRect);
    item->SetHdrToSdr(m_info.hdrToSdr ? 1 : 0);
    if (!m_name.isEmpty()) {
        const std::u16string text = m_name.toStdU16String();
        item->SetName(text.c_str());
    }
    // The frame is drawn on its target (an edit view's window): without one the rectangle has no
    // frame until a view gives it one (addFrame); sound rectangles have none.
    if (m_info.renderFrame || m_delegate || !m_info.frameTarget)
        return;
    PointRect place{};
    overlayPlace(m_info.dstRect, &place);
    m_info.renderFrame = makeFrame(m_info.frameTarget, place, 2, m_info.frameProperty, nullptr);
}

ZRenderRectBase::~ZRenderRectBase()
{
    if (m_mirrorSource)
        m_mirrorSource->m_mirrors.remove(this);
    for (auto it = m_mirrors.constBegin(); it != m_mirrors.constEnd(); ++it)
        it.key()->m_mirrorSource = nullptr;
    m_mirrors.clear();
    m_bindings.clear();
    // Engine objects left when the registry did not run destroy (a frame's own rectangle)
    if (m_info.renderItem || m_info.renderFrame || m_info.maskFrame || !m_grids.isEmpty())
        destroy();
}

void ZRenderRectBase::destroy()
{
    clearGrid();
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (IZorvaneRenderItem *item = m_info.renderItem) {
        m_info.renderItem = nullptr;
        if (engine)
            engine->RemoveRenderItem(item);
        item->Release();
    }
    if (ZRenderRectFrame *frame = m_info.renderFrame) {
        m_info.renderFrame = nullptr;
        frame->destroy();
        delete frame;
    }
    if (ZRenderRectFrame *frame = m_info.maskFrame) {
        m_info.maskFrame = nullptr;
        frame->destroy();
        delete frame;
    }
    if (m_autoDeleteSrcObj && m_info.srcObj) {
        IZorvaneRenderObject *source = m_info.srcObj;
        m_info.srcObj = nullptr;
        if (m_info.srcType == 0) {
            if (auto *file = dynamic_cast<IZorvaneFile *>(source)) {
                file->Close();
                if (engine)
                    engine->RemoveFile(file);
                file->Release();
            }
        } else if (m_info.srcType == 1) {
            if (auto *target = dynamic_cast<IZorvaneRenderTarget *>(source)) {
                if (engine)
                    engine->RemoveRenderTarget(target);
                target->Release();
            }
        } else if (m_info.srcType == 2) {
            if (auto *frame = dynamic_cast<IZorvaneFrame *>(source)) {
                if (engine)
                    engine->RemoveFrame(frame);
                frame->Release();
            }
        }
    }
    if (m_autoDeleteDstObj && m_info.dstObj.object()) {
        ZAbstractRenderObject *target = m_info.dstObj.object();
        m_info.dstObj = nullptr;
        target->releaseCore();
        delete target;
    }
}

void ZRenderRectBase::setName(const QString &name)
{
    if (m_info.renderItem) {
        const std::u16string text = name.toStdU16String();
        m_info.renderItem->SetName(text.c_str());
    }
    if (ZRenderRectFrame *frame = m_info.renderFrame) {
        frame->setName(name);
        if (IZorvaneFrame *object = frame->frameObject()) {
            const std::u16string text = (QStringLiteral("#Frame#") + name).toStdU16String();
            object->SetName(text.c_str());
        }
    }
    m_name = name;
    m_info.name = name;
}

void ZRenderRectBase::setSource(IZorvaneRenderObject *source)
{
    m_info.srcObj = source;
    if (m_info.renderItem)
        m_info.renderItem->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj.coreObject(), &m_info.dstRect);
}

void ZRenderRectBase::setCorners(const PointRect &source, const PointRect &destination)
{
    m_info.srcRect = source;
    dstRect() = destination;
}

void ZRenderRectBase::setDstRect(const PointRect &rect)
{
    if (pointRectEquals(rect, dstRect()))
        return;
    dstRect() = rect;
    update(false);
    // Observers of a direct move hear of it before the call returns
    if (m_info.owner) {
        zmsg::post<ZMsg::RectChanged>(this, this, false);
        mirror();
    }
}

void ZRenderRectBase::update(bool notify)
{
    if (m_info.renderItem)
        m_info.renderItem->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj.coreObject(), &m_info.dstRect);
    updateFrames();
    updateGrid();
    updateBindedWidget(0xefff);
    if (notify && m_info.owner) {
        postFromSelf<ZMsg::RectChanged>();
        mirror();
    }
}

void ZRenderRectBase::updateFrames()
{
    if (ZRenderRectFrame *frame = m_info.renderFrame) {
        PointRect place{};
        if (overlayPlace(m_info.dstRect, &place)) {
            frame->info().dstRect = place;
            frame->update(false);
        }
        if (IZorvaneFrame *object = frame->frameObject()) {
            m_info.frameProperty.angle = m_info.rotation;
            const FRAME_PROPERTY property = engineFrameProperty(m_info.frameProperty);
            object->SetFrameProperty(&property);
        }
    }
    if (ZRenderRectFrame *mask = m_info.maskFrame) {
        if (m_info.dstType == 0 || m_info.dstType == 2) {
            mask->info().dstRect = m_info.dstRect;
            mask->update(false);
        }
        if (IZorvaneFrame *object = mask->frameObject()) {
            const FRAME_PROPERTY property = engineFrameProperty(m_info.frameProperty);
            object->SetFrameProperty(&property);
        }
    }
}

bool ZRenderRectBase::overlayPlace(const PointRect &canvasRect, PointRect *place) const
{
    if (m_info.dstType == 0) {
        // Without a mapper the canvas geometry is used as it is
        *place = m_info.mapper ? m_info.mapper->mapToView(canvasRect) : canvasRect;
        return true;
    }
    if (m_info.dstType == 2) {
        *place = canvasRect;
        return true;
    }
    return false;
}

FRAME_PROPERTY ZRenderRectBase::engineFrameProperty(const st_FrameProperty &p) const
{
    FRAME_PROPERTY e{};
    e.color = qint32(p.color);
    e.width = p.lineWidth;
    e.kind = p.lineStyle;
    std::memcpy(&e.angle, &p.angle, sizeof(float));
    e.decorations = m_info.editEnabled ? p.textSize : (p.textSize & ~3);
    e.passIndex = p.shown;
    e.selectedHandle = p.flags;
    return e;
}

IZorvaneFrame *ZRenderRectBase::engineFrame(ZRenderRectFrame *frame)
{
    return frame ? frame->frameObject() : nullptr;
}

void ZRenderRectBase::sizeOfSrc(float *width, float *height) const
{
    pointRectSize(m_info.srcRect, width, height);
}

void ZRenderRectBase::sizeOfDst(float *width, float *height)
{
    pointRectSize(dstRect(), width, height);
}

PointRect ZRenderRectBase::minRect()
{
    return pointRectBoundingRect({dstRect()});
}

void ZRenderRectBase::rotate(float angle, bool notify)
{
    const float whole = angle < 1.0f ? 0.0f : std::trunc(angle);
    pointRectRotateAroundCenter(dstRect(), m_info.rotation, whole);
    m_info.rotation = whole;
    m_info.frameProperty.angle = whole;
    update(notify);
}

void ZRenderRectBase::resetAngle()
{
    rotate(0, true);
}

void ZRenderRectBase::resetSize(float width, float height)
{
    const PointD c = pointRectCenter(dstRect());
    PointRect rect = pointRectFromRect(QRectF(c.x - double(width) / 2, c.y - double(height) / 2, width, height));
    const QPointF centre(c.x, c.y);
    for (PointD &corner : rect.pt) {
        const QPointF turned = rotatePoint(QPointF(corner.x, corner.y), centre, m_info.rotation);
        corner = PointD{turned.x(), turned.y()};
    }
    dstRect() = rect;
    update(false);
    // Observers of a direct move hear of it before the call returns
    if (m_info.owner) {
        zmsg::post<ZMsg::RectChanged>(this, this, false);
        mirror();
    }
}

void ZRenderRectBase::clipRenderRectWithStretch(float top, float bottom, float left, float right, float srcWidth,
                                                float srcHeight)
{
    PointRect &source = m_info.srcRect;
    if (top == 0 && bottom == 0 && left == 0 && right == 0) {
        source = PointRect{};
    } else {
        source.pt[0] = {double(left), double(top)};
        source.pt[1] = {double(srcWidth - right), double(top)};
        source.pt[2] = {double(left), double(srcHeight - bottom)};
        source.pt[3] = {double(srcWidth - right), double(srcHeight - bottom)};
    }
    update(true);
}

void ZRenderRectBase::setSpecialEdit(bool special)
{
    if (special == m_specialEdit)
        return;
    if (!special) {
        const PointD origin = dstRect().pt[0];
        dstRect() = pointRectMakeRotated(origin, 0, float(m_info.size.width()), float(m_info.size.height()));
        m_info.rotation = 0;
        update(false);
    }
    m_specialEdit = special;
    updateBindedWidget(SpecialEdit);
    postFromSelf<ZMsg::RectChanged>();
}

void ZRenderRectBase::setVisible(bool visible, bool apply)
{
    if (visible == m_info.visible)
        return;
    if (apply) {
        if (m_info.renderItem)
            m_info.renderItem->SetVisible(visible ? 1 : 0);
        if (m_info.maskFrame)
            m_info.maskFrame->setVisible(visible, apply);
        for (ZRenderRectFrame *grid : m_grids.keys()) {
            if (IZorvaneRenderItem *item = grid->renderItem())
                item->SetVisible(visible ? 1 : 0);
        }
    }
    m_info.visible = visible;
    postFromSelf<ZMsg::RectVisibility>();
}

void ZRenderRectBase::setFrameMode(int mode)
{
    ZRenderRectFrame *frame = m_info.renderFrame;
    IZorvaneFrame *object = engineFrame(frame);
    if (!object)
        return;
    st_FrameProperty property = frame->info().frameProperty;
    property.lineStyle = mode;
    const FRAME_PROPERTY sent = engineFrameProperty(property);
    object->SetFrameProperty(&sent);
}

void ZRenderRectBase::setFrameVisible(bool visible, bool force)
{
    if (visible == m_info.frameVisible && !force)
        return;
    m_info.frameVisible = visible;
    if (ZRenderRectFrame *frame = m_info.renderFrame) {
        frame->setVisible(visible, true);
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->InvalidateRender();
    }
    postFromSelf<ZMsg::RectFrame>();
}

bool ZRenderRectBase::isFrameVisible() const
{
    return m_info.renderFrame && m_info.frameVisible;
}

void ZRenderRectBase::setFrameRenderExclusive(bool exclusive)
{
    if (m_info.renderItem)
        m_info.renderItem->SetFrameRender(exclusive ? 0 : 1);
}

void ZRenderRectBase::setLocked(bool locked, bool apply)
{
    if (locked == m_info.locked)
        return;
    m_info.locked = locked;
    if (apply)
        setEditEnabled(!locked);
}

void ZRenderRectBase::setFPSSource(IZorvaneRenderObject *source)
{
    m_fpsSource = source;
    if (auto *frame = dynamic_cast<IZorvaneFrame *>(m_info.srcObj))
        frame->SetFPSSource(source);
    else if (m_info.renderFrame && static_cast<ZRenderRectBase *>(m_info.renderFrame) != this)
        // A media rectangle: its frame draws the rate
        m_info.renderFrame->setFPSSource(source);
}

void ZRenderRectBase::setFPSVisible(bool visible)
{
    m_fpsVisible = visible;
    if (auto *frame = dynamic_cast<IZorvaneFrame *>(m_info.srcObj))
        frame->SetFPSVisible(visible ? 1 : 0);
    else if (m_info.renderFrame && static_cast<ZRenderRectBase *>(m_info.renderFrame) != this)
        m_info.renderFrame->setFPSVisible(visible);
}

void ZRenderRectBase::setFrameProperty(const st_FrameProperty &property)
{
    IZorvaneFrame *object = engineFrame(m_info.renderFrame);
    if (!m_info.renderFrame)
        return;
    m_info.frameProperty = property;
    if (object) {
        const FRAME_PROPERTY sent = engineFrameProperty(property);
        object->SetFrameProperty(&sent);
    }
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->InvalidateRender();
}

void ZRenderRectBase::setEditEnabled(bool enabled)
{
    if (!m_info.renderFrame || enabled == m_info.editEnabled)
        return;
    m_info.editEnabled = enabled;
    if (IZorvaneFrame *object = engineFrame(m_info.renderFrame)) {
        const FRAME_PROPERTY sent = engineFrameProperty(m_info.frameProperty);
        object->SetFrameProperty(&sent);
    }
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->InvalidateRender();
}

void ZRenderRectBase::setEditMode(int mode)
{
    m_info.frameProperty.textSize = mode;
    update(false);
}

void ZRenderRectBase::setSelected(bool selected)
{
    m_info.frameProperty.lineWidth = selected ? 3 : 1;
    update(false);
}

void ZRenderRectBase::setHighLight(bool highLight)
{
    if (highLight == m_highLight)
        return;
    if (ZRenderEffectorBase *fade = switchEffector(RenderSwitchFadeInOut))
        fade->setHeldAlpha(highLight ? 1.0f : 0.4f);
    m_highLight = highLight;
}

void ZRenderRectBase::setMaskEnabled(bool enabled)
{
    if (m_info.renderItem)
        m_info.renderItem->SetMergeEnable(enabled ? 1 : 0);
}

void ZRenderRectBase::setMaskImageData(const MEMORY_IMAGE_INFO &image)
{
    if (m_info.renderItem)
        m_info.renderItem->SetMergeMapImage(&image);
}

void ZRenderRectBase::setMaskReversed(bool reversed)
{
    if (m_info.renderItem)
        m_info.renderItem->SetMergeReverse(reversed ? 0 : 1);
}

void ZRenderRectBase::setYCStretch(bool stretch)
{
    m_ycStretch = stretch;
    if (m_info.renderItem)
        m_info.renderItem->SetYCStretch(stretch ? 1 : 0);
}

void ZRenderRectBase::setHdrToSdr(bool on)
{
    m_info.hdrToSdr = on;
    if (m_info.renderItem)
        m_info.renderItem->SetHdrToSdr(on ? 1 : 0);
}

bool ZRenderRectBase::setPlayProperty(const ZPlayProperty &property)
{
    m_info.playProperty = property;
    if (!m_info.renderItem)
        return false;
    const PLAY_PROPERTY sent = zrenderrectbase::enginePlayProperty(property);
    return m_info.renderItem->SetPlayProperty(&sent) >= 0;
}

bool ZRenderRectBase::getPlayProperty(ZPlayProperty &property) const
{
    property = m_info.playProperty;
    return true;
}

bool ZRenderRectBase::setVideoProperty(const VIDEO_PROPERTY &property, bool flag)
{
    m_videoProperty = property;
    if (!m_info.renderItem)
        return false;
    m_info.renderItem->SetClipStretch(flag ? 1 : 0);
    return m_info.renderItem->SetVideoProperty(&m_videoProperty) >= 0;
}

bool ZRenderRectBase::setAlphaChannelEnabled(bool enabled)
{
    m_alphaChannel = enabled;
    if (!m_info.renderItem)
        return false;
    return m_info.renderItem->SetAlphaChannelEnabled(enabled ? 1 : 0) >= 0;
}

bool ZRenderRectBase::setRatioInfo(float ratio, quint32 colour)
{
    if (!m_info.renderItem)
        return false;
    return m_info.renderItem->SetRatioInfo(ratio, colour) >= 0;
}

bool ZRenderRectBase::setRatioEnabled(bool keepAspect, bool transparent)
{
    m_keepAspect = keepAspect;
    m_ratioTransparent = transparent;
    if (!m_info.renderItem)
        return false;
    return m_info.renderItem->SetRatioEnabled(keepAspect ? 1 : 0, transparent ? 1 : 0) >= 0;
}

ZRenderEffectorBase *ZRenderRectBase::switchEffector(RenderSwitchEffectType type) const
{
    return m_effectors.value(type).data();
}

void ZRenderRectBase::resetEffectAlpha(float alpha)
{
    if (ZRenderEffectorBase *fade = switchEffector(RenderSwitchFadeInOut))
        fade->setHeldAlpha(alpha);
}

void ZRenderRectBase::resetEffectVolume(int volume)
{
    if (ZRenderEffectorBase *fade = switchEffector(RenderSwitchFadeInOut))
        fade->setHeldVolume(volume);
}

void ZRenderRectBase::setCollisionCondition(std::function<bool(ZRenderRectBase *)> condition)
{
    m_collisionCondition = std::move(condition);
    postFromSelf<ZMsg::RectChanged>();
}

bool ZRenderRectBase::collisionChecked()
{
    return m_collisionCondition ? m_collisionCondition(this) : true;
}

void installRectFileFinder()
{
    // The rectangle code finds the program file item that owns a rectangle through this finder.
    installRenderRectFileFinder([](ZRenderRectBase *rect) -> IRenderRectFile * {
        return rect ? dynamic_cast<IRenderRectFile *>(rect->owner()) : nullptr;
    });
}
