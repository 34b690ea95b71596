// Picture effect "Sharpen": twice the pixel less an eighth of each neighbour.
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
    vec2 d = vec2(1.6 / g_Long, 1.6 / g_Wide);
    vec4 sum = 2.0 * src;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            if (i != 0 || j != 0)
                sum -= 0.125 * texture(g_Tex, v_Tex + vec2(float(i), float(j)) * d);
        }
    }
    return vec4(sum.rgb, src.a);
}
