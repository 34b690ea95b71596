#include "renderfixture.h"

#include "cglrenderprovider.h"
#include "crenderfactory.h"
#include "cbstr.h"

TEST_F(RenderTest, DrawsATexturedQuadIntoATarget)
{
    const int64_t picture = makeSolid(4, 4, argb(255, 200, 100, 50));
    const int64_t target = makeTarget(4, 4);
    ASSERT_TRUE(drawWhole(picture, target, "main", "TextureColor_2D_Tech"));
    for (uint32_t p : readPixels(target))
        EXPECT_COLOR(p, argb(255, 200, 100, 50));
}
