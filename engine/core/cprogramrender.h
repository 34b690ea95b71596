#pragma once

#include "cbaseobject.h"
#include "cclock.h"
#include "cobjectlogger.h"
#include "cperformfunction.h"
#include "izorvaneprogram.h"

#include <atomic>
#include <memory>

class CRenderTarget;
class IFileRender;
class IVideoRender;
struct RenderItemProperties;
class IVideoPlayerCallback;

// One scene: render items played together on one clock. Its items and play control arrive with
// the scene objects; here it takes part in the engine's lists, its call queue and the frame cycle.
class CProgramRender : public IZorvaneProgram, public CPerformFunction, public CBaseObject, public CObjectLogger
{
public:
    // Asks the engine whether a media object is shown by an active program.
    using FileActiveQuery = bool (*)(void *context, IFileRender *file);

    CProgramRender();
    ~CProgramRender() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    void setup(int32_t renderThreadId, const std::shared_ptr<IVideoRender> &renderer, IVideoPlayerCallback *callback,
               void *engine, FileActiveQuery query);

    // Render thread, once per frame. Runs the queued calls (and, with applyItems, lets the items
    // take over their pending settings); true when anything was queued or changed.
    bool RunPendingCalls(bool applyItems);
    // The network clock jumped by delta ms.
    void FixBakClock(int64_t delta);
    // Advances the items' media; true when anything changed.
    bool UpdateFrame(int64_t renderClock, int32_t framePeriod);
    // One of the program's items shows the media object.
    bool ContainsFile(IFileRender *file) const;
    void EndFrame();
    void ReleaseEffectResources();
    // Draws the program's items into target (none: into the destination of parentItem, the
    // item that places the program), limited to the clip; drawTextures: real-texture sources
    // are drawn too. Render thread.
    virtual void DrawItems(CRenderTarget *target, const PointRect *clip, bool drawTextures,
                           const RenderItemProperties *parentItem);
    void EnableDecode(bool on) { m_decodeEnabled = on; }
    void EnableRender(bool on) { m_renderEnabled = on; }
    bool decodeEnabled() const { return m_decodeEnabled.load(); }
    bool renderEnabled() const { return m_renderEnabled.load(); }
    CClock &clock() { return m_clock; }

private:
    CClock m_clock;
    std::shared_ptr<IVideoRender> m_renderer;
    IVideoPlayerCallback *m_hostCallback = nullptr;
    void *m_engine = nullptr;
    FileActiveQuery m_fileActiveQuery = nullptr;
    std::atomic<int32_t> m_ownerThread{-1};
    std::atomic<bool> m_decodeEnabled{true};
    std::atomic<bool> m_renderEnabled{true};
};
