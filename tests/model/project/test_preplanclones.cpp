// The clone chain: copies into the temporary library and into groups, their names, GUIDs, links and
// navigation.

#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace preplantest;

namespace {

class PreplanClones : public PreplanTest
{
protected:
    ZDataPack programWithClones(const QString &cloneId, int files)
    {
        QList<ZMediaItemBase *> items;
        QList<QVariantMap> values;
        for (int i = 0; i < files; ++i) {
            items.append(makeMedia(1, "视频" + QString::number(i)));
            values.append({{"cloneID", cloneId}});
        }
        return programWith(items, values);
    }
};

TEST_F(PreplanClones, ClonesAreNumberedAndAFreedNumberIsTakenAgain)
{
    ZPrePlanMediaItem *source = addPreplan("A", {programWith({makeMedia(1, "视频")})});
    ZPrePlanMediaItem *first = source->clone();
    ZPrePlanMediaItem *second = source->clone();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "A-1");
    EXPECT_EQ(second->name(), "A-2");
    EXPECT_EQ(first->parentGroup(), temporary);
    EXPECT_EQ(first->cloneSource(), source);
    EXPECT_EQ(source->clones(), (QList<ZPrePlanMediaItem *>{first, second}));
    ZMediaManager::instance()->removeItem(first);
    EXPECT_EQ(source->clone()->name(), "A-1");
}

// A link taken out of a chain hands its source on to each of its clones, the records too
TEST_F(PreplanClones, ARemovedLinkHandsItsSourceOnToItsClones)
{
    ZPrePlanMediaItem *root = addPreplan("A", {programWith({makeMedia(1, "视频")})});
    ZPrePlanMediaItem *middle = root->clone();
    ASSERT_NE(middle, nullptr);
    ZPrePlanMediaItem *first = middle->clone();
    ZPrePlanMediaItem *second = middle->clone();
    ASSERT_TRUE(first && second);
    ZPrePlanMediaItem *other = root->clone();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(first->cloneSource(), middle);
    ASSERT_TRUE(ZMediaManager::instance()->removeItem(middle));
    for (ZPrePlanMediaItem *clone : {first, second}) {
        EXPECT_EQ(clone->cloneSource(), root) << clone->name().toStdString();
        EXPECT_EQ(clone->preplanRecord()->cloneFrom, root->guid()) << clone->name().toStdString();
    }
    EXPECT_EQ(other->cloneSource(), root);
    const QList<ZPrePlanMediaItem *> clones = root->clones();
    EXPECT_EQ(clones.size(), 3);
    for (ZPrePlanMediaItem *clone : {first, second, other})
        EXPECT_TRUE(clones.contains(clone)) << clone->name().toStdString();
}

TEST_F(PreplanClones, OneNewCloneIdPerOldOneInEachProgram)
{
    ZPrePlanMediaItem *source =
        addPreplan("A", {programWithClones("{same}", 2), programWithClones("{same}", 1)});
    ZPrePlanMediaItem *copy = source->clone();
    const QList<ZDataPack> files = filesOf(copy);
    ASSERT_EQ(files.size(), 3);
    const QString firstProgram = files.at(0).value("cloneID").toString();
    EXPECT_NE(firstProgram, "{same}");
    EXPECT_EQ(files.at(1).value("cloneID").toString(), firstProgram);
    EXPECT_NE(files.at(2).value("cloneID").toString(), firstProgram) << "another program, another clone id";
    EXPECT_NE(files.at(0).value("guid"), filesOf(source).at(0).value("guid"));
}

TEST_F(PreplanClones, TheGuidMapFixesTheCopysGuids)
{
    QStringList guids;
    ZPrePlanMediaItem *source = addPreplan("A", {programWith({makeMedia(1, "视频")}, {{{"cloneID", "{c}"}}}, &guids)});
    const QString program = source->preplanRecord()->programs.child(0).value("guid").toString();
    const QMap<QString, QString> map = {{source->guid(), "{copy}"},
                                        {program, "{program}"},
                                        {guids.at(0), "{file}"},
                                        {"{c}", "{clone}"}};
    ZPrePlanMediaItem *copy = source->cloneInto(map, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->guid(), "{copy}");
    const ZDataPack stored = copy->preplanRecord()->programs.child(0);
    EXPECT_EQ(stored.value("guid").toString(), "{program}");
    EXPECT_EQ(stored.value("from").toString(), "{copy}");
    EXPECT_EQ(filesOf(copy).at(0).value("guid").toString(), "{file}");
    EXPECT_EQ(filesOf(copy).at(0).value("cloneID").toString(), "{clone}");
}

TEST_F(PreplanClones, ACopyIntoAGroupIsIndependent)
{
    ZPrePlanMediaItem *source = addPreplan("A", {programWith({makeMedia(1, "视频")})});
    source->setShortcut("Ctrl+F5");
    source->setCreateType(1);
    source->bindKvShortcut(0);
    source->setUsing(true);
    source->setUsed(true);
    ZPrePlanMediaItem *copy = source->clone(group);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentGroup(), group);
    EXPECT_EQ(copy->cloneSource(), nullptr);
    EXPECT_EQ(copy->preplanRecord()->cloneFrom, "{nullptr_guid}");
    EXPECT_TRUE(copy->shortcut().isEmpty());
    EXPECT_EQ(copy->kvShortcut(), -1);
    EXPECT_FALSE(copy->preplanRecord()->isusing);
    EXPECT_TRUE(copy->used());
}

TEST_F(PreplanClones, TheRootOfAChainAndRefusedSources)
{
    ZPrePlanMediaItem *root = addPreplan("A", {});
    ZPrePlanMediaItem *clone = root->clone();
    ZPrePlanMediaItem *cloneOfClone = clone->clone();
    EXPECT_EQ(cloneOfClone->cloneSource(true), root);
    EXPECT_EQ(cloneOfClone->cloneSource(false), clone);
    EXPECT_EQ(root->cloneSource(true), nullptr);
    EXPECT_FALSE(root->setCloneSource(root));
    EXPECT_FALSE(root->setCloneSource(cloneOfClone)) << "no cycle through a clone";
    EXPECT_EQ(root->cloneSource(), nullptr);
    EXPECT_TRUE(cloneOfClone->setCloneSource(root));
    EXPECT_EQ(root->clones(), (QList<ZPrePlanMediaItem *>{clone, cloneOfClone}));
    EXPECT_TRUE(clone->clones().isEmpty());
}

TEST_F(PreplanClones, NavigationFollowsTheSourceInItsGroup)
{
    ZPrePlanMediaItem *first = addPreplan("A", {});
    ZPrePlanMediaItem *second = addPreplan("B", {});
    ZPrePlanMediaItem *clone = first->clone();
    EXPECT_EQ(clone->nextPrePlan(), second);
    EXPECT_EQ(clone->previousPrePlan(), nullptr);
    EXPECT_EQ(second->previousPrePlan(), first);
    EXPECT_EQ(second->nextPrePlan(), nullptr);
}

} // namespace
