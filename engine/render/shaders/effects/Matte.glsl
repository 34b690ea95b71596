// Picture effect "Matte": a colour key on the chroma of the forward YUV transform.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float r;
uniform float g;
uniform float b;
uniform float range;

vec3 matteYuv(vec3 c)
{
    return vec3(0.299 * c.r + 0.587 * c.g + 0.114 * c.b,
                -0.147 * c.r - 0.289 * c.g + 0.436 * c.b,
                0.615 * c.r - 0.515 * c.g - 0.100 * c.b);
}

vec4 psMain()
{
    vec4 src = texture(g_Tex, v_Tex);
    vec3 p = matteYuv(src.rgb);
    vec3 k = matteYuv(vec3(r, g, b));
    if (abs(p.x - k.x) > 0.5)
        return src;
    float d = distance(p.yz, k.yz);
    float z = 0.08 * range;
    // The default matrix on (Y, 0, 0) gives grey Y
    vec3 grey = vec3(p.x);
    if (d <= z)
        return vec4(grey, 0.0);
    if (d - z < 0.03)
        return vec4(grey, src.a * (d - z) / 0.03);
    return src;
}
