// Picture effect "Adjust_rgb2": a colour wash from a centre colour and four corner colours.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float p0_r;
uniform float p0_g;
uniform float p0_b;
uniform float p1_r;
uniform float p1_g;
uniform float p1_b;
uniform float p2_r;
uniform float p2_g;
uniform float p2_b;
uniform float p3_r;
uniform float p3_g;
uniform float p3_b;
uniform float p4_r;
uniform float p4_g;
uniform float p4_b;
uniform int rgbType;

const float ADJUST2_PI = 3.1415926;

vec4 psMain()
{
    vec4 src = texture(g_Tex, v_Tex);
    vec3 p0 = vec3(p0_r, p0_g, p0_b);
    vec3 p1 = vec3(p1_r, p1_g, p1_b);
    vec3 p2 = vec3(p2_r, p2_g, p2_b);
    vec3 p3 = vec3(p3_r, p3_g, p3_b);
    vec3 p4 = vec3(p4_r, p4_g, p4_b);
    vec2 d = v_Tex * vec2(g_Long, g_Wide) - vec2(g_Long, g_Wide) * 0.5;
    float dist = length(d);
    float phi = atan(d.y, d.x);
    float beta = atan(g_Wide * 0.5, g_Long * 0.5);
    float halfDiagonal = length(vec2(g_Long, g_Wide) * 0.5);
    // Sector from angle a0 (colour c1) to a1 (colour c2)
    vec3 c1;
    vec3 c2;
    float a1;
    float width;
    if (phi > -beta && phi <= beta) {
        c1 = p2; c2 = p4; a1 = beta; width = 2.0 * beta;
    } else if (phi > beta && phi <= ADJUST2_PI - beta) {
        c1 = p4; c2 = p3; a1 = ADJUST2_PI - beta; width = ADJUST2_PI - 2.0 * beta;
    } else if (phi > -ADJUST2_PI + beta && phi <= -beta) {
        c1 = p1; c2 = p2; a1 = -beta; width = ADJUST2_PI - 2.0 * beta;
    } else {
        c1 = p3; c2 = p1; a1 = ADJUST2_PI + beta; width = 2.0 * beta;
        if (phi < 0.0)
            phi += 2.0 * ADJUST2_PI;
    }
    float w = width > 0.0 ? clamp((a1 - phi) / width, 0.0, 1.0) : 0.5;
    float k = halfDiagonal > 0.0 ? dist / halfDiagonal : 0.0;
    vec3 wash = w * (k * c1 + (1.0 - k) * p0) + (1.0 - w) * (k * c2 + (1.0 - k) * p0);
    return vec4(src.rgb + wash, src.a);
}
