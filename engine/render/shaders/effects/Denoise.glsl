// Picture effect "Denoise": the pixel plus sixteen rings of eight neighbours.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;

vec4 psMain()
{
    vec4 src = texture(g_Tex, v_Tex);
    vec4 sum = src;
    for (int ring = 1; ring <= 16; ++ring) {
        float tap = 0.1 * float(ring);
        vec2 d = vec2(tap / g_Long, tap / g_Wide);
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                if (i != 0 || j != 0)
                    sum += 0.125 * texture(g_Tex, v_Tex + vec2(float(i), float(j)) * d);
            }
        }
    }
    return vec4(sum.rgb / 16.0, src.a);
}
