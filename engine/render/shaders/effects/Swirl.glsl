// Picture effect "Swirl": the picture turned about a centre, more towards the middle.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float cx;
uniform float cy;
uniform float r;
uniform float angle;

vec4 psMain()
{
    float ratio = g_Wide / g_Long;
    vec2 centre = vec2(cx, cy * ratio);
    vec2 p = vec2(v_Tex.x, v_Tex.y * ratio) - centre;
    float d = length(p);
    if (d < r) {
        float turn = (r - d) / r * radians(angle);
        float s = sin(turn);
        float c = cos(turn);
        vec2 q = centre + vec2(p.x * c - p.y * s, p.x * s + p.y * c);
        return texture(g_Tex, vec2(q.x, q.y / ratio));
    }
    return texture(g_Tex, v_Tex);
}
