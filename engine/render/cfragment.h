#pragma once

#include "engine/core/cunknownimpl.h"
#include "icodeeffect.h"


class CGLRender;

// Output effect "Fragment": the picture as several rotated, scaled copies arranged on a circle,
// seen through a camera that an undistorted copy would exactly fill.
class CFragment : public CUnknownImpl<ICodeEffect>
{
public:
    explicit CFragment(CGLRender *render);

    bool init() override;
    // "fragments", "distance", "rotation", "frag_rotation_x|y|z" (integers), "frag_scale",
    // "frag_color" (numbers); other names are ignored.
    bool setParam(int32_t type, const char *name, const char *value) override;
    bool render(void *texture) override;

    int32_t fragmentCount() const { return m_fragments; }
    int32_t distance() const { return m_distance; }
    float scale() const { return m_scale; }
    // Diffuse colour of the vertices: (int)colour x 0xFF000000
    uint32_t diffuse() const;

private:
    ~CFragment() override;

    CGLRender *m_render;
    bool m_ready = false;
    float m_width = 0.0f;
    float m_height = 0.0f;
    int32_t m_fragments = 10;
    int32_t m_distance = 0;
    int32_t m_rotation = 0;
    int32_t m_rotationX = 90;
    int32_t m_rotationY = 0;
    int32_t m_rotationZ = 0;
    float m_scale = 0.5f;
    float m_color = 0.5f;
};
