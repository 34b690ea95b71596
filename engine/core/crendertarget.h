#pragma once

#include "cunknownimpl.h"
#include "ccriticaldata.h"
#include "izorvanerendertarget.h"

#include <string>

struct RenderTargetProperties
{
    std::u16string name;
    HWND window = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t backColor = 0xFF000000u;
    int32_t waterMark = 0;
    int32_t testOutput = 0;
    int32_t preventCrash = 0;
    int32_t syncTimestamp = 0;
    int32_t captureToMobile = 0;
    int32_t fps = 0;
    int32_t outputDisplayNo = 0;
    int32_t printOutputDisplayNo = 0;
    int32_t visible = 1;
    int32_t spliceRows = 0;
    int32_t spliceColumns = 0;

    bool operator==(const RenderTargetProperties &o) const;
    bool operator!=(const RenderTargetProperties &o) const { return !(*this == o); }
};

// A canvas, real texture or window that render items draw into. Setters write the pending copy
// under the guard; the render thread reads the current copy.
class CRenderTarget : public CUnknownImpl<IZorvaneRenderTarget>, public CCriticalData
{
public:
    enum Kind : int32_t { KindUnbound = 0, KindCanvas = 2, KindRealTexture = 3, KindWindow = 4 };

    CRenderTarget();
    ~CRenderTarget() override;

    HRESULT SetName(const char16_t *name) override;
    HRESULT BindCanvas() override;
    HRESULT BindRealTexture() override;
    HRESULT BindWindow(HWND window) override;
    HRESULT SetSize(int32_t width, int32_t height) override;
    HRESULT GetSize(int32_t *width, int32_t *height) override;
    HRESULT SetBackColor(uint32_t color) override;
    HRESULT SetPreventCrash(int32_t on) override;
    HRESULT SetCaptureToMobile(int32_t on) override;
    HRESULT SetWaterMark(int32_t on) override;
    HRESULT SetTestOutput(int32_t on) override;
    HRESULT SetSyncTimestamp(int32_t on) override;
    HRESULT SetFPS(int32_t fps) override;
    HRESULT SetOutputDisplayNo(int32_t number) override;
    HRESULT PrintOutputDisplayNo(int32_t on) override;
    HRESULT SetVisible(int32_t visible) override;
    HRESULT SetSpliceMode(int32_t rows, int32_t columns) override;

    // Render thread.
    bool ApplyPending() override;
    int32_t Kind() const { return m_kind.load(); }
    const RenderTargetProperties &current() const { return m_current; }
    uint32_t BackColor() const { return m_current.backColor; }
    HWND Window() const { return m_current.window; }
    bool IsVisible() const { return m_current.visible != 0; }
    int64_t texture() const { return m_texture; }
    void setTexture(int64_t handle) { m_texture = handle; }
    int64_t swapChain() const { return m_swapChain; }
    void setSwapChain(int64_t handle) { m_swapChain = handle; }
    // The second surface: a window's backing texture, with its recorded size.
    int64_t secondSurface() const { return m_secondSurface; }
    void setSecondSurface(int64_t handle) { m_secondSurface = handle; }
    void secondSurfaceSize(int32_t *width, int32_t *height) const
    {
        *width = m_secondSize[0];
        *height = m_secondSize[1];
    }
    void setSecondSurfaceSize(int32_t width, int32_t height)
    {
        m_secondSize[0] = width;
        m_secondSize[1] = height;
    }
    // The surface items are drawn into: the texture of a canvas or real texture, the swap chain
    // of a window; 0 when there is none.
    bool hasSurface() const { return Kind() == KindWindow ? m_swapChain != 0 : m_texture != 0; }

private:
    template <class F>
    HRESULT write(F change);

    RenderTargetProperties m_pending;
    RenderTargetProperties m_current;
    std::atomic<int32_t> m_kind{KindUnbound};
    // The current size, readable from any thread
    std::atomic<int32_t> m_currentWidth{0};
    std::atomic<int32_t> m_currentHeight{0};
    int64_t m_texture = 0;
    int64_t m_swapChain = 0;
    int64_t m_secondSurface = 0;
    int32_t m_secondSize[2] = {0, 0};
};
