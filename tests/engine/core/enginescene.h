#pragma once

// The engine of a scene test with the render targets and items the test makes, released before
// the engine ends.

#include "enginehost.h"

#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <vector>

class EngineSceneTest : public EngineHostTest
{
protected:
    void TearDown() override
    {
        for (IUnknown *object : objects)
            object->Release();
        objects.clear();
        EngineHostTest::TearDown();
    }

    // A render target of the kind (2 a canvas, 3 a real texture, else the window's) at that size.
    IZorvaneRenderTarget *newTarget(int kind, int32_t width, int32_t height, HWND window = 0)
    {
        IZorvaneRenderTarget *target = nullptr;
        EXPECT_EQ(com->CreateRenderTarget(&target), S_OK);
        if (kind == 2)
            target->BindCanvas();
        else if (kind == 3)
            target->BindRealTexture();
        else
            target->BindWindow(window);
        target->SetSize(width, height);
        objects.push_back(target);
        return target;
    }

    // A render item showing the part `from` of the source at `to` of the destination.
    IZorvaneRenderItem *newItem(IZorvaneRenderObject *source, const PointRect &from, IZorvaneRenderObject *destination,
                                const PointRect &to)
    {
        IZorvaneRenderItem *item = nullptr;
        EXPECT_EQ(com->CreateRenderItem(&item), S_OK);
        item->SetMedia(source, &from, destination, &to);
        objects.push_back(item);
        return item;
    }

    std::vector<IUnknown *> objects;
};
