#pragma once

#include "engine/core/cunknownimpl.h"
#include "icodeeffect.h"

#include <vector>

class CGLRender;

// Output effect "WaveEffect": the picture on a 120 x 90 grid in which one column of cells in
// every ten is left out; the gap steps sideways every ten frames (a counter shared by every
// wave effect of the process).
class CWaveEffect : public CUnknownImpl<ICodeEffect>
{
public:
    explicit CWaveEffect(CGLRender *render);

    bool init() override;
    // Ignores every parameter.
    bool setParam(int32_t type, const char *name, const char *value) override;
    bool render(void *texture) override;

    // The shared gap position (0, 2, 4, 6, 8) and frame counter.
    static int32_t gapPosition();
    static int32_t frameCounter();
    static void resetShared();

private:
    ~CWaveEffect() override;

    CGLRender *m_render;
    // x, y, z, u, v per vertex; 120 x 90 cells of two triangles
    std::vector<float> m_base;
    std::vector<float> m_work;
};
