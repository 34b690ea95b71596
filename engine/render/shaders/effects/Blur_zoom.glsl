// Picture effect "Blur_zoom": a premultiplied average towards the centre.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float centerx;
uniform float centery;
uniform float sampleSpeed;

vec4 psMain()
{
    vec2 centre = vec2(centerx, centery);
    vec4 c = texture(g_Tex, v_Tex);
    vec3 sum = c.rgb * c.a;
    float alpha = c.a;
    vec2 z = v_Tex - centre;
    for (int i = 0; i < 48; ++i) {
        z -= z * sampleSpeed * 0.007;
        vec4 s = texture(g_Tex, centre + z);
        sum += s.rgb * s.a;
        alpha += s.a;
    }
    vec3 rgb = alpha > 0.0 ? sum / alpha : vec3(0.0);
    return vec4(rgb, alpha / 49.0);
}
