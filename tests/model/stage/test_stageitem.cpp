#include <gtest/gtest.h>

#include <QCoreApplication>

#include "stageprobe.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"

using stagetest::Probe;

namespace {

constexpr const char *StageId = "{7B0C1D2E-0000-4000-8000-0000000000A1}";

QStringList namesOf(const QList<ZCanvasItem *> &canvases)
{
    QStringList names;
    for (ZCanvasItem *canvas : canvases)
        names << canvas->name();
    return names;
}

} // namespace

TEST(StageItem, ConstructionMakesTheBackgroundCanvas)
{
    Probe probe{2104, 2113};
    ZStageItem stage(StageId, "RealStage");
    ZCanvasItem *background = stage.backgroundCanvas();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->name(), "RealStage#BackgroundCanvas");
    EXPECT_EQ(background->size(), QSize(49920, 27904));
    EXPECT_EQ(background->stage(), &stage);
    EXPECT_FALSE(background->guid().isEmpty());
    EXPECT_NE(background->guid(), stage.guid());
    EXPECT_EQ(stage.currentCanvas(), background);
    EXPECT_EQ(stage.canvasList(true), (QList<ZCanvasItem *>{background}));
    EXPECT_TRUE(stage.canvasList().isEmpty());
    EXPECT_EQ(stage.playState(), 1);
    EXPECT_EQ(probe.ids(), (QList<int>{2104, 2113}));
    EXPECT_EQ(probe.payloadOf<ZCanvasItem *>(2104), background);
    EXPECT_EQ(probe.messages.first().sender, &stage);
}

TEST(StageItem, AddCanvasInsertsOrAppendsAndMakesCurrent)
{
    ZStageItem stage(StageId, "s");
    const struct
    {
        const char *name;
        int index;
        QStringList expected;
    } steps[] = {
        {"a", -1, {"a"}},
        {"b", 0, {"a", "b"}},
        {"c", 1, {"c", "a", "b"}},
        {"d", 3, {"c", "a", "d", "b"}},
        {"e", 99, {"c", "a", "d", "b", "e"}},
    };
    for (const auto &step : steps) {
        Probe probe{2104, 2113};
        ZCanvasItem *canvas = stage.addCanvas(QStringLiteral("{7B0C1D2E-0000-4000-8000-0000000000B%1}").arg(step.name),
                                              step.name, step.index);
        EXPECT_EQ(namesOf(stage.canvasList()), step.expected) << step.name;
        EXPECT_EQ(canvas->size(), QSize(49920, 27904));
        EXPECT_EQ(stage.currentCanvas(), canvas);
        EXPECT_EQ(probe.ids(), (QList<int>{2104, 2113}));
    }
    EXPECT_EQ(stage.canvasList(true).first(), stage.backgroundCanvas());
}

TEST(StageItem, ProgramCanvasesAreAppendedAndMadeCurrent)
{
    ZStageItem stage(StageId, "s");
    stage.setCanvasSize(QSize(640, 360));
    for (const char *name : {"a", "b"}) {
        Probe probe{2104, 2113};
        ZCanvasItem *canvas = stage.createCanvas(QStringLiteral("{7B0C1D2E-0000-4000-8000-0000000000E%1}").arg(name), name);
        EXPECT_EQ(canvas->size(), QSize(640, 360));
        EXPECT_EQ(stage.canvasList().last(), canvas);
        EXPECT_EQ(stage.currentCanvas(), canvas) << name;
        EXPECT_EQ(probe.ids(), (QList<int>{2104, 2113}));
    }
    EXPECT_EQ(namesOf(stage.canvasList()), (QStringList{"a", "b"}));
}

TEST(StageItem, AProgramOpenedOnTheCurrentStageIsTheCurrentProgram)
{
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *previous = stages->currentStage();
    ZStageItem stage(StageId, "s");
    stages->setCurrentStage(&stage);
    EXPECT_EQ(ZProgramManager::instance()->currentProgram(), nullptr);
    const QString guids[] = {"{7B0C1D2E-0000-4000-8000-0000000000F1}", "{7B0C1D2E-0000-4000-8000-0000000000F2}"};
    std::vector<std::unique_ptr<ZProgramItem>> programs;
    for (const QString &guid : guids) {
        programs.emplace_back(new ZProgramItem(guid, guid));
        programs.back()->bind(ZProgramItem::makeProgramPack(guid, guid, {}));
        programs.back()->open(&stage, false);
        // The program opened last is the stage's main program, as for an operator's drop
        EXPECT_EQ(stage.mainProgram(), programs.back().get());
        EXPECT_EQ(ZProgramManager::instance()->currentProgram(), programs.back().get());
    }
    ZProgramManager::instance()->setCurrentProgram(programs.front().get());
    EXPECT_EQ(ZProgramManager::instance()->currentProgram(), programs.front().get());
    for (auto &program : programs)
        program->close();
    stages->setCurrentStage(previous);
}

TEST(StageItem, RemovingTheCurrentCanvasLeavesNoneAndSends2105Only)
{
    ZStageItem stage(StageId, "s");
    ZCanvasItem *a = stage.addCanvas("{7B0C1D2E-0000-4000-8000-0000000000C1}", "a");
    ZCanvasItem *b = stage.addCanvas("{7B0C1D2E-0000-4000-8000-0000000000C2}", "b");
    Probe probe{2105, 2113};
    stage.removeCanvas(b);
    EXPECT_EQ(stage.currentCanvas(), nullptr);
    EXPECT_EQ(probe.ids(), (QList<int>{2105}));
    EXPECT_EQ(stage.canvasList(), (QList<ZCanvasItem *>{a}));

    ZStageItem other("{7B0C1D2E-0000-4000-8000-0000000000C3}", "other");
    probe.messages.clear();
    stage.removeCanvas(other.backgroundCanvas());
    stage.removeCanvas(stage.backgroundCanvas());
    EXPECT_TRUE(probe.messages.isEmpty());
    EXPECT_EQ(stage.canvasList(true).size(), 2);
}

TEST(StageItem, SetCurrentCanvasIgnoresForeignCanvases)
{
    ZStageItem stage(StageId, "s");
    ZStageItem other("{7B0C1D2E-0000-4000-8000-0000000000D1}", "other");
    Probe probe{2113};
    stage.setCurrentCanvas(other.backgroundCanvas());
    EXPECT_EQ(stage.currentCanvas(), stage.backgroundCanvas());
    stage.setCurrentCanvas(nullptr);
    EXPECT_EQ(stage.currentCanvas(), nullptr);
    EXPECT_EQ(probe.count(2113), 1);
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2113), &stage);
}

TEST(StageItem, PlayStateIsPostedFromTheStage)
{
    ZStageItem stage(StageId, "s");
    Probe probe{2114};
    stage.setPlayState(0);
    EXPECT_EQ(stage.playState(), 0);
    EXPECT_TRUE(probe.messages.isEmpty()) << "queued";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(probe.count(2114), 1);
    EXPECT_EQ(probe.payloadOf<int>(2114), 0);
    EXPECT_EQ(probe.messages.first().sender, &stage);
}

TEST(StageItem, PlayCommandsOfUnknownProgramsChangeNothing)
{
    ZStageItem stage(StageId, "s");
    zmsg::post<ZMsg::PlayCommand>(nullptr, std::make_pair(0, QStringLiteral("{00000000-0000-0000-0000-00000000FFFF}")),
                                  false);
    EXPECT_EQ(stage.playState(), 1);
}
