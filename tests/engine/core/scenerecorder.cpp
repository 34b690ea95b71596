#include "scenerecorder.h"

#include "engine/core/cengineflags.h"
#include "engine/core/crenderitem.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

SceneRecorder::SceneRecorder()
{
    Initialize(0, 0, 1);
}

SceneOp SceneRecorder::begin(const char *op)
{
    SceneOp entry;
    entry.op = op;
    GetRenderTarget(&entry.targetKind, &entry.targetHandle);
    GetViewport(&entry.viewport);
    entry.drawMode = GetDrawMode();
    return entry;
}

std::vector<SceneOp> SceneRecorder::only(const std::string &op) const
{
    std::vector<SceneOp> out;
    for (const SceneOp &entry : ops)
        if (entry.op == op)
            out.push_back(entry);
    return out;
}

bool SceneRecorder::SetRenderTarget(int32_t kind, int64_t handle)
{
    const bool ok = CNullRender::SetRenderTarget(kind, handle);
    SceneOp entry = begin("SetRenderTarget");
    entry.targetKind = kind;
    entry.targetHandle = handle;
    ops.push_back(entry);
    return ok;
}

bool SceneRecorder::SetViewTransform(const RenderCamera &camera)
{
    SceneOp entry = begin("SetViewTransform");
    entry.camera = camera;
    ops.push_back(entry);
    return CNullRender::SetViewTransform(camera);
}

bool SceneRecorder::DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                                const DrawDescription &description)
{
    SceneOp entry = begin("DrawTexture");
    entry.texture = texture;
    entry.source = source;
    entry.destination = destination;
    entry.effect = description.effectFile ? description.effectFile : "";
    entry.technique = description.technique ? description.technique : "";
    entry.hasItem = description.item != nullptr;
    if (description.item)
        entry.item = *description.item;
    if (description.parameters)
        entry.parameters = *description.parameters;
    ops.push_back(entry);
    return CNullRender::DrawTexture(texture, source, destination, description);
}

bool SceneRecorder::CreateTexture(uint32_t width, uint32_t height, int32_t renderTarget, int32_t createNow,
                                  int64_t *texture)
{
    if (failingTextureWidth != 0 && width == failingTextureWidth)
        return false;
    return CNullRender::CreateTexture(width, height, renderTarget, createNow, texture);
}

bool SceneRecorder::ClearTarget(uint32_t color)
{
    SceneOp entry = begin("ClearTarget");
    entry.color = color;
    ops.push_back(entry);
    return CNullRender::ClearTarget(color);
}

bool SceneRecorder::FillRects(const RectI *rects, int32_t count, uint32_t color)
{
    SceneOp entry = begin("FillRects");
    entry.color = color;
    entry.rects.assign(rects, rects + count);
    ops.push_back(entry);
    return CNullRender::FillRects(rects, count, color);
}

bool SceneRecorder::DrawQuad(const PointRect &quad, const QuadStyle &style)
{
    SceneOp entry = begin("DrawQuad");
    entry.destination = quad;
    entry.style = style;
    ops.push_back(entry);
    return CNullRender::DrawQuad(quad, style);
}

bool SceneRecorder::DrawPolyline(const PointD *points, int32_t count, const LineStyle &style)
{
    SceneOp entry = begin("DrawPolyline");
    entry.points.assign(points, points + count);
    entry.color = style.color;
    ops.push_back(entry);
    return CNullRender::DrawPolyline(points, count, style);
}

bool SceneRecorder::DrawText(int64_t font, const char16_t *text, const TextStyle &style)
{
    SceneOp entry = begin("DrawText");
    entry.font = font;
    entry.text = text ? text : u"";
    entry.color = style.color;
    entry.destination = style.quad;
    ops.push_back(entry);
    return CNullRender::DrawText(font, text, style);
}

int32_t SceneRecorder::UploadFrame(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture)
{
    if (frame && frame->data[0]) {
        lastUpload.assign(frame->data[0], frame->data[0] + static_cast<size_t>(frame->linesize[0]) * frame->height);
        lastUploadFormat = frame->format;
    }
    return CNullRender::UploadFrame(frame, processor, timing, texture);
}

bool SceneTestMedia::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *, CRenderTarget *)
{
    DrawCall call{item, time, 0, 0, CEngineFlags::drawingToWindow.load()};
    if (m_renderer)
        m_renderer->GetRenderTarget(&call.targetKind, &call.targetHandle);
    draws.push_back(call);
    return true;
}

void SceneTestProgram::DrawItems(CRenderTarget *target, const PointRect *clip, bool drawTextures,
                                 const RenderItemProperties *parentItem)
{
    DrawCall call{target, clip != nullptr, clip ? *clip : PointRect{}, drawTextures, parentItem != nullptr,
                  parentItem ? parentItem->videoProperty.alpha : 0.0f};
    draws.push_back(call);
}

PointRect sceneBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

bool sceneSameQuad(const PointRect &a, const PointRect &b, double tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a.pt[i].x - b.pt[i].x) > tolerance || std::fabs(a.pt[i].y - b.pt[i].y) > tolerance)
            return false;
    return true;
}
