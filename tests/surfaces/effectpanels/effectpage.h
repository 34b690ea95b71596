#pragma once

// The effect suites' fixture: a program file item of the red picture on the real engine, and the
// program file page that shows its effects (not yet told of the selection).

#include <memory>

#include "rectsengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "model/show/zprogramfileitembase.h"

class EffectPage : public rectstest::RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        placeFileRect(picture, rectstest::box(0, 0, 64, 64));
        file = placedFile();
        page = std::make_unique<ZProgramFileArgPage>();
    }
    void TearDown() override
    {
        page.reset();
        RectsEngine::TearDown();
        file = nullptr;
    }

    ZProgramFileItemBase *file = nullptr;
    std::unique_ptr<ZProgramFileArgPage> page;
};
