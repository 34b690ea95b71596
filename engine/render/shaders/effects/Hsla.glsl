// Picture effect "Hsla": brightness, saturation, contrast and opacity.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float alpha;
uniform float bright;
uniform float saturation;
uniform float contrast;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    vec3 scaled = c.rgb * (2.0 * bright);
    float grey = 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b;
    vec3 result = mix(vec3(grey), scaled, 2.0 * saturation);
    result = mix(vec3(0.5), result, 2.0 * contrast);
    return vec4(result, c.a * alpha);
}
