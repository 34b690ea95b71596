// Camera-space vertices: position times the view-projection g_WVP (left-handed, depth 0..1,
// rows as in the row-vector convention). Clip y is turned so that the top row lands first.
layout(location = 0) in vec4 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Tex;

uniform mat4 g_WVP;

out vec4 v_Color;
out vec2 v_Tex;
out vec2 v_Pos;

void main()
{
    vec4 p = g_WVP * vec4(a_Position.xyz, 1.0);
    gl_Position = vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w);
    v_Color = a_Color;
    v_Tex = a_Tex;
    v_Pos = a_Position.xy;
}
