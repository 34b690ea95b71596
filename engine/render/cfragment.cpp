#include "cfragment.h"

#include "cglrender.h"
#include "glapi.h"
#include "glmath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const float fragmentPi = 3.14159265358979f;

float fragmentRadians(int32_t degrees)
{
    return static_cast<float>(degrees) * 2.0f * fragmentPi / 360.0f;
}
} // namespace

CFragment::CFragment(CGLRender *render) : CUnknownImpl(u"CodeEffectFragment"), m_render(render) {}

CFragment::~CFragment() = default;

bool CFragment::init()
{
    m_ready = m_render != nullptr;
    return m_ready;
}

uint32_t CFragment::diffuse() const
{
    return static_cast<uint32_t>(static_cast<int32_t>(m_color)) * 0xFF000000u;
}

bool CFragment::setParam(int32_t type, const char *name, const char *value)
{
    (void)type;
    if (!name || !value)
        return true;
    const std::string key = name;
    if (key == "fragments")
        m_fragments = std::atoi(value);
    else if (key == "distance")
        m_distance = std::atoi(value);
    else if (key == "rotation")
        m_rotation = std::atoi(value);
    else if (key == "frag_rotation_x")
        m_rotationX = std::atoi(value);
    else if (key == "frag_rotation_y")
        m_rotationY = std::atoi(value);
    else if (key == "frag_rotation_z")
        m_rotationZ = std::atoi(value);
    else if (key == "frag_scale")
        m_scale = static_cast<float>(std::atof(value));
    else if (key == "frag_color")
        m_color = static_cast<float>(std::atof(value));
    return true;
}

bool CFragment::render(void *texture)
{
    if (!texture)
        return false;
    const GLuint plane = static_cast<const GLuint *>(texture)[0];
    if (!plane || !m_render || !m_render->hasDevice())
        return false;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLint w = 0;
    GLint h = 0;
    glBindTexture(GL_TEXTURE_2D, plane);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0)
        return true;
    m_width = static_cast<float>(w);
    m_height = static_cast<float>(h);
    // The distance follows the picture's width
    m_distance = static_cast<int32_t>(m_width * 0.25f);
    if (m_fragments <= 0)
        return true;
    const float hw = m_width / 2.0f;
    const float hh = m_height / 2.0f;
    const float quad[4 * 5] = {-hw, hh, 0.0f, 0.0f, 0.0f, hw, hh, 0.0f, 1.0f, 0.0f,
                               hw, -hh, 0.0f, 1.0f, 1.0f, -hw, -hh, 0.0f, 0.0f, 1.0f};
    const float eye[3] = {0.0f, 0.0f, -hh};
    const float at[3] = {0.0f, 0.0f, 0.0f};
    const float up[3] = {0.0f, 1.0f, 0.0f};
    const GLMath::Matrix view = GLMath::lookAtLH(eye, at, up);
    const GLMath::Matrix projection =
        GLMath::perspectiveFovLH(fragmentPi / 2.0f, m_width / m_height, 1.0f, std::max(m_width, m_height));
    const GLMath::Matrix viewProjection = GLMath::multiply(view, projection);
    const GLMath::Matrix rotation = GLMath::multiply(
        GLMath::multiply(GLMath::multiply(GLMath::scaling(m_scale), GLMath::rotationX(fragmentRadians(m_rotationX))),
                         GLMath::rotationY(fragmentRadians(m_rotationY))),
        GLMath::rotationZ(fragmentRadians(m_rotationZ)));
    const int32_t step = 360 / m_fragments;
    const float d = static_cast<float>(m_distance);
    const float tilt = 80.0f * fragmentPi / 180.0f;
    for (int32_t i = 0; i < m_fragments; ++i) {
        int32_t degrees = (m_rotation + 45 + i * step) % 360;
        const float a = fragmentRadians(degrees);
        const GLMath::Matrix move = GLMath::translation(std::sin(a) * d, std::cos(a) * std::sin(tilt) * d,
                                                        std::cos(a) * std::cos(tilt) * d);
        const GLMath::Matrix world = GLMath::multiply(rotation, move);
        const GLMath::Matrix wvp = GLMath::multiply(world, viewProjection);
        m_render->drawTexturedMesh(quad, 4, GL_TRIANGLE_FAN, wvp.m, plane);
    }
    return true;
}
