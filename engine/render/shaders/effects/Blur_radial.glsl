// Picture effect "Blur_radial": a premultiplied average along a turn about the centre.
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
    vec2 d = v_Tex - centre;
    for (int k = 1; k <= 42; ++k) {
        float a = radians(float(k) * sampleSpeed * 0.5);
        float s = sin(a);
        float co = cos(a);
        vec2 p = vec2(d.x * co - d.y * (g_Wide / g_Long) * s, d.x * (g_Long / g_Wide) * s + d.y * co);
        vec4 t = texture(g_Tex, centre + p);
        sum += t.rgb * t.a;
        alpha += t.a;
    }
    vec3 rgb = alpha > 0.0 ? sum / alpha : vec3(0.0);
    return vec4(rgb, alpha / 43.0);
}
