#pragma once

#include "coverlaypainter.h"
#include "cscenedevice.h"
#include "engine/render/itemdrawparams.h"
#include "reelboxtypes.h"

#include <memory>
#include <vector>

class CProgramRender;
class CRenderItem;
class CRenderTarget;
class CRenderTargetCapture;
class IVideoRender;

// The engine's lists the composition works on; owned by the engine, changed on the render
// thread only.
struct SceneLists
{
    std::vector<CRenderItem *> *directItems = nullptr;
    std::vector<CRenderItem *> *canvasToWinItems = nullptr;
    std::vector<CRenderItem *> *frameToCanvasItems = nullptr;
    std::vector<CRenderItem *> *frameToWinItems = nullptr;
    std::vector<CRenderItem *> *progToCanvasItems = nullptr;
    std::vector<CRenderTarget *> *targets = nullptr;
    std::vector<CProgramRender *> *programs = nullptr;
};

// The composition of each frame: render items sorted by the kinds of their source and
// destination, programs, canvases and real textures drawn into windows and real textures,
// directly or through an item's intermediate texture with its effect chain, and the overlays.
// Render thread.
class CSceneComposer
{
public:
    explicit CSceneComposer(const SceneLists &lists);
    ~CSceneComposer();
    CSceneComposer(const CSceneComposer &) = delete;
    CSceneComposer &operator=(const CSceneComposer &) = delete;

    void setRenderer(std::shared_ptr<IVideoRender> renderer);
    CSceneDevice &device() { return m_device; }
    COverlayPainter &overlays() { return m_overlays; }

    // Moves items of the direct list whose source and destination are set into their lists.
    void sortRenderItems();
    // Surfaces of real textures, canvases and windows at their sizes; the text objects.
    void prepareTargets();
    // Clears windows and real textures, draws canvases into them, items straight onto windows,
    // the frames on windows and the window overlays.
    void compose(const WindowOverlayInfo &info);
    // The canvas-to-output items whose destination is of that kind (3 real texture, 4 window).
    void drawCanvasToOutputItems(int32_t kind);
    // The direct items lying on the canvas inside the clip, into the current render target.
    void drawCanvasItems(CRenderTarget *canvas, const PointRect &clip, bool drawRealTextures);
    // The programs onto a target: through the items that place them, the others straight.
    void drawPrograms(CRenderTarget *target, const PointRect *clip, bool drawTextures);
    // Media and real textures placed straight onto windows, then the programs on every window.
    void drawToWindows();
    bool loadBuiltinImages();
    void releaseBuiltinImages();
    // Frees every device object of targets and items and the text objects; all are made again
    // on their next use.
    void releaseDeviceObjects();
    // One capture step of a target capture on its current settings.
    void captureStep(CRenderTargetCapture *capture, int64_t renderClock);

    // The look of an item for the renderer; fourPoint (with the size of the texture the draw's
    // source quad lies in) for a source drawn from its bounding box.
    static ItemDrawParams itemDrawParams(const CRenderItem &item, bool fourPoint = false, int32_t textureWidth = 0,
                                         int32_t textureHeight = 0);
    // Whether a canvas-to-output item can be drawn straight into its destination.
    static bool drawsDirectly(const CRenderItem &item);

private:
    void prepareRealTextures();
    void prepareCanvases();
    void prepareWindows();
    void drawCanvasToOutput(CRenderItem *item, CRenderTarget *canvas, CRenderTarget *destination);

    SceneLists m_lists;
    CSceneDevice m_device;
    COverlayPainter m_overlays;
};
