#include "cwaveeffect.h"

#include "cglrender.h"
#include "glapi.h"
#include "glmath.h"

#include <mutex>

namespace {
std::mutex waveEffectLock;
int32_t waveEffectGap = 0;
int32_t waveEffectCounter = 0;

constexpr int waveEffectColumns = 120;
constexpr int waveEffectRows = 90;
constexpr int waveEffectVertices = waveEffectColumns * waveEffectRows * 6;
constexpr float waveEffectCell = 6.6666665f;
} // namespace

CWaveEffect::CWaveEffect(CGLRender *render) : CUnknownImpl(u"CodeEffectWave"), m_render(render) {}

CWaveEffect::~CWaveEffect() = default;

int32_t CWaveEffect::gapPosition()
{
    std::lock_guard<std::mutex> guard(waveEffectLock);
    return waveEffectGap;
}

int32_t CWaveEffect::frameCounter()
{
    std::lock_guard<std::mutex> guard(waveEffectLock);
    return waveEffectCounter;
}

void CWaveEffect::resetShared()
{
    std::lock_guard<std::mutex> guard(waveEffectLock);
    waveEffectGap = 0;
    waveEffectCounter = 0;
}

bool CWaveEffect::init()
{
    if (!m_render)
        return false;
    m_base.resize(static_cast<size_t>(waveEffectVertices) * 5);
    float *v = m_base.data();
    for (int i = 0; i < waveEffectRows; ++i) {
        for (int c = 0; c < waveEffectColumns; ++c) {
            const float x0 = c * waveEffectCell - 400.0f;
            const float x1 = (c + 1) * waveEffectCell - 400.0f;
            const float y0 = i * waveEffectCell - 300.0f;
            const float y1 = (i + 1) * waveEffectCell - 300.0f;
            const float u0 = static_cast<float>(c) / waveEffectColumns;
            const float u1 = static_cast<float>(c + 1) / waveEffectColumns;
            const float v0 = 1.0f - static_cast<float>(i) / waveEffectRows;
            const float v1 = 1.0f - static_cast<float>(i + 1) / waveEffectRows;
            // (lower-left, upper-left, upper-right), (lower-left, upper-right, lower-right)
            const float corners[6][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1},
                                         {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
            for (const auto &corner : corners) {
                *v++ = corner[0];
                *v++ = corner[1];
                *v++ = 0.0f;
                *v++ = corner[2];
                *v++ = corner[3];
            }
        }
    }
    m_work = m_base;
    return true;
}

bool CWaveEffect::setParam(int32_t type, const char *name, const char *value)
{
    (void)type;
    (void)name;
    (void)value;
    return true;
}

bool CWaveEffect::render(void *texture)
{
    if (!texture)
        return false;
    const GLuint plane = static_cast<const GLuint *>(texture)[0];
    if (!m_render || !m_render->hasDevice())
        return true;
    if (m_base.empty() && !init())
        return true;
    int32_t gap = 0;
    {
        std::lock_guard<std::mutex> guard(waveEffectLock);
        ++waveEffectCounter;
        if (waveEffectCounter % 10 == 1)
            waveEffectGap = waveEffectGap >= 8 ? 0 : waveEffectGap + 2;
        gap = waveEffectGap;
    }
    m_work = m_base;
    const int triangles = waveEffectVertices / 3;
    for (int t = 0; t < triangles; ++t) {
        if (t % 20 != gap && t % 20 != gap + 1)
            continue;
        for (int k = 0; k < 3; ++k) {
            float *vertex = m_work.data() + (static_cast<size_t>(t) * 3 + k) * 5;
            vertex[0] = 0.0f;
            vertex[1] = 0.0f;
        }
    }
    const float eye[3] = {0.0f, 0.0f, 400.0f};
    const float at[3] = {0.0f, 0.0f, 0.0f};
    const float up[3] = {0.0f, 1.0f, 0.0f};
    const GLMath::Matrix wvp = GLMath::multiply(GLMath::lookAtLH(eye, at, up),
                                                GLMath::perspectiveFovLH(3.14159265f / 2.0f, 1.3333334f, 0.1f, 1000.0f));
    m_render->drawTexturedMesh(m_work.data(), waveEffectVertices, GL_TRIANGLES, wvp.m, plane);
    return true;
}
