// OpenGL renderer: drawing textures and shapes, copies and read-back.
#include "cglrender.h"

#include "engine/core/cenginelog.h"
#include "engine/core/cengineflags.h"
#include "cfragment.h"
#include "cframeuploader.h"
#include "cglfont.h"
#include "cpicturefile.h"
#include "crenderresources.h"
#include "engine/core/cthread.h"
#include "cwaveeffect.h"
#include "effectholder.h"
#include "effectparammap.h"
#include "glmath.h"
#include "itemdrawparams.h"
#include "shadersources.h"
#include "textureentry.h"
#include "x11window.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace glrenderdraw {
void glRenderColor(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

double glRenderLength(const PointD &a, const PointD &b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Native-size fit along one axis: a factor above 1 crops the source about its centre, below 1
// shrinks the destination towards its centre line.
void glRenderFitAxis(PointRect &src, PointRect &dst, double factor, bool horizontal)
{
    if (factor > 1.0) {
        const double c = horizontal ? (src.pt[0].x + src.pt[3].x) / 2.0 : (src.pt[0].y + src.pt[3].y) / 2.0;
        for (PointD &pt : src.pt) {
            double &v = horizontal ? pt.x : pt.y;
            v = c + (v - c) / factor;
        }
    } else if (factor < 1.0) {
        // Corners that move inwards from the near edge, and those on the far edge
        const int edge = horizontal ? 1 : 2;
        const int nearCorners[2] = {0, horizontal ? 2 : 1};
        const int farCorners[2] = {edge, 3};
        const PointD s{(dst.pt[edge].x - dst.pt[0].x) * (1.0 - factor) / 2.0,
                       (dst.pt[edge].y - dst.pt[0].y) * (1.0 - factor) / 2.0};
        for (int i : nearCorners) {
            dst.pt[i].x += s.x;
            dst.pt[i].y += s.y;
        }
        for (int i : farCorners) {
            dst.pt[i].x -= s.x;
            dst.pt[i].y -= s.y;
        }
    }
}

float glRenderRound(double v)
{
    return static_cast<float>(std::floor(v + 0.5));
}

void glRenderWriteToFile(void *context, void *data, int size)
{
    FILE *file = static_cast<FILE *>(context);
    if (std::fwrite(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
        std::clearerr(file);
}
} // namespace glrenderdraw

// Texture drawing

bool CGLRender::DrawTexture(int64_t texture, const PointRect &source, const PointRect &destination,
                            const DrawDescription &description)
{
    if (!description.effectFile || !description.technique || !current())
        return false;
    TextureEntry *e = entry(texture);
    if (!e)
        return false;
    ++CEngineFlags::drawCounter;
    if (!ensurePlane0(e))
        return false;
    const std::string effectName = description.effectFile;
    EffectHolder *holder = effect(effectName);
    if (!holder)
        return false;
    bindEffectTexture(holder, "g_Tex", texture);
    holder->setFloat("g_TexWidth", static_cast<float>(e->width));
    holder->setFloat("g_TexHeight", static_cast<float>(e->height));

    std::string technique = description.technique;
    PointRect src = source;
    PointRect dst = destination;
    bool sourceGiven = !(src.pt[3].x == 0.0 && src.pt[3].y == 0.0);
    const bool isMain = effectName == "main";
    if (isMain && technique == "auto") {
        if (!description.item)
            return false;
        const RenderLook &look = *description.item;
        const int32_t contentWidth = e->contentWidth > 0 ? e->contentWidth : e->width;
        const int32_t contentHeight = e->contentHeight > 0 ? e->contentHeight : e->height;
        // 1. Aspect handling
        const double q = glrenderdraw::glRenderLength(dst.pt[0], dst.pt[1]);
        const double p = glrenderdraw::glRenderLength(dst.pt[0], dst.pt[2]);
        const double k = look.aspect;
        if (look.ratioMode == 1 && k > 0.0 && p > 0.0 && q > 0.0) {
            QuadStyle bar{look.barColor, 0, 3};
            if (q < k * p) {
                const double f = (p - q / k) * 0.5 / p;
                const PointD d{f * (dst.pt[2].x - dst.pt[0].x), f * (dst.pt[2].y - dst.pt[0].y)};
                if (!look.noBars) {
                    const PointRect top{{dst.pt[0], dst.pt[1], {dst.pt[0].x + d.x + 1, dst.pt[0].y + d.y + 1},
                                         {dst.pt[1].x + d.x + 1, dst.pt[1].y + d.y + 1}}};
                    const PointRect bottom{{{dst.pt[2].x - d.x - 1, dst.pt[2].y - d.y - 1},
                                            {dst.pt[3].x - d.x - 1, dst.pt[3].y - d.y - 1}, dst.pt[2], dst.pt[3]}};
                    DrawQuad(top, bar);
                    DrawQuad(bottom, bar);
                }
                for (int i = 0; i < 2; ++i) {
                    dst.pt[i].x += d.x;
                    dst.pt[i].y += d.y;
                    dst.pt[i + 2].x -= d.x;
                    dst.pt[i + 2].y -= d.y;
                }
            } else if (q > k * p) {
                const double f = (q - k * p) * 0.5 / q;
                const PointD d{f * (dst.pt[1].x - dst.pt[0].x), f * (dst.pt[1].y - dst.pt[0].y)};
                if (!look.noBars) {
                    const PointRect left{{dst.pt[0], {dst.pt[0].x + d.x + 1, dst.pt[0].y + d.y + 1}, dst.pt[2],
                                          {dst.pt[2].x + d.x + 1, dst.pt[2].y + d.y + 1}}};
                    const PointRect right{{{dst.pt[1].x - d.x - 1, dst.pt[1].y - d.y - 1}, dst.pt[1],
                                           {dst.pt[3].x - d.x - 1, dst.pt[3].y - d.y - 1}, dst.pt[3]}};
                    DrawQuad(left, bar);
                    DrawQuad(right, bar);
                }
                for (int i = 0; i < 4; i += 2) {
                    dst.pt[i].x += d.x;
                    dst.pt[i].y += d.y;
                    dst.pt[i + 1].x -= d.x;
                    dst.pt[i + 1].y -= d.y;
                }
            }
        } else if (look.ratioMode == 2 && p > 0.0 && q > 0.0) {
            double a = 0.0;
            double dd = 0.0;
            const double sa = glrenderdraw::glRenderLength(src.pt[0], src.pt[1]);
            const double sd = glrenderdraw::glRenderLength(src.pt[0], src.pt[2]);
            if (sourceGiven && sa > 0.0 && sd > 0.0) {
                a = sa / q;
                dd = sd / p;
            } else {
                const double w = e->width;
                const double h = e->height;
                src = PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
                sourceGiven = true;
                a = w / q;
                dd = h / p;
            }
            glrenderdraw::glRenderFitAxis(src, dst, a, true);
            glrenderdraw::glRenderFitAxis(src, dst, dd, false);
        }
        // 2. Clip fractions
        const float left = contentWidth > 0 ? look.leftClip / contentWidth : look.leftClip;
        const float right = contentWidth > 0 ? look.rightClip / contentWidth : look.rightClip;
        const float up = contentHeight > 0 ? look.upClip / contentHeight : look.upClip;
        const float down = contentHeight > 0 ? look.downClip / contentHeight : look.downClip;
        // 3. The HDR-to-SDR look
        float bright = look.bright;
        float contrast = look.contrast;
        float saturation = look.saturation;
        if (look.presetLook) {
            bright = 0.08f;
            contrast = 0.5f;
            saturation = 0.6f;
        }
        // 4. Parameters
        holder->setFloat("g_LeftClip", left);
        holder->setFloat("g_RightClip", right);
        holder->setFloat("g_UpClip", up);
        holder->setFloat("g_DownClip", down);
        holder->setBool("g_bEnableFileAlpha", look.fileAlpha != 0);
        holder->setBool("g_bEnable16_235To0_255", look.rangeExpansion != 0);
        holder->setBool("g_bHorMirror", look.horMirror != 0);
        holder->setBool("g_bVerMirror", look.verMirror != 0);
        holder->setBool("g_bClipStretch", look.clipStretch != 0);
        holder->setFloat("g_Contrast", contrast * 0.5f + 0.5f);
        holder->setFloat("g_Saturation", saturation * 0.5f + 0.5f);
        holder->setFloat("g_Bright", bright * 0.5f + 0.5f);
        holder->setFloat("g_Alpha", look.alpha);
        holder->setFloat("g_Feather", look.feather);
        holder->setFloat("g_CircleCorner", look.circleCorner);
        // Rounded corners need the size of the area they are drawn on
        holder->setFloat("g_Long", static_cast<float>(glrenderdraw::glRenderLength(dst.pt[0], dst.pt[1])));
        holder->setFloat("g_Wide", static_cast<float>(glrenderdraw::glRenderLength(dst.pt[0], dst.pt[2])));
        float color[4];
        holder->setBool("g_bEnableMatte", look.matteOn != 0);
        glrenderdraw::glRenderColor(look.matteColor, color);
        holder->setVector("g_MatteColor", color);
        holder->setFloat("g_MatteRange", look.matteRange);
        holder->setBool("g_bDarkCompensate", look.darkCompensateOn != 0);
        glrenderdraw::glRenderColor(look.darkCompensateColor, color);
        holder->setVector("g_DarkCompColor", color);
        holder->setBool("g_bEnableForeColor", look.foreColorOn != 0);
        if (look.foreColorOn) {
            glrenderdraw::glRenderColor(look.foreColor, color);
            holder->setVector("g_ForeColor", color);
        }
        // 5. Cover and map
        const bool cover = look.coverOn && look.coverTexture && entry(look.coverTexture);
        holder->setBool("g_bEnableCover", cover);
        if (cover) {
            holder->setBool("g_bCoverReverse", look.coverReverse != 0);
            bindEffectTexture(holder, "g_CoverTex", look.coverTexture);
        }
        const bool map = look.mapOn && look.mapTexture && entry(look.mapTexture);
        holder->setBool("g_bEnableMap", map);
        if (map)
            bindEffectTexture(holder, "g_MapTex", look.mapTexture);
        // 6. Four-point mapping
        bool fourPoint = look.fourPoint != 0;
        if (fourPoint) {
            double su[4] = {0, 1, 0, 1};
            double sv[4] = {0, 0, 1, 1};
            if (sourceGiven) {
                const double sw = look.sourceWidth > 0 ? look.sourceWidth : contentWidth;
                const double sh = look.sourceHeight > 0 ? look.sourceHeight : contentHeight;
                for (int i = 0; i < 4; ++i) {
                    su[i] = sw > 0 ? src.pt[i].x / sw : 0.0;
                    sv[i] = sh > 0 ? src.pt[i].y / sh : 0.0;
                }
            }
            // Corners in the order first, second, fourth, third
            const int order[4] = {0, 1, 3, 2};
            double rows[16];
            float vecU[4];
            float vecV[4];
            for (int r = 0; r < 4; ++r) {
                const PointD &cd = dst.pt[order[r]];
                rows[r * 4 + 0] = 1.0;
                rows[r * 4 + 1] = cd.x;
                rows[r * 4 + 2] = cd.y;
                rows[r * 4 + 3] = cd.x * cd.y;
                vecU[r] = static_cast<float>(su[order[r]]);
                vecV[r] = static_cast<float>(sv[order[r]]);
            }
            double inverse[16];
            if (GLMath::invert(rows, inverse)) {
                float matrix[16];
                for (int i = 0; i < 16; ++i)
                    matrix[i] = static_cast<float>(inverse[i]);
                holder->setMatrix("g_matFourSample", matrix);
                holder->setVector("g_vecFourSampleU", vecU);
                holder->setVector("g_vecFourSampleV", vecV);
            } else {
                fourPoint = false;
            }
        }
        holder->setBool("g_bFourSample", fourPoint);
        // 7. The projector warp grid
        if (look.deformationOn && look.deformationGrid)
            return drawWarpGrid(holder, dst, look.deformationGrid);
        // 8. The cheapest technique that covers the look
        const bool noClips = left == 0.0f && right == 0.0f && up == 0.0f && down == 0.0f;
        const bool plain = !look.matteOn && !look.coverOn && !look.mapOn && look.circleCorner == 0.0f &&
                           !look.horMirror && !look.verMirror && !fourPoint && !look.fourPoint && !look.darkCompensateOn;
        const char *base = "EffectHigh";
        if (noClips && plain && look.fileAlpha && !look.rangeExpansion && contrast == 0.0f && bright == 0.0f &&
            saturation == 0.0f && look.alpha == 1.0f && look.feather == 0.0f)
            base = "TextureColor";
        else if (noClips && plain && look.fileAlpha && look.feather == 0.0f)
            base = "EffectLow";
        else if (noClips && plain)
            base = "EffectMiddle";
        technique = std::string(base) + (m_vertexMode == 1 ? "_2D_Tech" : "_3D_Tech");
    } else if (!isMain && description.parameters) {
        for (const auto &item : description.parameters->entries) {
            const EffectParamRecord &r = item.second;
            if (r.type == "FLOAT") {
                holder->setFloat(r.name, std::strtof(r.value.c_str(), nullptr));
            } else if (r.type == "INT") {
                holder->setInt(r.name, static_cast<int32_t>(std::strtol(r.value.c_str(), nullptr, 10)));
            } else if (r.type == "BOOL") {
                holder->setBool(r.name, r.value == "true");
            } else if (r.type == "TEXTURE") {
                bindEffectTexture(holder, r.name, std::strtoll(r.value.c_str(), nullptr, 10));
            } else if (r.type == "FLOAT4") {
                float color[4];
                glrenderdraw::glRenderColor(static_cast<uint32_t>(std::strtoull(r.value.c_str(), nullptr, 10)), color);
                holder->setVector(r.name, color);
            }
        }
    }
    holder->setTechnique(technique);
    m_lastTechnique = holder->currentTechnique() ? holder->currentTechnique()->name : std::string();

    // Texture coordinates and positions, in fan order first, second, fourth, third
    float u[4] = {0, 1, 0, 1};
    float v[4] = {0, 0, 1, 1};
    if (sourceGiven) {
        const double cw = e->contentWidth > 0 ? e->contentWidth : e->width;
        const double ch = e->contentHeight > 0 ? e->contentHeight : e->height;
        for (int i = 0; i < 4; ++i) {
            u[i] = static_cast<float>(src.pt[i].x / cw);
            v[i] = static_cast<float>(src.pt[i].y / ch);
        }
    }
    const int order[4] = {0, 1, 3, 2};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const int c = order[i];
        const float x = glrenderdraw::glRenderRound(dst.pt[c].x);
        const float y = glrenderdraw::glRenderRound(dst.pt[c].y);
        quad[i] = Vertex{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, u[c], v[c], x, y};
    }
    // Blending changes no pixel when it replaces, or when an opaque picture is drawn by a
    // technique that keeps its alpha: it stays off then, so that a software rasteriser draws a
    // plain copy and drops what an opaque layer covers
    const bool keepsAlpha = isMain && e->opaque && e->format == 1 &&
                            (m_lastTechnique == "TextureColor_2D_Tech" || m_lastTechnique == "TextureColor_3D_Tech");
    const bool blend = m_blendAlpha && !keepsAlpha;
    setBlendEnabled(blend);
    const bool ok = drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
    // What is drawn next finds blending on, as after every picture
    if (!blend)
        setBlendEnabled(true);
    return ok;
}

bool CGLRender::drawWarpGrid(EffectHolder *holder, const PointRect &dst, const float *grid)
{
    constexpr int side = 129;
    constexpr int vertexCount = side * side;
    constexpr int cells = side - 1;
    if (!m_gridBuffer) {
        glGenBuffers(1, &m_gridBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_gridBuffer);
        glBufferData(GL_ARRAY_BUFFER, vertexCount * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!m_gridIndices) {
        std::vector<uint16_t> indices;
        indices.reserve(cells * cells * 6);
        for (int n = 0; n < cells; ++n) {
            for (int m = 0; m < cells; ++m) {
                const uint16_t b = static_cast<uint16_t>(side * n + m);
                const uint16_t more[6] = {b, static_cast<uint16_t>(b + 130), static_cast<uint16_t>(b + 129),
                                          b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 130)};
                indices.insert(indices.end(), more, more + 6);
            }
        }
        glGenBuffers(1, &m_gridIndices);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_DYNAMIC_DRAW);
    }
    std::vector<Vertex> vertices(vertexCount);
    for (int n = 0; n < side; ++n) {
        for (int m = 0; m < side; ++m) {
            const float gu = grid[(n * side + m) * 2];
            const float gv = grid[(n * side + m) * 2 + 1];
            const float x = glrenderdraw::glRenderRound(dst.pt[0].x + (dst.pt[1].x - dst.pt[0].x) * gu);
            const float y = glrenderdraw::glRenderRound(dst.pt[0].y + (dst.pt[3].y - dst.pt[1].y) * gv);
            vertices[static_cast<size_t>(n * side + m)] =
                Vertex{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, m / 128.0f, n / 128.0f, x, y};
        }
    }
    holder->setTechnique("TextureColor_Projector_2D_Tech");
    m_lastTechnique = "TextureColor_Projector_2D_Tech";
    std::string error;
    if (!holder->bind(EffectHolder::STAGE_SCREEN, m_activeViewport, m_wvp, m_samplers, &error)) {
        if (!error.empty())
            CEngineLog::logToHost("CGLRender: effect main: %s", error.c_str());
        return false;
    }
    setBlendEnabled(true);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndices);
    glBindBuffer(GL_ARRAY_BUFFER, m_gridBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    setVertexLayout();
    glDrawElements(GL_TRIANGLES, cells * cells * 6, GL_UNSIGNED_SHORT, nullptr);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Simple drawing

bool CGLRender::ClearTarget(uint32_t color)
{
    if (!current())
        return false;
    float c[4];
    glrenderdraw::glRenderColor(color, c);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool CGLRender::FillRects(const RectI *rects, int32_t count, uint32_t color)
{
    if (!current() || !rects)
        return false;
    float c[4];
    glrenderdraw::glRenderColor(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glEnable(GL_SCISSOR_TEST);
    for (int32_t i = 0; i < count; ++i) {
        const RectI &r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

bool CGLRender::drawFilledQuad(const PointD corners[4], uint32_t color)
{
    EffectHolder *holder = effect("main");
    if (!holder)
        return false;
    holder->setTechnique(m_vertexMode == 1 ? "VertexColor_2D_Tech" : "VertexColor_3D_Tech");
    const int order[4] = {0, 1, 3, 2};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const float x = glrenderdraw::glRenderRound(corners[order[i]].x);
        const float y = glrenderdraw::glRenderRound(corners[order[i]].y);
        quad[i] = Vertex{x, y, 0.0f, 1.0f, color, uv[i][0], uv[i][1], x, y};
    }
    setBlendEnabled(false);
    return drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
}

bool CGLRender::drawLines(const PointD *points, int32_t count, int32_t width, uint32_t color, bool patterned)
{
    EffectHolder *holder = effect("main");
    if (!holder || count < 2)
        return holder != nullptr;
    holder->setTechnique("VertexColor_2D_Tech");
    const float half = static_cast<float>(std::max(width, 1)) / 2.0f;
    m_lineVertices.clear();
    auto addQuad = [this, color](float ax, float ay, float bx, float by, float nx, float ny, float h) {
        const float p[4][2] = {{ax + nx * h, ay + ny * h}, {bx + nx * h, by + ny * h}, {bx - nx * h, by - ny * h},
                               {ax - nx * h, ay - ny * h}};
        const int tri[6] = {0, 1, 2, 0, 2, 3};
        for (int i : tri)
            m_lineVertices.push_back(Vertex{p[i][0], p[i][1], 0.0f, 1.0f, color, 0, 0, p[i][0], p[i][1]});
    };
    for (int32_t i = 0; i + 1 < count; ++i) {
        // Through the pixel centres of the rounded points
        const float ax = glrenderdraw::glRenderRound(points[i].x) + 0.5f;
        const float ay = glrenderdraw::glRenderRound(points[i].y) + 0.5f;
        const float bx = glrenderdraw::glRenderRound(points[i + 1].x) + 0.5f;
        const float by = glrenderdraw::glRenderRound(points[i + 1].y) + 0.5f;
        float dx = bx - ax;
        float dy = by - ay;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f) {
            addQuad(ax - 0.5f, ay, ax + 0.5f, ay, 0.0f, 1.0f, half);
            continue;
        }
        dx /= length;
        dy /= length;
        const float nx = -dy;
        const float ny = dx;
        if (!patterned) {
            addQuad(ax - dx * 0.5f, ay - dy * 0.5f, bx + dx * 0.5f, by + dy * 0.5f, nx, ny, half);
            continue;
        }
        // Patterned: one pixel on, one off
        for (float s = -0.5f; s < length + 0.5f; s += 2.0f) {
            const float e = std::min(s + 1.0f, length + 0.5f);
            addQuad(ax + dx * s, ay + dy * s, ax + dx * e, ay + dy * e, nx, ny, half);
        }
    }
    if (m_lineVertices.empty())
        return true;
    const int32_t savedMode = m_vertexMode;
    m_vertexMode = 1;
    const bool ok = drawWithEffect(holder, m_lineVertices.data(), static_cast<int32_t>(m_lineVertices.size()), GL_TRIANGLES);
    m_vertexMode = savedMode;
    return ok;
}

bool CGLRender::DrawQuad(const PointRect &quad, const QuadStyle &style)
{
    if (!current())
        return false;
    if (style.kind == 3 || style.kind == 4)
        return drawFilledQuad(quad.pt, style.color);
    if (style.kind != 1 && style.kind != 2)
        return true;
    PointD c[4] = {quad.pt[0], quad.pt[1], quad.pt[2], quad.pt[3]};
    // An upright rectangle keeps its outline inside: right and bottom edges one pixel in
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const PointD &p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool upright = maxX > minX && maxY > minY;
    int cornerMask = 0;
    for (const PointD &p : c) {
        const bool onX = p.x == minX || p.x == maxX;
        const bool onY = p.y == minY || p.y == maxY;
        if (!onX || !onY) {
            upright = false;
            break;
        }
        cornerMask |= 1 << ((p.x == maxX ? 1 : 0) + (p.y == maxY ? 2 : 0));
    }
    // The first two corners share an edge (normal order or a quarter turn)
    if (upright && cornerMask == 15 && (c[0].y == c[1].y || c[0].x == c[1].x)) {
        for (PointD &p : c) {
            if (p.x == maxX)
                p.x -= 1.0;
            if (p.y == maxY)
                p.y -= 1.0;
        }
    }
    const PointD outline[5] = {c[0], c[1], c[3], c[2], c[0]};
    setBlendEnabled(false);
    return drawLines(outline, 5, style.width, style.color, style.kind == 2);
}

bool CGLRender::DrawPolyline(const PointD *points, int32_t count, const LineStyle &style)
{
    if (!current() || !points || count < 0)
        return false;
    return drawLines(points, count, style.width, style.color, false);
}

bool CGLRender::CreateFont(const char16_t *face, int32_t height, int64_t *font)
{
    if (!font || !face || !current())
        return false;
    FontEntry fontEntry;
    fontEntry.face = face;
    fontEntry.height = height;
    fontEntry.font = std::make_unique<CGLFont>(fontEntry.face, height);
    if (!fontEntry.font->load())
        return false;
    *font = ++m_lastFont;
    m_fonts[*font] = std::move(fontEntry);
    return true;
}

bool CGLRender::ReleaseFont(int64_t font)
{
    if (font == 0)
        return false;
    m_fonts.erase(font);
    return true;
}

bool CGLRender::DrawText(int64_t font, const char16_t *text, const TextStyle &style)
{
    if (!current() || font == 0 || !text)
        return false;
    auto it = m_fonts.find(font);
    if (it == m_fonts.end())
        return false;
    const int32_t left = static_cast<int32_t>(style.quad.pt[0].x);
    const int32_t top = static_cast<int32_t>(style.quad.pt[0].y);
    const int32_t right = static_cast<int32_t>(style.quad.pt[3].x);
    const int32_t bottom = static_cast<int32_t>(style.quad.pt[3].y);
    std::vector<uint8_t> coverage;
    int32_t width = 0;
    int32_t height = 0;
    if (!it->second.font->rasterize(std::u16string(text), &coverage, &width, &height))
        return false;
    if (width > m_textTextureWidth || height > m_textTextureHeight || !m_textTexture) {
        if (m_textTexture)
            glDeleteTextures(1, &m_textTexture);
        m_textTextureWidth = std::max(width, m_textTextureWidth);
        m_textTextureHeight = std::max(height, m_textTextureHeight);
        glGenTextures(1, &m_textTexture);
        glBindTexture(GL_TEXTURE_2D, m_textTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_textTextureWidth, m_textTextureHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, m_textTexture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    EffectHolder *holder = internalEffect();
    if (!holder || !holder->setTechnique("GlyphColor"))
        return false;
    holder->setTexture("g_Tex", m_textTexture);
    float color[4];
    glrenderdraw::glRenderColor(style.color, color);
    holder->setVector("zv_Color", color);
    // Centred on one line; a pixel grid position keeps the glyphs sharp
    const float x0 = static_cast<float>(left + ((right - left) - width) / 2);
    const float y0 = static_cast<float>(top + ((bottom - top) - height) / 2);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(height);
    const float u1 = static_cast<float>(width) / static_cast<float>(m_textTextureWidth);
    const float v1 = static_cast<float>(height) / static_cast<float>(m_textTextureHeight);
    const Vertex quad[4] = {{x0, y0, 0, 1, 0xFFFFFFFFu, 0, 0, x0, y0},
                            {x1, y0, 0, 1, 0xFFFFFFFFu, u1, 0, x1, y0},
                            {x1, y1, 0, 1, 0xFFFFFFFFu, u1, v1, x1, y1},
                            {x0, y1, 0, 1, 0xFFFFFFFFu, 0, v1, x0, y1}};
    const bool savedAlpha = m_blendAlpha;
    SetBlendMode(1);
    setBlendEnabled(true);
    // Clipped to the rectangle
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, std::max(0, right - left), std::max(0, bottom - top));
    const int32_t savedMode = m_vertexMode;
    m_vertexMode = 1;
    const bool ok = drawWithEffect(holder, quad, 4, GL_TRIANGLE_FAN);
    m_vertexMode = savedMode;
    glDisable(GL_SCISSOR_TEST);
    setBlendEnabled(false);
    SetBlendMode(savedAlpha ? 1 : 0);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Copies and read-back

bool CGLRender::CopyTexture(int64_t source, int64_t destination)
{
    if (!current() || source == 0 || destination == 0 || source == destination)
        return false;
    TextureEntry *from = entry(source);
    TextureEntry *to = entry(destination);
    if (!from || !to || !ensurePlane0(from))
        return false;
    if (!to->planes[0] && !ensurePlane0(to)) {
        to->planes[0] = createRgbaTexture(to->width, to->height);
        if (!to->planes[0])
            return false;
        to->planeWidth[0] = to->width;
        to->planeHeight[0] = to->height;
        to->createPending = false;
    }
    const GLuint read = textureFramebuffer(from);
    const GLuint draw = textureFramebuffer(to);
    if (!read || !draw)
        return false;
    limitQueuedSwitches();
    to->opaque = false;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(0, 0, from->planeWidth[0], from->planeHeight[0], 0, 0, to->planeWidth[0], to->planeHeight[0],
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::CopySwapChainToTexture(int64_t chain, int64_t texture)
{
    if (!current() || chain == 0 || texture == 0)
        return false;
    TextureEntry *e = entry(texture);
    auto it = m_displayTargets.find(chain);
    if (!e || it == m_displayTargets.end() || !it->second.hasChain)
        return false;
    DisplayTarget &target = it->second;
    if (!e->planes[0] && !ensurePlane0(e)) {
        e->planes[0] = createRgbaTexture(e->width, e->height);
        if (!e->planes[0])
            return false;
        e->planeWidth[0] = e->width;
        e->planeHeight[0] = e->height;
    }
    const GLuint draw = textureFramebuffer(e);
    if (!draw)
        return false;
    limitQueuedSwitches();
    e->opaque = false;
    resolveDisplayTarget(&target);
    const int32_t tw = e->planeWidth[0];
    const int32_t th = e->planeHeight[0];
    const double chainAspect = static_cast<double>(target.width) / target.height;
    const double textureAspect = static_cast<double>(tw) / th;
    int32_t dw = tw;
    int32_t dh = th;
    if (chainAspect > textureAspect)
        dh = static_cast<int32_t>(tw / chainAspect);
    else
        dw = static_cast<int32_t>(th * chainAspect);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, draw);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::readPlane0(TextureEntry *e, std::vector<uint8_t> *pixels)
{
    const GLuint framebuffer = textureFramebuffer(e);
    if (!framebuffer)
        return false;
    pixels->resize(static_cast<size_t>(e->planeWidth[0]) * static_cast<size_t>(e->planeHeight[0]) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, e->planeWidth[0], e->planeHeight[0], GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFramebuffer);
    return true;
}

bool CGLRender::PrepareRead(int64_t texture)
{
    return PrepareReadFrom(texture, texture);
}

bool CGLRender::PrepareReadFrom(int64_t source, int64_t texture)
{
    if (!current() || source == 0 || texture == 0)
        return false;
    TextureEntry *from = entry(source);
    TextureEntry *to = entry(texture);
    if (!from || !to || !ensurePlane0(from) || !ensurePlane0(to))
        return false;
    if (from->planeWidth[0] != to->planeWidth[0] || from->planeHeight[0] != to->planeHeight[0])
        return false;
    if (!to->readback || to->readback.use_count() > 1)
        to->readback = std::make_shared<std::vector<uint8_t>>();
    if (!readPlane0(from, to->readback.get()))
        return false;
    to->readbackWidth = from->planeWidth[0];
    to->readbackHeight = from->planeHeight[0];
    to->hasReadback = true;
    return true;
}

bool CGLRender::ReadTexture(int64_t texture, const void *rect, uint8_t *buffer, int32_t format, int32_t *size)
{
    (void)rect;
    if (texture == 0 || !buffer || !size)
        return false;
    TextureEntry *e = entry(texture);
    if (!e || !e->hasReadback || !e->readback)
        return false;
    const std::vector<uint8_t> &readback = *e->readback;
    const size_t pixels = readback.size() / 4;
    const size_t bytesPerPixel = (format == 2 || format == 3) ? 3 : 4;
    const size_t needed = pixels * bytesPerPixel;
    // The caller's capacity bounds what is written
    if (*size < 0 || static_cast<size_t>(*size) < needed || needed > 0x7FFFFFFF)
        return false;
    const uint8_t *from = readback.data();
    switch (format) {
    case 1:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 4) {
            buffer[0] = from[2];
            buffer[1] = from[1];
            buffer[2] = from[0];
            buffer[3] = from[3];
        }
        break;
    case 2:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 3) {
            buffer[0] = from[0];
            buffer[1] = from[1];
            buffer[2] = from[2];
        }
        break;
    case 3:
        for (size_t i = 0; i < pixels; ++i, from += 4, buffer += 3) {
            buffer[0] = from[2];
            buffer[1] = from[1];
            buffer[2] = from[0];
        }
        break;
    default:
        std::memcpy(buffer, from, needed);
        break;
    }
    *size = static_cast<int32_t>(needed);
    return true;
}

const uint8_t *CGLRender::ReadbackPixels(int64_t texture, int32_t *width, int32_t *height)
{
    if (texture == 0 || !width || !height)
        return nullptr;
    TextureEntry *e = entry(texture);
    if (!e || !e->hasReadback || !e->readback || e->readback->empty())
        return nullptr;
    *width = e->readbackWidth;
    *height = e->readbackHeight;
    return e->readback->data();
}

bool CGLRender::ShareReadback(int64_t source, int64_t texture)
{
    TextureEntry *from = entry(source);
    TextureEntry *to = source == texture ? nullptr : entry(texture);
    if (!from || !to || !from->hasReadback || !from->readback)
        return false;
    to->readback = from->readback;
    to->readbackWidth = from->readbackWidth;
    to->readbackHeight = from->readbackHeight;
    to->hasReadback = true;
    return true;
}

bool CGLRender::SaveTextureToFile(int64_t texture, int32_t fileKind, const PointRect *rect, const char *path)
{
    if (!current() || texture == 0 || !path)
        return false;
    TextureEntry *e = entry(texture);
    if (!e || !ensurePlane0(e))
        return false;
    std::vector<uint8_t> pixels;
    if (!readPlane0(e, &pixels))
        return false;
    if (fileKind != 0 && fileKind != 1)
        return true;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = e->planeWidth[0];
    int32_t y1 = e->planeHeight[0];
    if (rect) {
        x0 = std::max(0, static_cast<int32_t>(rect->pt[0].x));
        y0 = std::max(0, static_cast<int32_t>(rect->pt[0].y));
        x1 = std::min(x1, static_cast<int32_t>(rect->pt[3].x));
        y1 = std::min(y1, static_cast<int32_t>(rect->pt[3].y));
    }
    if (x1 <= x0 || y1 <= y0)
        return false;
    const int32_t w = x1 - x0;
    const int32_t h = y1 - y0;
    const int components = fileKind == 0 ? 4 : 3;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * components);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *from = pixels.data() + (static_cast<size_t>(y0 + y) * e->planeWidth[0] + x0) * 4;
        uint8_t *to = rgb.data() + static_cast<size_t>(y) * w * components;
        for (int32_t x = 0; x < w; ++x, from += 4, to += components) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (components == 4)
                to[3] = from[3];
        }
    }
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    const int written = fileKind == 0 ? stbi_write_bmp_to_func(glrenderdraw::glRenderWriteToFile, file, w, h, components, rgb.data())
                                      : stbi_write_jpg_to_func(glrenderdraw::glRenderWriteToFile, file, w, h, components, rgb.data(), 90);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    return written != 0 && flushed;
}
