#pragma once

#include <QStringList>

#include "showcommandfixture.h"
#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"
#include "zvtestenv.h"

namespace commandtest {

// Opens the pre-plan's stored program on a stage as the restore opens it.
inline ZProgramItem *openPreplanOn(ZPrePlanMediaItem *preplan, ZStageItem *stage)
{
    ZDataPack state;
    state.setName("Program");
    state.setValue("from", preplan->guid());
    state.setValue("stage", stage->guid());
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    return ZProgramManager::instance()->restoreProgram(state, false, positions, pages, restored);
}

// Stages, programs and pre-plans on the recording engine, with pre-plans opened as the restore
// opens them.
class PreplanStageTest : public showtest::ShowTest
{
protected:
    static ZProgramItem *openOn(ZPrePlanMediaItem *preplan, ZStageItem *stage) { return openPreplanOn(preplan, stage); }
};

// The show commands' fixture for switches: the output not black, and no switch left open for the
// next test (a running cut may end first).
class SwitchCommandTest : public ShowCommandTest
{
protected:
    void SetUp() override
    {
        ShowCommandTest::SetUp();
        ZSwitchDetector::instance();
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    }
    void TearDown() override
    {
        zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 5000);
        zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
        ShowCommandTest::TearDown();
    }
};

} // namespace commandtest
