#include "crendererwarmup.h"

#include "engine/render/itemdrawparams.h"
#include "ivideorender.h"

#include <initializer_list>
#include <cstdint>

namespace RendererWarmUp {

void run(IVideoRender &render)
{
    constexpr int32_t side = 64;
    int64_t opaque = 0;
    int64_t translucent = 0;
    int64_t canvas = 0;
    const bool made = render.CreateTexture(side, side, 1, 1, &opaque) && render.CreateTexture(side, side, 1, 1, &translucent)
                      && render.CreateTexture(side, side, 1, 1, &canvas);
    const PointRect whole{{{0, 0}, {side, 0}, {0, side}, {side, side}}};
    const RenderViewport viewport{0, 0, side, side};
    if (made && render.SetRenderTarget(RTK_TEXTURE, opaque) && render.SetViewport(viewport))
        render.ClearTarget(0xFF808080u);
    if (made && render.SetRenderTarget(RTK_TEXTURE, translucent) && render.SetViewport(viewport))
        render.ClearTarget(0x80808080u);
    if (made && render.SetRenderTarget(RTK_TEXTURE, canvas) && render.SetViewport(viewport)) {
        render.ClearTarget(0xFF000000u);
        // The looks that pick the plain, the low, the middle and the high technique
        ItemDrawParams looks[4];
        looks[0].fileAlpha = 1;
        looks[1].fileAlpha = 1;
        looks[1].alpha = 0.5f;
        looks[2].fileAlpha = 0;
        looks[3].leftClip = 0.01f;
        for (int32_t mode = 1; mode <= 2; ++mode) {
            render.SetDrawMode(mode);
            for (int32_t blend = 0; blend <= 1; ++blend) {
                render.SetAlphaBlend(blend);
                for (const ItemDrawParams &look : looks) {
                    for (int64_t picture : {opaque, translucent})
                        render.DrawTexture(picture, whole, whole, DrawDescription{"main", "auto", &look, nullptr});
                }
            }
        }
        render.SetAlphaBlend(1);
        render.SetDrawMode(1);
    }
    if (made) {
        render.CopyTexture(canvas, opaque);
        // Waits for the drawing: the compiling is done here
        render.PrepareRead(canvas);
    }
    for (int64_t texture : {opaque, translucent, canvas}) {
        if (texture)
            render.ReleaseTexture(texture);
    }
}

} // namespace RendererWarmUp
