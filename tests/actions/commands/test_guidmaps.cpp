// GUID maps of copied pre-plans and stage programs.

#include "commandfixture.h"
#include "preplanfixture.h"
#include "showfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "actions/commands/zguidmaps.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"

using namespace CmdImpl::UserCommand;

namespace guidmaptest {

class GuidMapTest : public commandtest::PreplanStageTest
{
};

} // namespace guidmaptest

using namespace guidmaptest;

TEST_F(GuidMapTest, PreplanMapTakesEveryStoredObjectOnce)
{
    QStringList files;
    ZPrePlanMediaItem *preplan =
        makePreplan({storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")}, &files)});
    ASSERT_EQ(files.size(), 2);
    // The first stored file is a clone; the second is none
    ZDataPack program = st_PreplanMediaStru::storedProgramPack(preplan, 0);
    ZDataPack layer = program.firstChild().firstChild();
    ASSERT_EQ(layer.name(), QStringLiteral("layer"));
    layer.child(0).setValue("cloneID", "{clone-a}");
    layer.child(1).setValue("cloneID", ZProgramFileItemBase::NullCloneId);

    QMap<QString, QString> map;
    fillPreplanGuidMap(preplan->guid(), map);
    EXPECT_TRUE(map.contains(program.value("guid").toString()));
    EXPECT_TRUE(map.contains(layer.value("guid").toString()));
    EXPECT_TRUE(map.contains(files.at(0)));
    EXPECT_TRUE(map.contains(files.at(1)));
    EXPECT_TRUE(map.contains("{clone-a}"));
    EXPECT_FALSE(map.contains(ZProgramFileItemBase::NullCloneId));
    EXPECT_EQ(map.size(), 5);

    const QMap<QString, QString> first = map;
    fillPreplanGuidMap(preplan->guid(), map);
    EXPECT_EQ(map, first) << "a second call adds and changes nothing";
    fillPreplanGuidMap(ZSafeObjectRegistry::createGuid(), map);
    EXPECT_EQ(map, first);
}

TEST_F(GuidMapTest, OutputMapNeverOverwrites)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})});
    ZProgramItem *program = openOn(preplan, output);
    ASSERT_TRUE(program);
    QMap<QString, QString> map{{preplan->guid(), "{kept}"}};
    fillOutputGuidMap(map);
    EXPECT_EQ(map.value(preplan->guid()), QStringLiteral("{kept}"));
    EXPECT_TRUE(map.contains(program->guid()));
    EXPECT_TRUE(map.contains(program->getAllFiles(-1).first()->guid()));
}

TEST_F(GuidMapTest, PreeditMapGivesEachPreplanItsOwnGuid)
{
    ZPrePlanMediaItem *first = makePreplan({storedPack("one", {makeMedia(MT_Video, "a")})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("two", {makeMedia(MT_Video, "b")})});
    ZProgramItem *a = openOn(first, preedit);
    ZProgramItem *b = openOn(second, preedit);
    ASSERT_TRUE(a && b);
    QMap<QString, QString> map{{first->guid(), "{old}"}};
    fillPreeditGuidMap({"{n1}"}, map);
    EXPECT_EQ(map.value(first->guid()), QStringLiteral("{n1}")) << "the pre-plan entry is always written";
    EXPECT_FALSE(map.value(second->guid()).isEmpty());
    EXPECT_NE(map.value(second->guid()), QStringLiteral("{n1}")) << "no two pre-plans share a GUID";
    EXPECT_TRUE(map.contains(a->guid()));
    EXPECT_TRUE(map.contains(b->getAllFiles(-1).first()->guid()));

    fillPreeditGuidMap({"{m1}", "{m2}"}, map);
    EXPECT_EQ(map.value(first->guid()), QStringLiteral("{m1}"));
    EXPECT_EQ(map.value(second->guid()), QStringLiteral("{m2}"));
}
