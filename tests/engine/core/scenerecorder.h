#pragma once

// Scene tests on the engine's own objects: a renderer that records the composition's drawing
// as structured operations (targets, quads, looks, effect parameters), and stand-ins for a media
// object and a program that record what they are asked to draw.

#include "engine/core/cnullrender.h"
#include "engine/core/cprogramrender.h"
#include "engine/render/effectparammap.h"
#include "engine/core/ifilerender.h"
#include "engine/render/itemdrawparams.h"
#include "engine/core/izorvanerenderobject.h"

#include <atomic>
#include <string>
#include <vector>

struct SceneOp
{
    std::string op;
    // The render target and viewport when the operation ran
    int32_t targetKind = 0;
    int64_t targetHandle = 0;
    RenderViewport viewport{0, 0, 0, 0};
    int32_t drawMode = 0;
    // DrawTexture
    int64_t texture = 0;
    PointRect source{};
    PointRect destination{};
    std::string effect;
    std::string technique;
    bool hasItem = false;
    ItemDrawParams item;
    EffectParamMap parameters;
    // ClearTarget, FillRects, DrawQuad, DrawText, DrawPolyline
    uint32_t color = 0;
    QuadStyle style{0, 0, 0};
    std::vector<RectI> rects;
    std::vector<PointD> points;
    std::u16string text;
    int64_t font = 0;
    // SetViewTransform
    RenderCamera camera{};
};

class SceneRecorder : public CNullRender
{
public:
    SceneRecorder();

    bool SetRenderTarget(int32_t kind, int64_t handle) override;
    bool SetViewTransform(const RenderCamera &camera) override;
    bool DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                     const DrawDescription &description) override;
    bool ClearTarget(uint32_t color) override;
    bool FillRects(const RectI *rects, int32_t count, uint32_t color) override;
    bool DrawQuad(const PointRect &quad, const QuadStyle &style) override;
    bool DrawPolyline(const PointD *points, int32_t count, const LineStyle &style) override;
    bool DrawText(int64_t font, const char16_t *text, const TextStyle &style) override;
    int32_t UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture) override;
    // Fails for a texture of failingTextureWidth pixels across.
    bool CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                       int64_t *texture) override;

    uint32_t failingTextureWidth = 0;

    std::vector<SceneOp> ops;
    // Bytes and format of the last upload
    std::vector<uint8_t> lastUpload;
    int lastUploadFormat = -2;
    void clear() { ops.clear(); ClearCalls(); }
    // Operations of one kind, in order.
    std::vector<SceneOp> only(const std::string &op) const;
    std::vector<SceneOp> draws() const { return only("DrawTexture"); }

private:
    SceneOp begin(const char *op);
};

// A media object as the composition sees it: records its draws.
class SceneTestMedia : public IZorvaneRenderObject, public IFileRender
{
public:
    struct DrawCall
    {
        IZorvaneRenderItem *item;
        int64_t time;
        int32_t targetKind;
        int64_t targetHandle;
        bool drawingToWindow;
    };

    explicit SceneTestMedia(CNullRender *renderer = nullptr) : m_renderer(renderer) {}

    HRESULT QueryInterface(REFIID, void **ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    void SetFlag(bool) override {}
    void SetRenderer(const std::shared_ptr<IVideoRender> &, IZorvaneAudioMixer *) override {}
    void SetCallback(IVideoPlayerCallback *) override {}
    void SetAcceptCalls(bool) override {}
    bool GetAcceptCalls() override { return true; }
    void RunPendingCalls(bool *hadCalls) override { *hadCalls = false; }
    void Update(IZorvaneRenderItem *, int64_t, int32_t, int32_t, const RenderItemProperties *, bool *, int64_t,
                int32_t) override
    {
    }
    void EndFrame() override {}
    bool OnDeviceLost() override { return true; }
    bool OnDeviceReset() override { return true; }
    void ShiftClocks(int64_t) override {}
    void UpdateFPS() override {}
    void EnableDecode(bool) override {}
    void EnableRender(bool) override {}
    bool Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *, CRenderTarget *) override;
    float GetFileFPS() override { return fps; }

    std::atomic<int> refs{1};
    float fps = 0;
    std::vector<DrawCall> draws;

private:
    CNullRender *m_renderer;
};

// A program that records the calls of its DrawItems.
class SceneTestProgram : public CProgramRender
{
public:
    struct DrawCall
    {
        CRenderTarget *target;
        bool hasClip;
        PointRect clip;
        bool drawTextures;
        bool hasParent;
        float parentAlpha;
    };
    void DrawItems(CRenderTarget *target, const PointRect *clip, bool drawTextures,
                   const RenderItemProperties *parentItem) override;
    std::vector<DrawCall> draws;
};

// Corners of the axis-parallel box x, y, w, h.
PointRect sceneBox(double x, double y, double w, double h);
bool sceneSameQuad(const PointRect &a, const PointRect &b, double tolerance = 1e-6);
