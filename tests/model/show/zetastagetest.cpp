#include "zetastagetest.h"

#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zetamanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"

namespace showtest {

void ZetaStageTest::SetUp()
{
    ShowTest::SetUp();
    for (const QString &id : {ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage}) {
        auto *stage = new ZStageItem(id, "zeta");
        ZStageManager::instance()->addStage(stage);
        zetaStages.append(stage);
    }
    ZSwitchDetector::instance();
    device = ZetaFuncSim::of(ZetaManager::instance()->funcObject());
    ASSERT_NE(device, nullptr);
    // The device outlives the tests: start each one with no windows.
    device->clearWindows(0);
    device->clearWindows(1);
    device->submit(Zeta::SubmitWindows);
    settleDevice();
    base = device->state();
    ZConfiger::instance()->setConfigValue("RT_MousePressInZetaCanvas", false);
}

void ZetaStageTest::TearDown()
{
    container.clear();
    for (ZStageItem *stage : zetaStages) {
        ZStageManager::instance()->removeStage(stage);
        delete stage;
    }
    settleDevice();
    ShowTest::TearDown();
}

} // namespace showtest
