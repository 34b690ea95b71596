#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"
#include "izorvanerenderitem.h"

#include <mutex>
#include <string>

class IZorvaneRenderObject;

// The item's settings, held twice: pending (setters) and current (render thread).
struct RenderItemProperties
{
    std::u16string name;
    int32_t visible = 1;
    int32_t waterMark = 0;
    int32_t alphaChannel = 1;
    VIDEO_PROPERTY videoProperty{1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t reserved = -1;
    IZorvaneRenderObject *source = nullptr;
    PointRect sourceRect{};
    IZorvaneRenderObject *destination = nullptr;
    PointRect destinationRect{};

    bool operator==(const RenderItemProperties &o) const;
    bool operator!=(const RenderItemProperties &o) const { return !(*this == o); }
};

// One layer of the composition. Setters write the pending copy under the guard; the render
// thread takes it over with ApplyPending at the start of its next frame.
class CRenderItem : public IZorvaneRenderItem, public CCriticalData, public CBaseObject
{
public:
    CRenderItem();
    ~CRenderItem() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect, IZorvaneRenderObject *destination,
                     const PointRect *destinationRect) override;
    HRESULT GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                    PointRect *destinationRect) override;
    HRESULT SetName(const char16_t *name) override;
    HRESULT SetWaterMark(int32_t on) override;
    HRESULT SetAlphaChannelEnabled(int32_t on) override;
    HRESULT SetVisible(int32_t visible) override;
    HRESULT SetVideoProperty(const VIDEO_PROPERTY *property) override;
    HRESULT GetVideoProperty(VIDEO_PROPERTY *property) override;

    // Render thread.
    bool ApplyPending() override;
    const RenderItemProperties &current() const { return m_current; }

    // Whether the host's render notification is asked for this item (on by default).
    void setRenderNotify(bool on) { m_renderNotify = on; }
    bool renderNotify() const { return m_renderNotify.load(); }
    // Marks, any thread.
    void SetAttached(bool attached) { m_attached = attached; }
    bool IsAttached() const { return m_attached.load(); }
    void SetBusy(bool busy) { m_busy = busy; }
    bool IsBusy() const { return m_busy.load(); }
    void setNotifying(bool notifying) { m_notifying = notifying; }
    bool isNotifying() const { return m_notifying.load(); }

private:
    static void swapReference(IZorvaneRenderObject *&slot, IZorvaneRenderObject *object);

    RenderItemProperties m_pending;
    RenderItemProperties m_current;
    // Guards the current copy against readers off the render thread (GetRect)
    std::mutex m_currentLock;
    std::atomic<bool> m_renderNotify{true};
    std::atomic<bool> m_attached{true};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_notifying{false};
};
