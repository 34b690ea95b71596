#pragma once

#include "inullrendercontrol.h"
#include "ivideorender.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A renderer that draws nothing: it records every call and answers as it is told. Stands in for
// the real renderer in tests and benchmarks of the engine.
class CNullRender : public IVideoRender, public INullRenderControl
{
public:
    CNullRender();
    ~CNullRender() override;

    int32_t Initialize(HWND window, int32_t adapter, int32_t ownerThreadId) override;
    bool SetVerticalSync(bool on) override;
    bool GetAntiAliasMax(int32_t *level) override;
    bool SetAntiAlias(int32_t level) override;
    bool GetAntiAlias(int32_t *level) override;
    bool CreateSwapChain(HWND window, int64_t *chain, int32_t width, int32_t height) override;
    bool ResizeSwapChain(int64_t chain, int32_t width, int32_t height) override;
    bool ReleaseWindowResources(int64_t chain) override;
    bool SetRenderTarget(int32_t kind, int64_t handle) override;
    bool GetRenderTarget(int32_t *kind, int64_t *handle) override;
    bool SetViewTransform(const RenderCamera &camera) override;
    bool SetViewport(const RenderViewport &viewport) override;
    bool GetViewport(RenderViewport *viewport) override;
    bool SetDrawMode(int32_t mode) override;
    int32_t GetDrawMode() override;
    bool CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                       int64_t *texture) override;
    bool LoadTextureFromResource(int32_t width, int32_t height, void *module, int32_t resourceId,
                                 int64_t *texture) override;
    void ReleaseTexture(int64_t texture) override;
    bool GetTextureSize(int64_t texture, int32_t *width, int32_t *height) override;
    int32_t GetTextureKind(int64_t texture) override;
    int32_t UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture) override;
    bool CreateVideoProcessor(const VideoProcessorDesc &desc, int64_t *processor) override;
    bool DeleteVideoProcessor(int64_t processor) override;
    bool DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                     const DrawDescription &description) override;
    int32_t Present(int64_t chain) override;
    int32_t PreparePresent(int64_t chain) override;
    bool ClearTarget(uint32_t color) override;
    bool FillRects(const RectI *rects, int32_t count, uint32_t color) override;
    bool DrawQuad(const PointRect &quad, const QuadStyle &style) override;
    bool DrawPolyline(const PointD *points, int32_t count, const LineStyle &style) override;
    bool CreateFont(const char16_t *face, int32_t height, int64_t *font) override;
    bool ReleaseFont(int64_t font) override;
    bool DrawText(int64_t font, const char16_t *text, const TextStyle &style) override;
    bool SetAlphaBlend(int32_t on) override;
    bool CopyTexture(int64_t source, int64_t destination) override;
    bool CopySwapChainToTexture(int64_t chain, int64_t texture) override;
    bool PrepareRead(int64_t texture) override;
    bool PrepareReadFrom(int64_t source, int64_t texture) override;
    bool ReadTexture(int64_t texture, const void *rect, uint8_t *buffer, int32_t format, int32_t *size) override;
    const uint8_t *ReadbackPixels(int64_t texture, int32_t *width, int32_t *height) override;
    bool ShareReadback(int64_t source, int64_t texture) override;
    bool ResetDevice() override;
    void *GetTextureResource(int64_t texture) override;
    int32_t TestCooperativeLevel() override;
    ICodeEffect *CreateCodeEffect(const char *name) override;
    bool SetDecodeDevice(void *device) override;

    int32_t CallCount(const char *operation) override;
    size_t CallLog(char *buffer, size_t capacity) override;
    void ClearCalls() override;
    void SetInitializeResult(int32_t result) override;
    void QueuePresentResults(const int32_t *results, int32_t count) override;
    void QueueDeviceStates(const int32_t *states, int32_t count) override;
    void QueueResetResults(const int32_t *results, int32_t count) override;
    void SetAntiAliasMax(int32_t level) override;
    int32_t InitializeAdapter() override;
    int32_t InitializeThreadId() override;
    int32_t VerticalSync() override;
    void HoldInitialize(bool hold) override;

    // Recording without a lock held by the caller.
    void record(const char *operation, const char *format = nullptr, ...) __attribute__((format(printf, 3, 4)));

private:
    struct Texture
    {
        int32_t width;
        int32_t height;
        // Black pixels of a read-back, made on the first ReadbackPixels
        std::vector<uint8_t> readback;
    };

    std::mutex m_lock;
    std::vector<std::string> m_calls;
    std::map<std::string, int32_t> m_counts;
    std::atomic<bool> m_device{false};
    int32_t m_initializeResult = 0;
    bool m_holdInitialize = false;
    std::condition_variable m_holdChanged;
    int32_t m_initAdapter = -1;
    int32_t m_initThread = 0;
    bool m_verticalSync = true;
    int32_t m_antiAliasMax = 4;
    int32_t m_antiAlias = 1;
    int32_t m_drawMode = 1;
    int32_t m_targetKind = 0;
    int64_t m_targetHandle = 0;
    RenderViewport m_viewport{0, 0, 0, 0};
    int64_t m_nextHandle = 1;
    std::map<int64_t, HWND> m_chains;
    std::map<int64_t, Texture> m_textures;
    std::deque<int32_t> m_presentResults;
    std::deque<int32_t> m_deviceStates;
    std::deque<int32_t> m_resetResults;
};
