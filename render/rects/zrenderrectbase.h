#pragma once

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QObject>
#include <QString>

#include "reelboxtypes.h"
#include "st_renderrectinfo.h"
#include "zglobal.h"
#include "zplayproperty.h"

class IZorvaneFrame;
class IZorvaneMedia;
class IZorvaneRenderItem;
class IZorvaneRenderObject;
class ZRenderEffectObj;
class ZRenderRectOwner;

// One placed picture on a canvas, bound one to one to an engine render item, with its frame.
class ZV_EXPORT ZRenderRectBase : public QObject
{
    Q_OBJECT

public:
    // Made by the render-rectangle manager. A delegate rectangle (for sound) has no frame.
    ZRenderRectBase(const st_RenderRectInfo &info, bool delegate);
    ~ZRenderRectBase() override;

    const st_RenderRectInfo &info() const { return m_info; }
    ZRenderRectOwner *owner() const { return m_info.owner; }
    QObject *canvas() const { return m_info.dstCanvas; }
    bool isDelegate() const { return m_delegate; }
    IZorvaneRenderItem *renderItem() const { return m_item; }

    QString name() const { return m_info.name; }
    void setName(const QString &name);

    // Shows another engine object in the rectangle, in the same place.
    void setSource(IZorvaneRenderObject *source);
    // New source and destination corners of the info record; update pushes them to the engine.
    void setCorners(const PointRect &source, const PointRect &destination);
    void update(bool force);

    // The render effects on the rectangle, in the order they were added.
    QList<QSharedPointer<ZRenderEffectObj>> &effectObjList(bool lock = true);
    // The effect object of that type, or null.
    ZRenderEffectObj *renderEffectObj(int type) const;

    PointRect dstRect() const { return m_info.dstRect; }
    // Moves the rectangle; posts message 1451 with itself when the corners changed.
    void setDstRect(const PointRect &rect);
    float angle() const { return m_info.rotation; }
    void setAngle(float degrees);
    int transformMode() const { return m_info.mode; }

    bool isVisible() const { return m_info.visible; }
    void setVisible(bool visible, bool notify = true);

    IZorvaneFrame *renderFrame() const { return m_frame; }
    IZorvaneFrame *maskFrame() const { return m_maskFrame; }
    void addMaskFrame(const st_FrameProperty &property);
    bool isFrameVisible() const { return m_frameVisible; }
    // Without force nothing happens when the value is unchanged.
    void setFrameVisible(bool visible, bool force = false);
    st_FrameProperty frameProperty() const { return m_info.frameProperty; }
    void setFrameProperty(const st_FrameProperty &property);

    void setFPSVisible(bool visible) { m_fpsVisible = visible; }
    bool isFPSVisible() const { return m_fpsVisible; }
    void setFPSSource(IZorvaneMedia *source) { m_fpsSource = source; }
    IZorvaneMedia *fpsSource() const { return m_fpsSource; }

    void setLocked(bool locked, bool sync);
    bool isLocked() const { return m_locked; }
    void setAlphaChannelEnabled(bool enabled);
    bool isAlphaChannelEnabled() const { return m_alphaChannel; }
    void setYCStretch(bool stretch) { m_ycStretch = stretch; }
    bool isYCStretch() const { return m_ycStretch; }
    void setRatioInfo(float ratio, quint32 colour);
    void setRatioEnabled(bool keepAspect, bool transparent);
    bool isKeepAspect() const { return m_keepAspect; }
    bool isRatioTransparent() const { return m_ratioTransparent; }

    bool setPlayProperty(const ZPlayProperty &property);
    ZPlayProperty playProperty() const { return m_playProperty; }
    bool setVideoProperty(const VIDEO_PROPERTY &property, bool clipStretch);
    VIDEO_PROPERTY videoProperty() const { return m_videoProperty; }
    void resetEffectAlpha(float alpha) { m_videoProperty.alpha = alpha; }
    void resetEffectVolume(int volume) { m_volume = volume; }
    int effectVolume() const { return m_volume; }

    bool isHighLight() const { return m_highLight; }
    void setHighLight(bool highLight) { m_highLight = highLight; }
    int switchFlag() const { return m_info.switchFlag; }
    void setSwitchFlag(int flag) { m_info.switchFlag = flag; }
    int cutState() const { return m_info.cutState; }
    void setCutState(int state) { m_info.cutState = state; }

    // Labels drawn on the frame, by id.
    void addFrameText(int id, const QString &text, int pixelSize, quint32 colour, quint32 background, int left,
                      int top, bool flag);
    void updateFrameText(int id, const QString &text, int pixelSize);
    QString frameText(int id) const { return m_texts.value(id).text; }
    int frameTextSize(int id) const { return m_texts.value(id).pixelSize; }
    bool frameTextFlag(int id) const { return m_texts.value(id).flag; }
    void setFrameTextFlag(int id, bool flag);
    void removeFrameText(int id) { m_texts.remove(id); }

signals:
    void frameCreateSignal();

private:
    struct FrameText
    {
        QString text;
        int pixelSize = 0;
        quint32 colour = 0;
        quint32 background = 0;
        int left = 0;
        int top = 0;
        bool flag = false;
    };

    st_RenderRectInfo m_info;
    QList<QSharedPointer<ZRenderEffectObj>> m_effects;
    bool m_delegate = false;
    IZorvaneRenderItem *m_item = nullptr;
    IZorvaneFrame *m_frame = nullptr;
    IZorvaneFrame *m_maskFrame = nullptr;
    st_FrameProperty m_maskProperty;
    bool m_frameVisible = false;
    bool m_fpsVisible = false;
    IZorvaneMedia *m_fpsSource = nullptr;
    bool m_locked = false;
    bool m_alphaChannel = true;
    bool m_ycStretch = true;
    float m_ratio = 0.0f;
    quint32 m_ratioColour = 0xff000000;
    bool m_keepAspect = false;
    bool m_ratioTransparent = true;
    ZPlayProperty m_playProperty;
    VIDEO_PROPERTY m_videoProperty{};
    int m_volume = 100;
    bool m_highLight = false;
    QMap<int, FrameText> m_texts;
};
