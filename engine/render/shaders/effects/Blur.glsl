// Picture effect "Blur": a premultiplied average over a 7 by 7 grid.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float sampleSpeed;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    vec3 sum = c.rgb * c.a;
    float alpha = c.a;
    for (int n = 0; n <= 6; ++n) {
        for (int m = 0; m <= 6; ++m) {
            vec2 o = vec2(float(n - 3) * sampleSpeed / g_Long, float(m - 3) * sampleSpeed / g_Wide);
            vec4 s = texture(g_Tex, v_Tex + o);
            sum += s.rgb * s.a;
            alpha += s.a;
        }
    }
    vec3 rgb = alpha > 0.0 ? sum / alpha : vec3(0.0);
    return vec4(rgb, alpha / 50.0);
}
