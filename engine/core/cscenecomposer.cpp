#include "cscenecomposer.h"

#include "ceffectbinding.h"
#include "cengineflags.h"
#include "cprogramrender.h"
#include "crenderframe.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "crendertargetcapture.h"
#include "ifilerender.h"
#include "ivideorender.h"
#include "quadgeometry.h"
#include "scenegeometry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
CRenderTarget *sceneComposerTarget(IZorvaneRenderObject *object)
{
    return object ? dynamic_cast<CRenderTarget *>(object) : nullptr;
}

IFileRender *sceneComposerMedia(IZorvaneRenderObject *object)
{
    return object ? dynamic_cast<IFileRender *>(object) : nullptr;
}

int32_t sceneComposerRound(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// Draws the look of items and the built-in pictures with the renderer's choice of shading
const DrawDescription sceneComposerAuto(const ItemDrawParams *params)
{
    return DrawDescription{"main", "auto", params, nullptr};
}
} // namespace

CSceneComposer::CSceneComposer(const SceneLists &lists)
    : m_lists(lists), m_overlays(m_device, lists.frameToWinItems, lists.frameToCanvasItems, lists.targets)
{
}

CSceneComposer::~CSceneComposer() = default;

void CSceneComposer::setRenderer(std::shared_ptr<IVideoRender> renderer)
{
    m_device.setRenderer(std::move(renderer));
}

ItemDrawParams CSceneComposer::itemDrawParams(const CRenderItem &item, bool fourPoint, int32_t textureWidth,
                                              int32_t textureHeight)
{
    const RenderItemProperties &state = item.current();
    const VIDEO_PROPERTY &look = state.videoProperty;
    ItemDrawParams params;
    params.alpha = look.alpha;
    params.bright = look.brightness;
    params.contrast = look.contrast;
    params.saturation = look.saturation;
    params.feather = look.feather;
    params.circleCorner = look.cornerRadius;
    params.leftClip = look.clipLeft;
    params.rightClip = look.clipRight;
    params.upClip = look.clipTop;
    params.downClip = look.clipBottom;
    if (fourPoint) {
        params.fourPoint = 1;
        params.sourceWidth = textureWidth;
        params.sourceHeight = textureHeight;
    }
    params.matteOn = state.matteEnabled;
    params.matteColor = state.matteColor;
    params.matteRange = state.matteRange;
    params.coverOn = state.coverEnabled;
    params.coverTexture = item.CoverTexture();
    params.coverReverse = state.coverReversed;
    params.foreColorOn = state.foreColorEnabled;
    params.foreColor = state.foreColor;
    params.mapOn = state.mapEnabled;
    params.mapTexture = item.MapTexture();
    params.deformationOn = state.warpEnabled;
    params.deformationGrid = item.WarpTable(nullptr, nullptr);
    params.presetLook = state.hdrToSdr;
    params.darkCompensateOn = state.darkCompensate;
    params.darkCompensateColor = state.darkCompColor;
    params.fileAlpha = (look.alpha < 1.0f || fourPoint) ? 0 : state.alphaChannel;
    params.rangeExpansion = state.ycStretch;
    params.ratioMode = state.ratioMode;
    params.noBars = state.ratioNoBars;
    params.aspect = state.ratio;
    params.barColor = state.ratioColor;
    params.horMirror = state.horMirror;
    params.verMirror = state.verMirror;
    params.clipStretch = state.clipStretch;
    return params;
}

// ---------------------------------------------------------------------------------------------
// Sorting

void CSceneComposer::sortRenderItems()
{
    std::vector<CRenderItem *> &direct = *m_lists.directItems;
    for (auto it = direct.begin(); it != direct.end();) {
        CRenderItem *item = *it;
        const RenderItemProperties &state = item->current();
        std::vector<CRenderItem *> *list = nullptr;
        if (state.source && state.destination) {
            CRenderTarget *sourceTarget = sceneComposerTarget(state.source);
            CRenderTarget *destinationTarget = sceneComposerTarget(state.destination);
            const int32_t destinationKind = destinationTarget ? destinationTarget->Kind() : -1;
            if (sourceTarget && sourceTarget->Kind() == CRenderTarget::KindCanvas &&
                (destinationKind == CRenderTarget::KindRealTexture || destinationKind == CRenderTarget::KindWindow)) {
                list = m_lists.canvasToWinItems;
            } else if (dynamic_cast<CRenderFrame *>(state.source) && destinationTarget) {
                if (destinationKind == CRenderTarget::KindCanvas)
                    list = m_lists.frameToCanvasItems;
                else if (destinationKind == CRenderTarget::KindWindow)
                    list = m_lists.frameToWinItems;
            } else if (dynamic_cast<CProgramRender *>(state.source)) {
                list = m_lists.progToCanvasItems;
            }
        }
        if (list) {
            list->push_back(item);
            it = direct.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Surfaces

void CSceneComposer::prepareTargets()
{
    if (!m_device.renderer())
        return;
    prepareRealTextures();
    prepareCanvases();
    prepareWindows();
    m_device.prepareTextObjects();
}

void CSceneComposer::prepareRealTextures()
{
    IVideoRender *render = m_device.renderer();
    for (CRenderTarget *target : *m_lists.targets) {
        if (target->Kind() != CRenderTarget::KindRealTexture)
            continue;
        const RenderTargetProperties &state = target->current();
        if (target->texture()) {
            int32_t width = 0;
            int32_t height = 0;
            if (render->GetTextureSize(target->texture(), &width, &height) &&
                (width != state.width || height != state.height)) {
                render->ReleaseTexture(target->texture());
                target->setTexture(0);
                int64_t texture = 0;
                // A failed re-creation leaves the target without texture
                if (state.width > 0 && state.height > 0 &&
                    render->CreateTexture(static_cast<uint32_t>(state.width), static_cast<uint32_t>(state.height), 1, 1,
                                          &texture))
                    target->setTexture(texture);
            }
        } else if (state.width > 0 && state.height > 0) {
            int64_t texture = 0;
            // A texture that cannot be made is tried again next frame; the others are still made
            if (render->CreateTexture(static_cast<uint32_t>(state.width), static_cast<uint32_t>(state.height), 1, 1,
                                      &texture))
                target->setTexture(texture);
        }
    }
}

void CSceneComposer::prepareCanvases()
{
    IVideoRender *render = m_device.renderer();
    for (CRenderTarget *target : *m_lists.targets) {
        const RenderTargetProperties &state = target->current();
        if (target->Kind() != CRenderTarget::KindCanvas || target->texture() || state.width <= 0 || state.height <= 0)
            continue;
        // Items are drawn from a canvas straight into their destinations, so the canvas texture
        // only records the size and holds no device memory (a stage canvas of 49920 x 27904 would
        // take the largest texture the device has, 1 GiB on a software renderer)
        int64_t texture = 0;
        if (render->CreateTexture(static_cast<uint32_t>(state.width), static_cast<uint32_t>(state.height), 0, 0,
                                  &texture))
            target->setTexture(texture);
    }
}

void CSceneComposer::prepareWindows()
{
    IVideoRender *render = m_device.renderer();
    for (CRenderTarget *target : *m_lists.targets) {
        if (target->Kind() != CRenderTarget::KindWindow)
            continue;
        const RenderTargetProperties &state = target->current();
        if (!state.window || !state.visible) {
            if (target->swapChain()) {
                render->ReleaseWindowResources(target->swapChain());
                target->setSwapChain(0);
            }
            continue;
        }
        int32_t width = 0;
        int32_t height = 0;
        m_device.windowSize(target, &width, &height);
        int32_t backingWidth = 0;
        int32_t backingHeight = 0;
        target->secondSurfaceSize(&backingWidth, &backingHeight);
        if (target->secondSurface()) {
            if (backingWidth != width || backingHeight != height) {
                render->ReleaseTexture(target->secondSurface());
                target->setSecondSurface(0);
                int64_t texture = 0;
                if (width > 0 && height > 0 &&
                    render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
                    target->setSecondSurface(texture);
                target->setSecondSurfaceSize(width, height);
            }
        } else {
            target->setSecondSurfaceSize(width, height);
        }
        if (target->swapChain()) {
            render->ResizeSwapChain(target->swapChain(), width, height);
        } else {
            int64_t chain = 0;
            if (render->CreateSwapChain(state.window, &chain, width, height))
                target->setSwapChain(chain);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Composition

void CSceneComposer::compose(const WindowOverlayInfo &info)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    for (CRenderTarget *target : *m_lists.targets) {
        const int32_t kind = target->Kind();
        if ((kind == CRenderTarget::KindWindow || kind == CRenderTarget::KindRealTexture) &&
            m_device.selectSurface(target))
            render->ClearTarget(target->BackColor());
    }
    drawCanvasToOutputItems(CRenderTarget::KindRealTexture);
    drawCanvasToOutputItems(CRenderTarget::KindWindow);
    drawToWindows();
    const int32_t passes[7][2] = {{3, 0}, {3, 1}, {4, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (const auto &pass : passes)
        m_overlays.drawFramesOnWindows(pass[0], pass[1]);
    m_overlays.drawWindowOverlays(info);
}

bool CSceneComposer::drawsDirectly(const CRenderItem &item)
{
    const RenderItemProperties &state = item.current();
    const VIDEO_PROPERTY &look = state.videoProperty;
    const PointRect &destination = state.destinationRect;
    const bool neutral = look.alpha >= 1.0f && look.brightness == 0 && look.contrast == 0 && look.saturation == 0;
    const bool warpImage = state.warpEnabled && item.WarpTable(nullptr, nullptr);
    const bool coverImage = state.coverEnabled && item.CoverTexture();
    return QuadGeometry::isRectangleQuad(state.sourceRect) && !state.mapEnabled && !state.darkCompensate &&
           item.CurrentEffects().empty() && !warpImage && !coverImage && neutral &&
           SceneGeometry::IsUpright(destination) && destination.pt[0].x >= -0.01 && destination.pt[0].y >= -0.01;
}

void CSceneComposer::drawCanvasToOutputItems(int32_t kind)
{
    for (CRenderItem *item : *m_lists.canvasToWinItems) {
        const RenderItemProperties &state = item->current();
        if (!state.visible)
            continue;
        CRenderTarget *canvas = sceneComposerTarget(state.source);
        CRenderTarget *destination = sceneComposerTarget(state.destination);
        if (!canvas || canvas->Kind() != CRenderTarget::KindCanvas || !destination || destination->Kind() != kind ||
            !destination->hasSurface())
            continue;
        drawCanvasToOutput(item, canvas, destination);
    }
}

void CSceneComposer::drawCanvasToOutput(CRenderItem *item, CRenderTarget *canvas, CRenderTarget *destination)
{
    IVideoRender *render = m_device.renderer();
    const RenderItemProperties &state = item->current();
    const PointRect &destinationRect = state.destinationRect;
    // 1. The camera shows the source region, or the bounding box of a source that is not a
    // rectangle, widened by a pixel on every side
    const bool rectangleSource = QuadGeometry::isRectangleQuad(state.sourceRect);
    PointRect view = state.sourceRect;
    if (!rectangleSource) {
        const PointRect box = SceneGeometry::BoundingBox(state.sourceRect);
        view = SceneGeometry::BoxRect(box.pt[0].x - 1, box.pt[0].y - 1, box.pt[1].x - box.pt[0].x + 2,
                                      box.pt[2].y - box.pt[0].y + 2);
    }
    // 2-4. Straight into the destination, or through the item's first intermediate texture
    const bool direct = drawsDirectly(*item);
    const int32_t width = sceneComposerRound(SceneGeometry::TopEdgeLength(destinationRect));
    const int32_t height = sceneComposerRound(SceneGeometry::SideEdgeLength(destinationRect));
    RenderViewport viewport{0, 0, width, height};
    if (direct) {
        if (!m_device.selectSurface(destination))
            return;
        viewport.x = sceneComposerRound(destinationRect.pt[0].x);
        viewport.y = sceneComposerRound(destinationRect.pt[0].y);
    } else {
        if (width <= 0 || height <= 0)
            return;
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
        item->EffectTextureSize(0, &textureWidth, &textureHeight);
        if (!item->EffectTexture(0) || textureWidth != width || textureHeight != height) {
            if (item->EffectTexture(0))
                render->ReleaseTexture(item->EffectTexture(0));
            item->SetEffectTexture(0, 0);
            item->SetEffectTextureSize(0, 0, 0);
            int64_t texture = 0;
            if (!render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture))
                return;
            item->SetEffectTexture(0, texture);
            item->SetEffectTextureSize(0, width, height);
        }
        if (!m_device.selectTexture(item->EffectTexture(0), width, height))
            return;
        // The destination's background colour, transparent
        render->ClearTarget(destination->BackColor() & 0x00FFFFFFu);
    }
    render->SetViewTransform(SceneGeometry::CameraForRect(view));
    render->SetViewport(viewport);
    // 5. The canvas region in 3-D drawing
    render->SetDrawMode(2);
    const bool toWindow = destination->Kind() == CRenderTarget::KindWindow;
    if (state.frameRender) {
        m_overlays.drawFramesOnCanvas(3, 0, canvas);
        m_overlays.drawFramesOnCanvas(3, 1, canvas);
        m_overlays.drawFramesOnCanvas(4, 0, canvas);
    }
    drawCanvasItems(canvas, state.sourceRect, toWindow);
    drawPrograms(canvas, &state.sourceRect, toWindow);
    if (state.frameRender) {
        m_overlays.drawFramesOnCanvas(1, 0, canvas);
        m_overlays.drawFramesOnCanvas(1, 1, canvas);
    }
    // 6. The effect chain, then the latest stage texture onto the destination with the look
    if (!direct) {
        int32_t stageWidth = 0;
        int32_t stageHeight = 0;
        const int64_t stage = CEffectBinding::runChain(*item, *render, CEffectBinding::clockNow(), &stageWidth,
                                                       &stageHeight);
        if (stage && m_device.selectSurface(destination)) {
            render->SetDrawMode(1);
            PointRect source{};
            ItemDrawParams params;
            if (rectangleSource) {
                params = itemDrawParams(*item);
            } else {
                const double boxWidth = view.pt[1].x - view.pt[0].x;
                const double boxHeight = view.pt[2].y - view.pt[0].y;
                for (int i = 0; i < 4; ++i) {
                    source.pt[i].x = (state.sourceRect.pt[i].x - view.pt[0].x) / boxWidth * stageWidth;
                    source.pt[i].y = (state.sourceRect.pt[i].y - view.pt[0].y) / boxHeight * stageHeight;
                }
                params = itemDrawParams(*item, true, stageWidth, stageHeight);
            }
            const bool warpImage = state.warpEnabled && item->WarpTable(nullptr, nullptr);
            render->DrawTexture(stage, source, warpImage ? state.warpRect : destinationRect, sceneComposerAuto(&params));
        }
    }
    // 7. The watermark over the destination quad
    if (state.waterMark) {
        const int64_t watermark = m_device.image(CSceneDevice::ImageWatermark);
        if (watermark && m_device.selectSurface(destination)) {
            render->SetDrawMode(1);
            const PointRect whole{};
            render->DrawTexture(watermark, whole, destinationRect,
                                DrawDescription{"main", "TextureColor_2D_Tech", nullptr, nullptr});
        }
    }
}

void CSceneComposer::drawCanvasItems(CRenderTarget *canvas, const PointRect &clip, bool drawRealTextures)
{
    IVideoRender *render = m_device.renderer();
    if (!render || !canvas || canvas->Kind() != CRenderTarget::KindCanvas)
        return;
    for (CRenderItem *item : *m_lists.directItems) {
        const RenderItemProperties &state = item->current();
        if (!state.source || !state.visible || state.destination != static_cast<IZorvaneRenderObject *>(canvas))
            continue;
        if (!QuadGeometry::quadsOverlap(state.destinationRect, clip))
            continue;
        if (IFileRender *media = sceneComposerMedia(state.source)) {
            media->Draw(item, -1, nullptr, nullptr);
            continue;
        }
        CRenderTarget *texture = sceneComposerTarget(state.source);
        if (drawRealTextures && texture && texture->Kind() == CRenderTarget::KindRealTexture && texture->texture()) {
            render->SetDrawMode(2);
            const ItemDrawParams params = itemDrawParams(*item);
            render->DrawTexture(texture->texture(), state.sourceRect, state.destinationRect, sceneComposerAuto(&params));
        }
    }
}

void CSceneComposer::drawPrograms(CRenderTarget *target, const PointRect *clip, bool drawTextures)
{
    std::set<CProgramRender *> placed;
    for (CRenderItem *item : *m_lists.progToCanvasItems) {
        const RenderItemProperties &state = item->current();
        auto *program = state.source ? dynamic_cast<CProgramRender *>(state.source) : nullptr;
        if (!program)
            continue;
        placed.insert(program);
        if (state.visible && state.destination == static_cast<IZorvaneRenderObject *>(target)) {
            const RenderItemProperties parent = state;
            program->DrawItems(nullptr, clip, drawTextures, &parent);
        }
    }
    for (CProgramRender *program : *m_lists.programs)
        if (!placed.count(program))
            program->DrawItems(target, clip, drawTextures, nullptr);
}

void CSceneComposer::drawToWindows()
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    CEngineFlags::drawingToWindow = true;
    for (CRenderItem *item : *m_lists.directItems) {
        const RenderItemProperties &state = item->current();
        if (!state.visible || !state.source || !state.destination)
            continue;
        CRenderTarget *window = sceneComposerTarget(state.destination);
        if (!window || window->Kind() != CRenderTarget::KindWindow || !window->swapChain())
            continue;
        if (IFileRender *media = sceneComposerMedia(state.source)) {
            if (m_device.selectSurface(window))
                media->Draw(item, -1, nullptr, nullptr);
            continue;
        }
        CRenderTarget *texture = sceneComposerTarget(state.source);
        if (!texture || texture->Kind() != CRenderTarget::KindRealTexture || !texture->texture() ||
            !m_device.selectSurface(window))
            continue;
        render->SetDrawMode(1);
        const PointRect &destination = state.destinationRect;
        if (SceneGeometry::IsUpright(destination) && QuadGeometry::isRectangleQuad(destination)) {
            render->SetViewport(RenderViewport{std::max(0, sceneComposerRound(destination.pt[0].x)),
                                               std::max(0, sceneComposerRound(destination.pt[0].y)),
                                               sceneComposerRound(SceneGeometry::TopEdgeLength(destination)),
                                               sceneComposerRound(SceneGeometry::SideEdgeLength(destination))});
        }
        const ItemDrawParams params = itemDrawParams(*item);
        const bool warpImage = state.warpEnabled && item->WarpTable(nullptr, nullptr);
        render->DrawTexture(texture->texture(), state.sourceRect, warpImage ? state.warpRect : destination,
                            sceneComposerAuto(&params));
    }
    for (CRenderTarget *target : *m_lists.targets)
        if (target->Kind() == CRenderTarget::KindWindow && target->swapChain() && m_device.selectSurface(target))
            drawPrograms(target, nullptr, true);
    CEngineFlags::drawingToWindow = false;
}

// ---------------------------------------------------------------------------------------------
// Device objects

bool CSceneComposer::loadBuiltinImages()
{
    return m_device.loadBuiltinImages();
}

void CSceneComposer::releaseBuiltinImages()
{
    m_device.releaseBuiltinImages();
}

void CSceneComposer::releaseDeviceObjects()
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    for (CRenderTarget *target : *m_lists.targets) {
        if (target->swapChain()) {
            render->ReleaseWindowResources(target->swapChain());
            target->setSwapChain(0);
        }
        if (target->secondSurface()) {
            render->ReleaseTexture(target->secondSurface());
            target->setSecondSurface(0);
        }
        target->setSecondSurfaceSize(0, 0);
        if (target->texture()) {
            render->ReleaseTexture(target->texture());
            target->setTexture(0);
        }
    }
    for (auto *list : {m_lists.directItems, m_lists.canvasToWinItems, m_lists.frameToCanvasItems,
                       m_lists.frameToWinItems, m_lists.progToCanvasItems})
        for (CRenderItem *item : *list)
            item->ReleaseEffectResources();
    m_device.releaseTextObjects();
}

// ---------------------------------------------------------------------------------------------
// Target captures

void CSceneComposer::captureStep(CRenderTargetCapture *capture, int64_t renderClock)
{
    IVideoRender *render = m_device.renderer();
    const CaptureSettings &settings = capture->CurrentSettings();
    if (!render || !settings.enabled)
        return;
    if (!capture->takeCaptureSlot(renderClock))
        return;
    if (capture->QueuedFrameCount() >= CRenderTargetCapture::kMaxQueuedFrames)
        return;
    const int32_t width = settings.textureWidth;
    const int32_t height = settings.textureHeight;
    if (width <= 0 || height <= 0)
        return;
    int64_t captureTexture = capture->CaptureTexture();
    int32_t w = 0;
    int32_t h = 0;
    if (captureTexture && (!render->GetTextureSize(captureTexture, &w, &h) || w != width || h != height)) {
        render->ReleaseTexture(captureTexture);
        captureTexture = 0;
        capture->SetCaptureTexture(0);
    }
    if (!captureTexture) {
        if (!render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &captureTexture))
            return;
        capture->SetCaptureTexture(captureTexture);
    }
    const int64_t pts = capture->LastCaptureTime();
    CRenderTarget *first = settings.inputCount > 0 ? sceneComposerTarget(settings.inputs[0]) : nullptr;
    if (!first)
        return;
    if (first->Kind() == CRenderTarget::KindCanvas) {
        if (!m_device.selectTexture(captureTexture, width, height))
            return;
        render->ClearTarget(0xFF000000u);
        for (int32_t i = 0; i < settings.inputCount; ++i) {
            CRenderTarget *canvas = sceneComposerTarget(settings.inputs[i]);
            if (!canvas || canvas->Kind() != CRenderTarget::KindCanvas)
                continue;
            const PointRect &source = settings.inputSourceRects[i];
            const PointRect &destination = settings.inputDestinationRects[i];
            const int32_t x1 = sceneComposerRound(destination.pt[0].x);
            const int32_t y1 = sceneComposerRound(destination.pt[0].y);
            render->SetViewport(RenderViewport{x1, y1, sceneComposerRound(destination.pt[1].x) - x1,
                                               sceneComposerRound(destination.pt[2].y) - y1});
            render->SetViewTransform(SceneGeometry::CameraForRect(source));
            render->SetDrawMode(2);
            drawCanvasItems(canvas, source, true);
            drawPrograms(canvas, &source, true);
        }
    } else if (first->Kind() == CRenderTarget::KindWindow) {
        // The window's picture as composed this frame, fitted into the capture size
        if (!first->swapChain() || !render->CopySwapChainToTexture(first->swapChain(), captureTexture))
            return;
    } else if (first->texture()) {
        render->CopyTexture(first->texture(), captureTexture);
    }
    int64_t frame = capture->PopFreeTexture();
    if (frame && (!render->GetTextureSize(frame, &w, &h) || w != width || h != height)) {
        render->ReleaseTexture(frame);
        frame = 0;
    }
    if (!frame && !render->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 1, &frame))
        return;
    // Read back once, into the queued frame; the capture's reader reads only that
    if (!render->PrepareReadFrom(captureTexture, frame)) {
        render->ReleaseTexture(frame);
        return;
    }
    capture->PushFrame(frame, pts);
}
