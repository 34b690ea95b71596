#include "zrenderrectbase.h"

#include "zrendereffectobj.h"

#include "ivideoplayercom.h"
#include "izorvaneframe.h"
#include "izorvanerenderitem.h"
#include "zmsgengine.h"
#include "zpointrect.h"
#include "zshowengine.h"

ZRenderRectBase::ZRenderRectBase(const st_RenderRectInfo &info, bool delegate) : m_info(info), m_delegate(delegate)
{
    m_videoProperty.alpha = 1.0f;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return;
    if (engine->CreateRenderItem(&m_item) < 0)
        m_item = nullptr;
    if (m_item) {
        m_item->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj, &m_info.dstRect);
        m_item->SetVisible(m_info.visible ? 1 : 0);
        const std::u16string text = m_info.name.toStdU16String();
        m_item->SetName(text.c_str());
    }
    if (!m_delegate && engine->CreateFrame(&m_frame) < 0)
        m_frame = nullptr;
}

ZRenderRectBase::~ZRenderRectBase()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (m_item) {
        if (engine)
            engine->RemoveRenderItem(m_item);
        m_item->Release();
    }
    if (m_frame)
        m_frame->Release();
    if (m_maskFrame)
        m_maskFrame->Release();
}

void ZRenderRectBase::setName(const QString &name)
{
    m_info.name = name;
    if (m_item) {
        const std::u16string text = name.toStdU16String();
        m_item->SetName(text.c_str());
    }
}

void ZRenderRectBase::setSource(IZorvaneRenderObject *source)
{
    m_info.srcObj = source;
    if (m_item)
        m_item->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj, &m_info.dstRect);
}

void ZRenderRectBase::setCorners(const PointRect &source, const PointRect &destination)
{
    m_info.srcRect = source;
    m_info.dstRect = destination;
}

void ZRenderRectBase::update(bool force)
{
    Q_UNUSED(force)
    if (m_item)
        m_item->SetMedia(m_info.srcObj, &m_info.srcRect, m_info.dstObj, &m_info.dstRect);
    ZMsgEngine::instance()->postMessageFrom(this, 1451, this, false);
}

QList<QSharedPointer<ZRenderEffectObj>> &ZRenderRectBase::effectObjList(bool lock)
{
    Q_UNUSED(lock)
    return m_effects;
}

ZRenderEffectObj *ZRenderRectBase::renderEffectObj(int type) const
{
    for (const QSharedPointer<ZRenderEffectObj> &effect : m_effects) {
        if (effect->type() == type)
            return effect.data();
    }
    return nullptr;
}

void ZRenderRectBase::setDstRect(const PointRect &rect)
{
    if (pointRectEquals(rect, m_info.dstRect))
        return;
    m_info.dstRect = rect;
    if (m_item)
        m_item->SetMedia(m_info.srcObj, nullptr, m_info.dstObj, &m_info.dstRect);
    ZMsgEngine::instance()->postMessageFrom(this, 1451, this, false);
}

void ZRenderRectBase::setAngle(float degrees)
{
    m_info.rotation = degrees;
}

void ZRenderRectBase::setVisible(bool visible, bool notify)
{
    Q_UNUSED(notify)
    m_info.visible = visible;
    if (m_item)
        m_item->SetVisible(visible ? 1 : 0);
}

void ZRenderRectBase::addMaskFrame(const st_FrameProperty &property)
{
    m_maskProperty = property;
    if (m_maskFrame)
        return;
    if (IVideoPlayerCOM *engine = ZShowEngine::player()) {
        if (engine->CreateFrame(&m_maskFrame) < 0)
            m_maskFrame = nullptr;
    }
}

void ZRenderRectBase::setFrameVisible(bool visible, bool force)
{
    if (!force && visible == m_frameVisible)
        return;
    m_frameVisible = visible;
}

void ZRenderRectBase::setFrameProperty(const st_FrameProperty &property)
{
    m_info.frameProperty = property;
}

void ZRenderRectBase::setLocked(bool locked, bool sync)
{
    Q_UNUSED(sync)
    m_locked = locked;
}

void ZRenderRectBase::setAlphaChannelEnabled(bool enabled)
{
    m_alphaChannel = enabled;
    if (m_item)
        m_item->SetAlphaChannelEnabled(enabled ? 1 : 0);
}

void ZRenderRectBase::setRatioInfo(float ratio, quint32 colour)
{
    m_ratio = ratio;
    m_ratioColour = colour;
}

void ZRenderRectBase::setRatioEnabled(bool keepAspect, bool transparent)
{
    m_keepAspect = keepAspect;
    m_ratioTransparent = transparent;
}

bool ZRenderRectBase::setPlayProperty(const ZPlayProperty &property)
{
    m_playProperty = property;
    return true;
}

bool ZRenderRectBase::setVideoProperty(const VIDEO_PROPERTY &property, bool clipStretch)
{
    Q_UNUSED(clipStretch)
    m_videoProperty = property;
    if (m_item)
        return m_item->SetVideoProperty(&m_videoProperty) >= 0;
    return true;
}

void ZRenderRectBase::addFrameText(int id, const QString &text, int pixelSize, quint32 colour, quint32 background,
                                   int left, int top, bool flag)
{
    m_texts.insert(id, FrameText{text, pixelSize, colour, background, left, top, flag});
}

void ZRenderRectBase::updateFrameText(int id, const QString &text, int pixelSize)
{
    FrameText &entry = m_texts[id];
    entry.text = text;
    entry.pixelSize = pixelSize;
}

void ZRenderRectBase::setFrameTextFlag(int id, bool flag)
{
    if (m_texts.contains(id))
        m_texts[id].flag = flag;
}
