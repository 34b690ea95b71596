#pragma once

// The renderer's GLSL sources, embedded at build time from engine/render/shaders.
namespace ShaderSources {
// Text of "main", "internal", "vertex_screen", "vertex_camera" or "effects/<Name>"; null when
// there is no such source.
const char *find(const char *name);
} // namespace ShaderSources
