#include <gtest/gtest.h>

#include <functional>

#include "cmdaddeffectex.h"
#include "cmdaddsoframes.h"
#include "cmdbatchreplacenewcore.h"
#include "cmdclearprogram.h"
#include "cmdclearstage.h"
#include "cmdenableeffect.h"
#include "cmdglobalplaypause.h"
#include "cmdlineediteffect.h"
#include "cmdmediaaddfile.h"
#include "cmdmediaaddgroup.h"
#include "cmdmediarename.h"
#include "cmdmediasetalwaysopen.h"
#include "cmdmodifyeffectex.h"
#include "cmdopenpreplan.h"
#include "cmdoptimizeoneimage.h"
#include "cmdpreeditoutputbegin.h"
#include "cmdpreeditoutputend.h"
#include "cmdpreplanaddpreplangroup.h"
#include "cmdprogramfileclone.h"
#include "cmdprogramfileplaypause.h"
#include "cmdprogramfileremove.h"
#include "cmdprogramfileseek.h"
#include "cmdprogramgroupseek.h"
#include "cmdprogramseek.h"
#include "cmdremoveeffect.h"
#include "cmdsetrenderlevel.h"
#include "commandfixture.h"
#include "imediacommands.h"
#include "ishowcommands.h"

using namespace commandtest;

namespace {

struct MakerCase
{
    const char *name;
    std::function<ZCMD::ZCommandPtr()> make;
    int type;
};

void expectTypes(const std::vector<MakerCase> &cases)
{
    for (const MakerCase &c : cases) {
        const ZCMD::ZCommandPtr command = c.make();
        ASSERT_TRUE(command) << c.name;
        EXPECT_EQ(command->type(), c.type) << c.name;
    }
}

} // namespace

// The makers the model reaches the commands through are installed with the library and make the
// command each names.
TEST_F(CommandTest, ShowModelMakerMakesTheNamedCommands)
{
    IShowCommands *make = showCommands();
    using namespace CmdImpl;
    expectTypes({
        {"fileSeek", [&] { return make->fileSeek("{f}", 10); }, ProgramFile::Seek::TypeId},
        {"filePlayPause", [&] { return make->filePlayPause("{f}", true, 0); }, ProgramFile::PlayPause::TypeId},
        {"fileRemove", [&] { return make->fileRemove("{f}"); }, ProgramFile::Remove::TypeId},
        {"fileSetRenderLevel", [&] { return make->fileSetRenderLevel("{f}", 2); }, ProgramFile::SetRenderLevel::TypeId},
        {"fileClone", [&] { return make->fileClone("{n}", "{f}", "{m}", PointRect()); }, ProgramFile::Clone::TypeId},
        {"fileBatchReplaceNewCore", [&] { return make->fileBatchReplaceNewCore({"{f}"}); },
         ProgramFile::BatchReplaceNewCore::TypeId},
        {"fileAddEffect", [&] { return make->fileAddEffect("{f}", ZDataPack()); }, ProgramFile::AddEffectEx::TypeId},
        {"fileRemoveEffect", [&] { return make->fileRemoveEffect("{f}", 3); }, ProgramFile::RemoveEffect::TypeId},
        {"fileEnableEffect", [&] { return make->fileEnableEffect("{f}", 3, true); }, ProgramFile::EnableEffect::TypeId},
        {"fileLineEditEffect", [&] { return make->fileLineEditEffect("{f}", 3, true); },
         ProgramFile::LineEditEffect::TypeId},
        {"fileModifyEffect", [&] { return make->fileModifyEffect("{f}", QVariant(), ZDataPack()); },
         ProgramFile::ModifyEffectEx::TypeId},
        {"fileModifyEffectOwnPack", [&] { return make->fileModifyEffectOwnPack("{f}", QVariant(), ZDataPack()); },
         ProgramFile::ModifyEffectEx::TypeId},
        {"programSeek", [&] { return make->programSeek("{p}", 10, 0); }, Program::Seek::TypeId},
        {"programGroupSeek", [&] { return make->programGroupSeek(true, 10); }, Program::GroupSeek::TypeId},
        {"programClear", [&] { return make->programClear({"{p}"}, false); }, Program::ClearProgram::TypeId},
        {"globalPlayPause", [&] { return make->globalPlayPause("{p}", true, 0); }, GlobalCtrl::PlayPause::TypeId},
        {"stageClear", [&] { return make->stageClear("{s}", true); }, Canvas::ClearStage::TypeId},
        {"openPreplan", [&] { return make->openPreplan("{pp}", "{i}", {}, "{s}", 0); },
         UserCommand::OpenPreplan::TypeId},
        {"preeditOutputBegin", [&] { return make->preeditOutputBegin({"{n}"}); }, Canvas::PreeditOutputBegin::TypeId},
        {"preeditOutputEnd", [&] { return make->preeditOutputEnd(0, 0, IShowCommands::Cut); },
         Canvas::PreeditOutputEnd::TypeId},
    });
}

TEST_F(CommandTest, MediaLibraryMakerMakesTheNamedCommands)
{
    IMediaCommands *make = mediaCommands();
    using namespace CmdImpl;
    expectTypes({
        {"addFiles", [&] { return make->addFiles("{g}", {"/tmp/a.mp4"}, {"{a}"}, -1); }, Media::AddFile::TypeId},
        {"addPictureSequence", [&] { return make->addPictureSequence("{a}", "/tmp/frames", 25, nullptr); },
         Media::AddSOFrames::TypeId},
        {"addGroup", [&] { return make->addGroup("{g}", "group", 0, QString(), -1, false, true); },
         Media::AddGroup::TypeId},
        {"addPrePlanGroup", [&] { return make->addPrePlanGroup("{g}", "plans", nullptr); },
         Preplan::AddPrePlanGroup::TypeId},
        {"setAlwaysOpen", [&] { return make->setAlwaysOpen("{a}", true); }, Media::SetAlwaysOpen::TypeId},
        {"rename", [&] { return make->rename("{a}", "name"); }, Media::Rename::TypeId},
        {"optimizeImage", [&] { return make->optimizeImage("{a}", 1, 64, 32, 0); }, Media::OptimizeOneImage::TypeId},
    });
}
