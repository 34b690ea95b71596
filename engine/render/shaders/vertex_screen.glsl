// Screen-space vertices: positions in render-target pixels (top row first), made relative to the
// current viewport. The second coordinate pair carries the vertex's own screen position.
layout(location = 0) in vec4 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Tex;
layout(location = 3) in vec2 a_Pos;

uniform vec4 zv_Viewport;

out vec4 v_Color;
out vec2 v_Tex;
out vec2 v_Pos;

void main()
{
    vec2 ndc = (a_Position.xy - zv_Viewport.xy) / zv_Viewport.zw * 2.0 - 1.0;
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_Color = a_Color;
    v_Tex = a_Tex;
    v_Pos = a_Pos;
}
