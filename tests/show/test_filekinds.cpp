#include "showfixture.h"
#include "zmediaitembase.h"
#include "zmediatypes.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogramsinglefileitem.h"
#include "zprogramvirtualfileitem.h"

using namespace showtest;

class FileKinds : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
    }
};

TEST_F(FileKinds, GeneratedKindsKeepTheirAspect)
{
    const struct
    {
        int type;
        bool keep;
    } cases[] = {{MT_Video, false}, {0x10, true}, {0x800, true}, {0x40000, true}, {0x400000, true}, {0x8000000, true}};
    for (const auto &c : cases) {
        ZProgramSingleFileItem item("{k}", makeMedia(c.type, "m", 25000));
        EXPECT_EQ(item.isKeepAspect(), c.keep) << c.type;
        EXPECT_EQ(item.fileInfo()->playtime, 25000);
    }
    ZProgramVirtualFileItem virtualItem("{v}", makeMedia(0x4000000, "virtual"));
    EXPECT_TRUE(virtualItem.isLoaded());
}

TEST_F(FileKinds, PlayAfterCompletionStartsAgainFromZero)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramSingleFileItem item("{s}", video);
    item.createCore(video, 0);
    const QString core = recording::nameOf(item.coreObj());
    ASSERT_FALSE(core.isEmpty());

    item.setPlayState(PS_PLAY_COMPLETE);
    EXPECT_TRUE(item.isRestartPending());
    item.setPlayState(PS_PAUSED);
    EXPECT_TRUE(item.isRestartPending()) << "a pause keeps the restart pending";
    log.clear();
    item.play(0);
    EXPECT_FALSE(item.isRestartPending());
    EXPECT_EQ(log.calls.filter(core + ".Seek(0,").size(), 1);

    item.setPlayState(PS_PLAY_COMPLETE);
    log.clear();
    item.setPlayState(PS_PLAYING);
    EXPECT_FALSE(item.isRestartPending());
    EXPECT_EQ(log.calls.filter(core + ".Seek(0,").size(), 1);

    item.setPlayState(PS_PLAY_COMPLETE);
    item.setPlayState(PS_STOPED);
    EXPECT_FALSE(item.isRestartPending()) << "any other state ends the pending restart";
    item.releaseAllCores();
}
