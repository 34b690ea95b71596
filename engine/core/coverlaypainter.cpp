#include "coverlaypainter.h"

#include "crenderframe.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "cscenedevice.h"
#include "ctextconv.h"
#include "ifilerender.h"
#include "ivideorender.h"
#include "quadgeometry.h"
#include "scenegeometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

std::atomic<int32_t> COverlayPainter::s_markerCounter{0};

namespace {
constexpr int32_t kOverlayTextBoxWidth = 80;
constexpr int32_t kOverlayTextBoxHeight = 20;

float overlayAngle(const FRAME_PROPERTY &property)
{
    float angle = 0.0f;
    std::memcpy(&angle, &property.angle, sizeof(angle));
    return std::isfinite(angle) ? angle : 0.0f;
}

PointD overlayUnit(PointD from, PointD to, PointD fallback)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return length > 0 ? PointD{dx / length, dy / length} : fallback;
}

PointD overlayMiddle(PointD a, PointD b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

PointD overlayFloor(PointD p)
{
    return {std::floor(p.x), std::floor(p.y)};
}

PointRect overlayCentredBox(PointD centre, double width, double height)
{
    return SceneGeometry::BoxRect(centre.x - width / 2, centre.y - height / 2, width, height);
}

double overlayRightEdgeLength(const PointRect &quad)
{
    return std::hypot(quad.pt[3].x - quad.pt[1].x, quad.pt[3].y - quad.pt[1].y);
}
} // namespace

COverlayPainter::COverlayPainter(CSceneDevice &device, std::vector<CRenderItem *> *frameToWinItems,
                                 std::vector<CRenderItem *> *frameToCanvasItems, std::vector<CRenderTarget *> *targets)
    : m_device(device), m_frameToWinItems(frameToWinItems), m_frameToCanvasItems(frameToCanvasItems), m_targets(targets)
{
}

int32_t COverlayPainter::markerCounter()
{
    return s_markerCounter.load();
}

void COverlayPainter::setMarkerCounter(int32_t value)
{
    s_markerCounter = value;
}

void COverlayPainter::drawImage(int32_t resource, const PointRect &quad)
{
    IVideoRender *render = m_device.renderer();
    const int64_t image = m_device.image(resource);
    // A missing image draws nothing
    if (!render || !image)
        return;
    const PointRect whole{};
    const DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
    render->DrawTexture(image, whole, quad, description);
}

void COverlayPainter::drawTextTexture(PointD origin, PointD along, PointD across, const char *technique)
{
    IVideoRender *render = m_device.renderer();
    if (!render || !m_device.textTexture())
        return;
    const double w = CSceneDevice::kTextTextureWidth;
    const double h = CSceneDevice::kTextTextureHeight;
    const PointRect quad{{origin,
                          {origin.x + w * along.x, origin.y + w * along.y},
                          {origin.x + h * across.x, origin.y + h * across.y},
                          {origin.x + w * along.x + h * across.x, origin.y + w * along.y + h * across.y}}};
    const PointRect whole{};
    const DrawDescription description{"main", technique, nullptr, nullptr};
    render->DrawTexture(m_device.textTexture(), whole, quad, description);
}

void COverlayPainter::drawFramesOnWindows(int32_t kind, int32_t index)
{
    for (CRenderItem *item : *m_frameToWinItems) {
        const RenderItemProperties &state = item->current();
        if (!state.visible)
            continue;
        auto *frame = dynamic_cast<CRenderFrame *>(state.source);
        auto *window = dynamic_cast<CRenderTarget *>(state.destination);
        if (!frame || !window || window->Kind() != CRenderTarget::KindWindow || !window->swapChain())
            continue;
        const FRAME_PROPERTY property = frame->state().property;
        if (property.kind != kind || property.passIndex != index)
            continue;
        drawFrameOnWindow(item, frame, window);
    }
}

void COverlayPainter::drawFrameOnWindow(CRenderItem *item, CRenderFrame *frame, CRenderTarget *window)
{
    IVideoRender *render = m_device.renderer();
    if (!m_device.selectSurface(window))
        return;
    render->SetDrawMode(1);
    const PointRect quad = item->current().destinationRect;
    const FrameState state = frame->state();
    const FRAME_PROPERTY &property = state.property;
    // 1. Border: outline for kinds 1 and 2, filled quad for 3 and 4
    render->DrawQuad(quad, QuadStyle{static_cast<uint32_t>(property.color), property.width, property.kind});
    // 2. Handles and icons
    drawFrameHandles(quad, property);
    const PointD along = overlayUnit(quad.pt[0], quad.pt[1], PointD{1, 0});
    const PointD across = overlayUnit(quad.pt[0], quad.pt[2], PointD{0, 1});
    const double topLength = SceneGeometry::TopEdgeLength(quad);
    const double sideLength = SceneGeometry::SideEdgeLength(quad);
    // 3. Coordinates of the first and the fourth corner
    if (state.showCoordinates) {
        char text[64];
        const PointRect &c = state.coordinateRect;
        std::snprintf(text, sizeof(text), "(%d,%d)", static_cast<int>(c.pt[0].x), static_cast<int>(c.pt[0].y));
        renderText(CTextConv::toUtf16(text), static_cast<uint32_t>(state.labelColor), 0, kOverlayTextBoxWidth,
                   kOverlayTextBoxHeight, 16);
        if (m_device.selectSurface(window)) {
            render->SetDrawMode(1);
            drawTextTexture(quad.pt[0], along, across, "TextureColor_2D_Tech");
        }
        std::snprintf(text, sizeof(text), "(%d,%d)", static_cast<int>(c.pt[3].x), static_cast<int>(c.pt[3].y));
        renderText(CTextConv::toUtf16(text), static_cast<uint32_t>(state.labelColor), 0, kOverlayTextBoxWidth,
                   kOverlayTextBoxHeight, 16);
        if (m_device.selectSurface(window)) {
            render->SetDrawMode(1);
            const double a = topLength - kOverlayTextBoxWidth;
            const double b = sideLength - kOverlayTextBoxHeight;
            const PointD origin{quad.pt[0].x + a * along.x + b * across.x, quad.pt[0].y + a * along.y + b * across.y};
            drawTextTexture(origin, along, across, "TextureColor_2D_Tech");
        }
    }
    // 4. Labels
    drawLabels(frame, quad, [&] {
        if (m_device.selectSurface(window))
            render->SetDrawMode(1);
    });
    // 5. Frame rate of the frame's media
    if (state.fpsVisible && topLength > 120 && overlayRightEdgeLength(quad) > 60) {
        frame->ApplyPending();
        if (auto *media = dynamic_cast<IFileRender *>(frame->fpsSource())) {
            if (m_device.selectSurface(window)) {
                render->SetDrawMode(1);
                const auto fps = static_cast<int32_t>(std::lround(media->GetFileFPS()));
                const float angle = overlayAngle(property);
                drawNumber(SceneGeometry::CornerBox(quad, angle, 11, 15, 2, 6, 10),
                           SceneGeometry::CornerBox(quad, angle, 26, 15, 2, 6, 10), fps);
            }
        }
    }
}

void COverlayPainter::drawLabels(CRenderFrame *frame, const PointRect &quad, const std::function<void()> &restoreTarget)
{
    std::lock_guard<std::mutex> guard(frame->mutex());
    for (const FrameLabel &label : frame->labelsLocked()) {
        if (!label.visible)
            continue;
        renderText(label.text, static_cast<uint32_t>(label.textColor), static_cast<uint32_t>(label.backColor),
                   label.width, label.height, label.fontSize);
        restoreTarget();
        drawTextLabel(quad, label.hAlign, label.vAlign, label.width, label.height);
    }
}

void COverlayPainter::drawFramesOnCanvas(int32_t kind, int32_t index, CRenderTarget *canvas)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    for (CRenderItem *item : *m_frameToCanvasItems) {
        const RenderItemProperties &state = item->current();
        if (!state.visible || state.destination != static_cast<IZorvaneRenderObject *>(canvas))
            continue;
        auto *frame = dynamic_cast<CRenderFrame *>(state.source);
        if (!frame)
            continue;
        const FRAME_PROPERTY property = frame->state().property;
        if (property.passIndex != index || property.kind != kind)
            continue;
        const PointRect &quad = state.destinationRect;
        if (kind == 3 || kind == 4) {
            render->DrawQuad(quad, QuadStyle{static_cast<uint32_t>(property.color), property.width, property.kind});
        } else if (kind == 1) {
            int32_t targetKind = 0;
            int64_t targetHandle = 0;
            RenderViewport viewport{0, 0, 0, 0};
            render->GetRenderTarget(&targetKind, &targetHandle);
            render->GetViewport(&viewport);
            drawLabels(frame, quad, [&] {
                render->SetRenderTarget(targetKind, targetHandle);
                render->SetViewport(viewport);
            });
        }
    }
}

bool COverlayPainter::drawFrameHandles(const PointRect &quad, const FRAME_PROPERTY &property)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return false;
    const float angle = overlayAngle(property);
    // 1. Eight resize handles
    if (property.decorations & 0x1) {
        const PointD points[8] = {quad.pt[0],
                                  overlayMiddle(quad.pt[0], quad.pt[1]),
                                  quad.pt[1],
                                  overlayMiddle(quad.pt[0], quad.pt[2]),
                                  overlayMiddle(quad.pt[1], quad.pt[3]),
                                  quad.pt[2],
                                  overlayMiddle(quad.pt[3], quad.pt[2]),
                                  quad.pt[3]};
        for (int i = 0; i < 8; ++i) {
            const int32_t image =
                property.selectedHandle == i + 1 ? CSceneDevice::ImageHandleSelected : CSceneDevice::ImageHandle;
            drawImage(image, overlayCentredBox(overlayFloor(points[i]), 11, 11));
        }
    }
    // 2. Rotation handle: a line 50 pixels up from the centre, turned by the angle
    if (property.decorations & 0x2) {
        const PointD centre = overlayFloor(overlayMiddle(quad.pt[0], quad.pt[3]));
        const PointD end = overlayFloor(QuadGeometry::rotatePoint(PointD{centre.x, centre.y - 50}, centre, angle));
        const PointD a{centre.x - 1, centre.y - 1};
        const PointD b{end.x - 1, end.y - 1};
        render->DrawQuad(PointRect{{a, b, a, b}}, QuadStyle{0xFFFFFFFFu, 1, 1});
        drawImage(CSceneDevice::ImageRotationCentre, overlayCentredBox(centre, 17, 17));
        drawImage(CSceneDevice::ImageRotationEnd, overlayCentredBox(end, 17, 17));
    }
    // 3. Small frames show no icons
    if (SceneGeometry::TopEdgeLength(quad) <= 120 || overlayRightEdgeLength(quad) <= 60)
        return true;
    // 4. Status icons along the top edge, back from the second corner
    auto icon = [&](int32_t image, double position) {
        drawImage(image, SceneGeometry::CornerBox(quad, angle, position, 17, 3, 11, 11));
    };
    const int32_t bits = property.decorations;
    if (bits & 0x4)
        icon(219, 45);
    else if (bits & 0x8)
        icon(220, 45);
    if (bits & 0x10)
        icon(225, 73);
    if (bits & 0x800)
        icon(249, 101);
    const std::pair<int32_t, int32_t> states[] = {{0x40, 222}, {0x80, 223}, {0x100, 224},
                                                  {0x200, 226}, {0x400, 227}, {0x20, 221}};
    for (const auto &state : states) {
        if (bits & state.first) {
            icon(state.second, 17);
            break;
        }
    }
    return true;
}

void COverlayPainter::drawNumber(const PointRect &box1, const PointRect &box2, int32_t value)
{
    if (value < 0)
        return;
    const bool blue = value > 19;
    const int32_t tens = value / 10;
    const int32_t units = value % 10;
    if (tens >= 0 && tens <= 9)
        drawImage(blue ? CSceneDevice::blueDigit(tens) : CSceneDevice::redDigit(tens), box1);
    drawImage(blue ? CSceneDevice::blueDigit(units) : CSceneDevice::redDigit(units), box2);
}

bool COverlayPainter::renderText(const std::u16string &text, uint32_t textColor, uint32_t backColor, int32_t width,
                                 int32_t height, int32_t fontSize)
{
    IVideoRender *render = m_device.renderer();
    if (!render || !m_device.selectTexture(m_device.textTexture(), CSceneDevice::kTextTextureWidth,
                                           CSceneDevice::kTextTextureHeight))
        return false;
    render->ClearTarget(0);
    const RectI box{0, 0, width, height};
    render->FillRects(&box, 1, backColor);
    const int64_t font = m_device.font(fontSize);
    // Without its font the box stays without text
    if (font)
        render->DrawText(font, text.c_str(), TextStyle{textColor, SceneGeometry::BoxRect(0, 0, width, height)});
    return true;
}

bool COverlayPainter::drawTextLabel(const PointRect &quad, int32_t hAlign, int32_t vAlign, int32_t width,
                                    int32_t height)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return false;
    const double topLength = SceneGeometry::TopEdgeLength(quad);
    const double sideLength = SceneGeometry::SideEdgeLength(quad);
    double h = 0;
    if (hAlign == 2)
        h = topLength - width;
    else if (hAlign == 3)
        h = (topLength - width) / 2;
    double v = 0;
    if (vAlign == 5)
        v = sideLength - height;
    else if (vAlign == 3)
        v = (sideLength - height) / 2;
    h = std::round(h);
    v = std::round(v);
    const PointD along = overlayUnit(quad.pt[0], quad.pt[1], PointD{1, 0});
    const PointD across = overlayUnit(quad.pt[0], quad.pt[2], PointD{0, 1});
    const PointD origin{quad.pt[0].x + h * along.x + v * across.x, quad.pt[0].y + h * along.y + v * across.y};
    drawTextTexture(origin, along, across, render->GetDrawMode() == 1 ? "TextureColor_2D_Tech" : "TextureColor_3D_Tech");
    return true;
}

void COverlayPainter::drawWindowOverlays(const WindowOverlayInfo &info)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    for (CRenderTarget *target : *m_targets) {
        if (target->Kind() != CRenderTarget::KindWindow || !target->swapChain())
            continue;
        const RenderTargetProperties &state = target->current();
        // The window's size or client area, as the frame's preparation found it
        int32_t width = 0;
        int32_t height = 0;
        target->secondSurfaceSize(&width, &height);
        const auto w = static_cast<double>(width);
        const auto h = static_cast<double>(height);
        // 1. Watermark over the whole window
        if (state.waterMark && m_device.selectSurface(target)) {
            render->SetDrawMode(1);
            drawImage(CSceneDevice::ImageWatermark, SceneGeometry::BoxRect(0, 0, w, h));
        }
        // 2. Test output: a bar at the frame's place within the second, the clock, reference
        // lines of 16, 33 and 50 ms and the graph of the last frame periods
        if (state.testOutput && info.correctFps > 0 && m_device.selectSurface(target)) {
            const auto n =
                static_cast<uint32_t>(static_cast<float>((info.renderClock % 1000) + 5) * info.correctFps / 1000.0f);
            char text[128];
            if (info.clockLog) {
                std::snprintf(text, sizeof(text), "开始 【%02u】  ", n);
                info.clockLog(text);
            }
            std::snprintf(text, sizeof(text), "%lld,%03u(%03u)-%02u", static_cast<long long>(info.renderClock / 1000),
                          static_cast<unsigned>(info.renderClock % 1000), static_cast<unsigned>(info.frameClock % 1000),
                          n);
            render->SetDrawMode(1);
            const double y = n * (h / info.correctFps);
            render->DrawQuad(SceneGeometry::BoxRect(0, y, w, 2), QuadStyle{0xFF00FF00u, 2, 1});
            if (m_device.largeFont())
                render->DrawText(m_device.largeFont(), CTextConv::toUtf16(text).c_str(),
                                 TextStyle{0xFF00FFFFu, SceneGeometry::BoxRect(0, y, w, 180)});
            for (double line : {160.0, 330.0, 500.0})
                render->DrawQuad(SceneGeometry::BoxRect(0, line, w, 2), QuadStyle{0xFF009F00u, 2, 1});
            if (info.periodHistory && !info.periodHistory->empty()) {
                std::vector<PointD> points;
                points.reserve(info.periodHistory->size());
                const double step = std::floor(w / 320);
                double i = 0;
                for (int32_t period : *info.periodHistory)
                    points.push_back(PointD{i++ * step, 10.0 * period});
                render->DrawPolyline(points.data(), static_cast<int32_t>(points.size()), LineStyle{0xFFFF0000u, 2});
            }
        }
        // 3. Frame rate in the bottom left corner
        if (state.fps && m_device.selectSurface(target)) {
            render->SetDrawMode(1);
            const auto value = static_cast<int32_t>(std::floor(info.globalFps + 0.5f));
            const PointRect tens{{{19.5, h - 40.5}, {30.5, h - 40.5}, {19.5, h - 20.5}, {30.5, h - 20.5}}};
            const PointRect units{{{34.5, h - 40.5}, {45.5, h - 40.5}, {34.5, h - 20.5}, {45.5, h - 20.5}}};
            drawNumber(tens, units, value);
        }
    }
}

void COverlayPainter::drawWindowMarkers(const WindowMarkerRecord &record)
{
    IVideoRender *render = m_device.renderer();
    if (!render)
        return;
    int32_t width = 0;
    int32_t height = 0;
    m_device.clientArea(record.window, record.width, record.height, &width, &height);
    const int32_t rows = record.rows > 0 && record.columns > 0 ? record.rows : 1;
    const int32_t columns = record.rows > 0 && record.columns > 0 ? record.columns : 1;
    const int32_t counter = s_markerCounter.load();
    std::vector<RectI> counterPixels;
    std::vector<RectI> stampPixels;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 1; c <= columns; ++c) {
            const auto x = static_cast<int32_t>(static_cast<float>(width) / static_cast<float>(columns) *
                                                static_cast<float>(c));
            const auto y = static_cast<int32_t>(static_cast<int64_t>(r) * height / rows);
            if (record.preventCrash)
                counterPixels.push_back(RectI{x - 1, y, x, y + 1});
            if (record.syncTimestamp || record.printDisplayNumber)
                stampPixels.push_back(RectI{x - 2, y, x - 1, y + 1});
        }
    }
    if (!counterPixels.empty())
        render->FillRects(counterPixels.data(), static_cast<int32_t>(counterPixels.size()),
                          0xFF000000u | (static_cast<uint32_t>(counter) << 16) | 0x4D4Bu);
    if (!stampPixels.empty())
        render->FillRects(stampPixels.data(), static_cast<int32_t>(stampPixels.size()),
                          0xFF000000u | ((static_cast<uint32_t>(record.displayNumber) & 0xFFu) << 16) |
                              record.clockBits);
    s_markerCounter = (counter + 3) % 255;
}
