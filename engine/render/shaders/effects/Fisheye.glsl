// Picture effect "Fisheye": a lens bulge inside the radius.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float centerx;
uniform float centery;
uniform float amount;
uniform float radius;

vec4 psMain()
{
    vec2 centre = vec2(centerx, centery);
    vec2 p = v_Tex - centre;
    float d = length(p);
    if (d < radius && d > 0.0) {
        float a = atan(p.y, p.x);
        float r = pow(d / radius, amount) * radius;
        return texture(g_Tex, centre + r * vec2(cos(a), sin(a)));
    }
    return texture(g_Tex, v_Tex);
}
