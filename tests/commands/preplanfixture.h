#pragma once

#include <QStringList>

#include "showfixture.h"
#include "zdatapack.h"
#include "zpreplanmediaitem.h"
#include "zprogrammanager.h"
#include "zstageitem.h"

namespace commandtest {

// Stages, programs and pre-plans on the recording engine, with pre-plans opened as the restore
// opens them.
class PreplanStageTest : public showtest::ShowTest
{
protected:
    // Opens the pre-plan's stored program on a stage.
    static ZProgramItem *openOn(ZPrePlanMediaItem *preplan, ZStageItem *stage)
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
};

} // namespace commandtest
