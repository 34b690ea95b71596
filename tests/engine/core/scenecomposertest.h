#pragma once

// The composition over lists of the test's own, drawing into a recording renderer; the items,
// targets and programs the test put into the lists are released at the end.

#include "scenerecorder.h"

#include "engine/core/crenderitem.h"
#include "engine/core/crendertarget.h"
#include "engine/core/cscenecomposer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SceneComposerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneLists lists;
        lists.directItems = &direct;
        lists.canvasToWinItems = &canvasToWin;
        lists.frameToCanvasItems = &frameToCanvas;
        lists.frameToWinItems = &frameToWin;
        lists.progToCanvasItems = &progToCanvas;
        lists.targets = &targets;
        lists.programs = &programs;
        composer = std::make_unique<CSceneComposer>(lists);
        composer->setRenderer(render);
    }

    void TearDown() override
    {
        composer.reset();
        for (auto *list : {&direct, &canvasToWin, &frameToCanvas, &frameToWin, &progToCanvas})
            for (CRenderItem *item : *list)
                item->Release();
        for (CRenderTarget *target : targets)
            target->Release();
        for (CProgramRender *program : programs)
            program->Release();
    }

    std::shared_ptr<SceneRecorder> render = std::make_shared<SceneRecorder>();
    // Outlives the items, which are released in TearDown
    SceneTestMedia media{render.get()};
    std::unique_ptr<CSceneComposer> composer;
    std::vector<CRenderItem *> direct, canvasToWin, frameToCanvas, frameToWin, progToCanvas;
    std::vector<CRenderTarget *> targets;
    std::vector<CProgramRender *> programs;
};
