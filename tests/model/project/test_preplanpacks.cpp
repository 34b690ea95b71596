// The stored programs of a pre-plan: the audio and end-mode summaries, end modes from the file
// menu and the follow-up of a replaced media item.

#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/project/preplan/zpreplanmediaitem.h"

using namespace preplantest;

namespace {

class PreplanPacks : public PreplanTest
{
protected:
    // A pre-plan with one file per map, of the map's "type" (video by default).
    ZPrePlanMediaItem *withFiles(const QList<QVariantMap> &files, QStringList *guids = nullptr)
    {
        QList<ZMediaItemBase *> items;
        for (const QVariantMap &file : files)
            items.append(makeMedia(file.value("type", 1).toInt(), "媒体" + QString::number(items.size())));
        return addPreplan("A", {programWith(items, files, guids)});
    }
};

TEST_F(PreplanPacks, AudioIsDisabledUnlessAnAudioCapableFileHasItOn)
{
    struct Case
    {
        QList<QVariantMap> files;
        bool disabled;
    };
    const QList<Case> cases = {
        {{}, true},
        {{{{"type", 1}, {"enableaudio", false}}}, true},
        {{{{"type", 1}, {"enableaudio", false}}, {{"type", 4}, {"enableaudio", true}}}, true},
        {{{{"type", 1}, {"enableaudio", true}}}, false},
        {{{{"type", 0x1000}, {"enableaudio", true}}}, false},
    };
    for (const Case &c : cases) {
        ZPrePlanMediaItem *preplan = withFiles(c.files);
        EXPECT_EQ(preplan->audioDisabled(), c.disabled) << c.files.size();
        EXPECT_EQ(preplan->computeAudioDisabled(), c.disabled);
    }
}

TEST_F(PreplanPacks, TheEndModeLogoTakesTwoThreeOneZeroInThatOrderElseFour)
{
    const QList<QPair<QList<int>, int>> cases = {
        {{0, 3}, 3}, {{1, 2, 3}, 2}, {{0, 1}, 1}, {{4, 0}, 0}, {{4}, 4}, {{}, 4},
    };
    for (const auto &c : cases) {
        QList<QVariantMap> files;
        for (int mode : c.first)
            files.append({{"endMode", mode}});
        EXPECT_EQ(withFiles(files)->endModeLogo(), c.second) << c.first.size();
    }
}

TEST_F(PreplanPacks, EndModesFromTheFileMenu)
{
    QStringList guids;
    ZPrePlanMediaItem *preplan = withFiles({{{"type", 1}, {"playMode", 0}},
                                            {{"type", 4}, {"playMode", 0}},
                                            {{"type", 1}, {"playMode", 1}},
                                            {{"type", 1}, {"endMode", 3}, {"nextPlayResourceId", "{x}"}}},
                                           &guids);
    QList<st_ProgramFileInfoStru> records = preplan->fileInfosWithEndMode(1551, guids.at(0));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records.at(0).endMode, 1);
    EXPECT_EQ(records.at(0).playMode, 2);
    EXPECT_EQ(records.at(0).playCount, 1);
    EXPECT_EQ(preplan->fileInfosWithEndMode(1551, guids.at(1)).at(1).playMode, 1) << "a picture plays for a time";
    EXPECT_EQ(preplan->fileInfosWithEndMode(1551, guids.at(2)).at(2).playMode, 1) << "a timed video stays timed";

    records = preplan->fileInfosWithEndMode(1553, guids.at(0));
    EXPECT_EQ(records.at(0).endMode, 2);
    EXPECT_EQ(records.at(3).endMode, 4) << "another file's given pre-plan goes back to looping";
    EXPECT_EQ(records.at(3).playMode, 0);
    EXPECT_TRUE(records.at(3).nextPlayResourceId.isEmpty());
    EXPECT_TRUE(preplan->fileInfosWithEndMode(1551, "{unknown}").isEmpty());
    EXPECT_EQ(preplan->fileInfos().at(0)->endMode, 0) << "nothing is stored";
}

TEST_F(PreplanPacks, LoopingReachesTheWholeCloneGroup)
{
    QStringList guids;
    ZPrePlanMediaItem *preplan = withFiles({{{"cloneID", "{c}"}, {"endMode", 1}},
                                            {{"cloneID", "{c}"}, {"endMode", 0}},
                                            {{"endMode", 1}}},
                                           &guids);
    const QList<st_ProgramFileInfoStru> records = preplan->fileInfosWithEndMode(1550, guids.at(1));
    EXPECT_EQ(records.at(0).endMode, 4);
    EXPECT_EQ(records.at(1).endMode, 4);
    EXPECT_EQ(records.at(2).endMode, 1);
}

TEST_F(PreplanPacks, AReplacedItemScalesTheClipMarginsAndJoinsTheFileThatPlaysTheNewItem)
{
    ZMediaItemBase *old = makeMedia(1, "旧");
    old->info().width = 1920;
    old->info().height = 1080;
    ZMediaItemBase *replacement = makeMedia(1, "新");
    replacement->info().width = 1280;
    replacement->info().height = 720;
    ZDataPack program = programWith({old, replacement},
                                    {{{"clipUp", 108}, {"clipLeft", 192}},
                                     {{"cloneID", "{joined}"}, {"playtime", 7000}, {"endMode", 2}}});
    for (ZDataPack file : program.child(0).child(0).children()) {
        ZDataPack effects;
        effects.setName("Effects");
        file.appendChild(effects);
    }
    ZPrePlanMediaItem *preplan = addPreplan("A", {program});
    preplan->replaceMedia(old, replacement);
    const ZDataPack file = filesOf(preplan).at(0);
    EXPECT_EQ(file.value("resourceid").toString(), replacement->guid());
    EXPECT_EQ(file.value("name").toString(), "新");
    EXPECT_FLOAT_EQ(file.value("clipUp").toFloat(), 72.0f);
    EXPECT_FLOAT_EQ(file.value("clipLeft").toFloat(), 128.0f);
    EXPECT_EQ(file.value("cloneID").toString(), "{joined}");
    EXPECT_EQ(file.value("playtime").toLongLong(), 7000);
    EXPECT_EQ(file.value("endMode").toInt(), 2);
}

TEST_F(PreplanPacks, AnOldSizeOfZeroKeepsTheMargins)
{
    ZMediaItemBase *old = makeMedia(1, "旧");
    old->info().width = 0;
    old->info().height = 0;
    ZMediaItemBase *replacement = makeMedia(1, "新");
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({old}, {{{"clipUp", 108}, {"clipLeft", 192}}})});
    preplan->replaceMedia(old, replacement);
    const ZDataPack file = filesOf(preplan).at(0);
    EXPECT_EQ(file.value("resourceid").toString(), replacement->guid());
    EXPECT_FLOAT_EQ(file.value("clipUp").toFloat(), 108.0f);
    EXPECT_FLOAT_EQ(file.value("clipLeft").toFloat(), 192.0f);
}

TEST_F(PreplanPacks, RebuildingKeepsTheOrderAndSharesNoNode)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({makeMedia(1, "一")}), programWith({makeMedia(1, "二")})});
    const ZDataPack first = preplan->preplanRecord()->programs.child(0);
    const QString firstGuid = first.value("guid").toString();
    preplan->rebuildPacks();
    const ZDataPack programs = preplan->preplanRecord()->programs;
    ASSERT_EQ(programs.childCount(), 2);
    EXPECT_EQ(programs.child(0).value("guid").toString(), firstGuid);
    EXPECT_FALSE(first.parent().isValid()) << "the old node is detached";
}

} // namespace
