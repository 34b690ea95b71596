#pragma once

class IVideoRender;

namespace RendererWarmUp {
// Draws the composition's common pictures once into small textures of their own: an opaque
// and a translucent picture by each technique a plain look picks, two- and three-dimensionally,
// and a copy of a texture, then waits for the device. A software rasteriser compiles the
// programs of each drawing state at its first draw (tens of ms on a busy machine): they are
// compiled at the start, not in a program's first cut. Render thread, after the renderer's
// Initialize; the renderer's target, mode and blending are left as a frame sets them anew.
void run(IVideoRender &render);
} // namespace RendererWarmUp
