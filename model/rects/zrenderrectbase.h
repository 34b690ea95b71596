#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "engine/core/reelboxtypes.h"
#include "model/rects/st_renderrectinfo.h"
#include "base/core/zglobal.h"
#include "base/core/zmessages.h"
#include "model/media/zplayproperty.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrendereffectorbase.h"
#include "base/core/zsafeobject.h"

class IZorvaneFrame;
class IZorvaneMedia;
class IZorvaneRenderItem;
class IZorvaneRenderObject;
class QWidget;
class ZRenderRectFrame;
class ZRenderRectOwner;
class IEffectCurves;
struct MEMORY_IMAGE_INFO;

// A cell of a rectangle's grid: left, top, width and height as parts of the destination size.
struct st_RenderRectGridItem
{
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    QString text;
};

// One placed, rotated, clipped and effected view of a source on a destination, bound one to one
// to an engine render item. Made and removed only by ZRenderRectManager. Main thread, except the
// effect list and the effectors, which the render thread reads.
class ZV_EXPORT ZRenderRectBase : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    // Parameters a widget can be bound to (single bits).
    enum RenderParamType {
        TopLeftX = 2,
        TopLeftY = 4,
        BottomLeftX = 8,
        BottomLeftY = 16,
        TopRightX = 32,
        TopRightY = 64,
        BottomRightX = 128,
        BottomRightY = 256,
        Width = 512,
        Height = 1024,
        Angle = 2048,
        SpecialEdit = 4096,
    };

    // One widget bound to a parameter.
    struct ParamValueBinder
    {
        RenderParamType type = RenderParamType(0);
        std::function<void()> refresh;
        std::function<QVariant()> read;
        std::function<void()> clear;
        std::function<void()> apply;
        std::function<void()> callback;
        bool changed = false;
    };

    // Creates the engine render item (and, with a frame target, the frame); joins the record's
    // owner. A sound rectangle (delegate) gets no frame.
    explicit ZRenderRectBase(const st_RenderRectInfo &info, bool delegate = false);
    // Unlinks mirrors; the engine objects were removed by destroy().
    ~ZRenderRectBase() override;

    // Removes the rectangle's engine objects (grids, render item, frames, owned source and
    // destination). Called by the registry before the rectangle is released.
    virtual void destroy();
    virtual int id() const { return m_id; }
    virtual void setName(const QString &name);
    QString name() const { return m_name; }

    st_RenderRectInfo &info() { return m_info; }
    const st_RenderRectInfo &info() const { return m_info; }
    ZRenderRectOwner *owner() const { return m_info.owner; }
    QObject *canvas() const { return m_info.dstCanvas; }
    bool isDelegate() const { return m_delegate; }
    IZorvaneRenderItem *renderItem() const { return m_info.renderItem; }
    int group() const { return m_info.mode; }
    int transformMode() const { return m_info.mode; }
    void setAutoDeleteSrcObj(bool on) { m_autoDeleteSrcObj = on; }
    void setAutoDeleteDstObj(bool on) { m_autoDeleteDstObj = on; }

    // Geometry: changed in place, then pushed with update.
    virtual PointRect &srcRect() { return m_info.srcRect; }
    virtual PointRect &dstRect() { return m_info.dstRect; }
    const PointRect &baseDstRect() const { return m_info.dstRect; }
    // Shows another engine object in the rectangle, in the same place.
    void setSource(IZorvaneRenderObject *source);
    // New source and destination corners; update pushes them to the engine.
    void setCorners(const PointRect &source, const PointRect &destination);
    // Moves the rectangle when the corners changed: update, then 1451 sent synchronously and the
    // mirrors moved.
    void setDstRect(const PointRect &rect);
    // The one push of geometry to the engine; with notify and an owner posts 1451 and mirrors.
    virtual void update(bool notify);
    virtual void sizeOfSrc(float *width, float *height) const;
    virtual void sizeOfDst(float *width, float *height);
    virtual PointRect minRect();
    // Whole degrees; below 1 becomes 0.
    virtual void rotate(float angle, bool notify = true);
    virtual float angle() const { return m_info.rotation; }
    void setAngle(float degrees) { m_info.rotation = degrees; }
    virtual void resetAngle();
    // The destination becomes the size centred where it was, turned by the angle.
    virtual void resetSize(float width, float height);
    // Cuts the edges off the source and stretches the rest over the destination.
    virtual void clipRenderRectWithStretch(float top, float bottom, float left, float right, float srcWidth,
                                           float srcHeight);
    virtual void setSpecialEdit(bool special);
    virtual bool isSpecialEdit() const { return m_specialEdit; }

    // Visibility; with apply the engine item, the mask frame and the grids follow. Posts 1452.
    virtual void setVisible(bool visible, bool apply = true);
    virtual bool isVisible() const { return m_info.visible; }
    virtual void setFrameMode(int mode);
    // Posts 1453; without force nothing happens for an unchanged value.
    virtual void setFrameVisible(bool visible, bool force = false);
    virtual bool isFrameVisible() const;
    virtual void setFrameRenderExclusive(bool exclusive);
    virtual bool isLocked() const { return m_info.locked; }
    virtual void setLocked(bool locked, bool apply = true);
    virtual void setFPSSource(IZorvaneRenderObject *source);
    virtual void setFPSVisible(bool visible);
    IZorvaneRenderObject *fpsSource() const { return m_fpsSource; }
    bool isFPSVisible() const { return m_fpsVisible; }
    // Stored and sent to the frame; nothing without a frame.
    virtual void setFrameProperty(const st_FrameProperty &property);
    st_FrameProperty frameProperty() const { return m_info.frameProperty; }
    virtual void setHighLight(bool highLight);
    virtual bool isHighLight() const { return m_highLight; }
    virtual void setMaskEnabled(bool enabled);
    virtual void setMaskImageData(const MEMORY_IMAGE_INFO &image);
    virtual void setMaskReversed(bool reversed);
    virtual void setYCStretch(bool stretch);
    bool isYCStretch() const { return m_ycStretch; }
    // Stored, then handed to the render item; false without one.
    virtual bool setPlayProperty(const ZPlayProperty &property);
    virtual bool getPlayProperty(ZPlayProperty &property) const;
    ZPlayProperty playProperty() const { return m_info.playProperty; }
    virtual bool setVideoProperty(const VIDEO_PROPERTY &property, bool flag);
    VIDEO_PROPERTY videoProperty() const { return m_videoProperty; }
    // Engine setters answer false without a render item.
    virtual bool setAlphaChannelEnabled(bool enabled);
    bool isAlphaChannelEnabled() const { return m_alphaChannel; }
    virtual bool setRatioInfo(float ratio, quint32 colour);
    virtual bool setRatioEnabled(bool keepAspect, bool transparent);
    bool isKeepAspect() const { return m_keepAspect; }
    bool isRatioTransparent() const { return m_ratioTransparent; }
    virtual void setEditEnabled(bool enabled);
    virtual void setEditMode(int mode);
    virtual bool getHdrToSdr() const { return m_info.hdrToSdr; }
    virtual void setHdrToSdr(bool on);
    virtual void setSelected(bool selected);

    // Frames, masks and labels.
    virtual void addFrame(const st_FrameProperty &property);
    virtual void addMaskFrame(const st_FrameProperty &property);
    virtual ZRenderRectFrame *renderFrame() const { return m_info.renderFrame; }
    virtual ZRenderRectFrame *maskFrame() const { return m_info.maskFrame; }
    // Labels of the frame (else of the mask frame); nothing without either.
    void addFrameText(int id, const QString &text, int pixelSize, quint32 colour, quint32 background, int layout1,
                      int layout2, bool flag);
    void updateFrameText(int id, const QString &text, int pixelSize);
    void removeFrameText(int id);
    QString frameText(int id) const;
    int frameTextSize(int id) const;
    bool frameTextFlag(int id) const;
    void setFrameTextFlag(int id, bool flag);

    // Grids.
    PointRect mapGridRegionToRect(const st_RenderRectGridItem &item);
    ZRenderRectFrame *addGrid(const st_RenderRectGridItem &item);
    void updateGrid();
    PointRect gridRect(ZRenderRectFrame *grid);
    QList<ZRenderRectFrame *> gridItems() const { return m_grids.keys(); }
    void clearGrid();

    // Mirrors: a mirror follows this rectangle's destination and angle (flag bit 0).
    void addMirroring(ZRenderRectBase *mirror, quint64 flags);
    void removeMirroring(ZRenderRectBase *mirror);
    void mirror();
    ZRenderRectBase *mirrorSource() const { return m_mirrorSource; }
    QList<ZRenderRectBase *> mirrors() const { return m_mirrors.keys(); }

    // Switch effectors.
    virtual ZRenderEffectorBase *switchEffector(RenderSwitchEffectType type) const;
    virtual QList<QSharedPointer<ZRenderEffectorBase>> effectorList() const { return m_effectors.values(); }
    virtual void resetEffectAlpha(float alpha);
    virtual void resetEffectVolume(int volume);
    int switchFlag() const { return m_info.switchFlag; }
    void setSwitchFlag(int flag) { m_info.switchFlag = flag; }
    int cutState() const { return m_info.cutState; }
    void setCutState(int state) { m_info.cutState = state; }

    // Render effects.
    virtual ZRenderEffectObj *addRenderEffectObj(int type, const RenderEffectParams &params);
    virtual void addRenderEffectObj(ZRenderEffectObj *effect);
    virtual void removeRenderEffectObj(int type);
    virtual void setRenderEffectEnabled(int type, bool enabled);
    virtual void setRenderEffectLineEdit(int type, bool lineEdit);
    virtual void setRenderEffectParams(int type, const RenderEffectParams &params, bool apply);
    // Detaches every effect from the render item; the list keeps the objects.
    virtual void removeAllRenderEffectObj();
    virtual ZRenderEffectObj *renderEffectObj(int type) const;
    // The list; with lock, waits until no writer is active first.
    virtual QList<QSharedPointer<ZRenderEffectObj>> &effectObjList(bool lock = true);
    // Sets effect parameters from the time effect's curves at the time; posts 1274 from a
    // program file owner with the mask of changed effect types.
    virtual void setTimeEffectParams(const IEffectCurves *effect, qint64 time);
    virtual void setDeforMapImage(const MEMORY_IMAGE_INFO &image);
    virtual void setMergeMapImage(const MEMORY_IMAGE_INFO &image);
    virtual void setDeforMapDstRect(const PointRect &rect);
    virtual void setDeforMergeEnable(bool enabled);
    virtual void setForeColor(bool enabled, quint32 color);
    virtual void setDarkCompensate(bool enabled, quint32 color);
    virtual void setSpecialShapedEnable(bool enabled);
    virtual void setSpecialShapedMapImage(const MEMORY_IMAGE_INFO &image);

    // Collision condition of snapping; replacing it posts 1451.
    void setCollisionCondition(std::function<bool(ZRenderRectBase *)> condition);
    bool collisionChecked();

    // Widget binding.
    ParamValueBinder &bindParamWidget(RenderParamType type, QWidget *widget, std::function<void()> callback = {});
    void debindParamWidget(RenderParamType type, QWidget *widget);
    QVariant bindedValue(RenderParamType type);
    void updateBindedValue(RenderParamType type);
    void updateBindedWidget(quint64 mask);
    void resetBindedWidget();
    void setWidgetBindEnabled(bool enabled);
    bool isWidgetBindEnabled() const { return m_widgetBindEnabled; }

signals:
    void frameCreateSignal();

protected:
    // The frame property with the angle set and the edit bits cleared unless editing is on.
    FRAME_PROPERTY engineFrameProperty(const st_FrameProperty &property) const;
    // The engine frame shown by a frame rectangle, or null.
    static IZorvaneFrame *engineFrame(ZRenderRectFrame *frame);
    // A frame rectangle for a new engine frame object on the destination.
    ZRenderRectFrame *makeFrame(const ZRenderDestination &target, const PointRect &place, int dstType,
                                const st_FrameProperty &property, IZorvaneFrame **made);
    // The place of an overlay on the frame target for this rectangle's dstType; false to leave it.
    bool overlayPlace(const PointRect &canvasRect, PointRect *place) const;
    // Posts a rectangle message (1451, 1452, 1453) about this rectangle, from it, queued
    template <int Id>
    void postFromSelf()
    {
        zmsg::post<Id>(this, this, true);
    }

private:
    void construct();
    void updateFrames();
    void applyBindedValue(RenderParamType type, float value);
    int m_id = 0;
    QString m_name;
    st_RenderRectInfo m_info;
    bool m_delegate = false;
    bool m_autoDeleteSrcObj = false;
    bool m_autoDeleteDstObj = false;
    bool m_highLight = true;
    bool m_specialEdit = false;
    bool m_fpsVisible = false;
    IZorvaneRenderObject *m_fpsSource = nullptr;
    bool m_alphaChannel = true;
    bool m_ycStretch = true;
    bool m_keepAspect = false;
    bool m_ratioTransparent = true;
    VIDEO_PROPERTY m_videoProperty{};
    QMap<RenderSwitchEffectType, QSharedPointer<ZRenderEffectorBase>> m_effectors;
    QReadWriteLock m_effectLock;
    QList<QSharedPointer<ZRenderEffectObj>> m_effects;
    std::function<bool(ZRenderRectBase *)> m_collisionCondition;
    QMap<ZRenderRectFrame *, st_RenderRectGridItem> m_grids;
    QMap<ZRenderRectBase *, quint64> m_mirrors;
    ZRenderRectBase *m_mirrorSource = nullptr;
    QMap<RenderParamType, QMap<QWidget *, ParamValueBinder>> m_bindings;
    bool m_widgetBindEnabled = false;
};
