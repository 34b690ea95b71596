// The media library tree: placing, moving and removing nodes, update brackets, searches and the
// group packs.
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "mediafixture.h"
#include "base/core/zmessages.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

// Runs a check on the node of each 1609, inside its delivery.
class Inspector : public QObject
{
public:
    explicit Inspector(std::function<void(ZMediaNode *)> check) : m_check(std::move(check))
    {
        ZMsgEngine::instance()->subscribe(this, ZMsg::NodeRemoving);
    }
    ~Inspector() override { ZMsgEngine::instance()->removeReceiver(this); }

protected:
    void customEvent(QEvent *event) override
    {
        m_check(zmsg::read<ZMsg::NodeRemoving>(event));
    }

private:
    std::function<void(ZMediaNode *)> m_check;
};

class MediaNodes : public ::testing::Test
{
protected:
    ZMediaGroup *group(const QString &name, int type = 1)
    {
        groups.emplace_back(std::make_unique<ZMediaGroup>(ZSafeObjectRegistry::createGuid(), name, type));
        return groups.back().get();
    }
    PlainFileItem *item(const QString &path)
    {
        auto record = std::make_shared<st_MediaInfoStru>();
        record->path = path;
        record->name = path.section(QLatin1Char('/'), -1);
        items.emplace_back(std::make_unique<PlainFileItem>(record));
        return items.back().get();
    }
    void TearDown() override
    {
        // Children before their parents.
        for (auto &it : items) {
            if (it->parentNode())
                it->parentNode()->removeChild(it.get(), false);
        }
        items.clear();
        while (!groups.empty())
            groups.pop_back();
    }
    QStringList names(ZMediaNode *parent) const
    {
        QStringList list;
        for (ZMediaNode *child : parent->children()) {
            if (auto *g = qobject_cast<ZMediaGroup *>(child))
                list << g->name();
            else
                list << static_cast<ZMediaItemBase *>(child)->name();
        }
        return list;
    }
    std::vector<std::unique_ptr<PlainFileItem>> items;
    std::vector<std::unique_ptr<ZMediaGroup>> groups;
};

} // namespace

TEST_F(MediaNodes, AddChildAppendsForMinusOneAndLateIndexesAndInsertsEarlier)
{
    struct Case
    {
        int index;
        QStringList expected;
    };
    const QList<Case> cases = {
        {-1, {"a", "b", "c", "d"}}, {3, {"a", "b", "c", "d"}}, {7, {"a", "b", "c", "d"}},
        {2, {"a", "b", "d", "c"}},  {0, {"d", "a", "b", "c"}}, {1, {"a", "d", "b", "c"}},
    };
    for (const Case &c : cases) {
        ZMediaGroup *parent = group("p");
        for (const QString &name : {"a", "b", "c"})
            parent->addChild(group(name), -1, false);
        parent->addChild(group("d"), c.index, false);
        EXPECT_EQ(names(parent), c.expected) << "index " << c.index;
    }
}

TEST_F(MediaNodes, NotificationsAndTheParentRule)
{
    Recorder recorder({1609, 1610});
    ZMediaGroup *parent = group("p");
    ZMediaGroup *other = group("o");
    other->setVisible(false);
    ZMediaGroup *child = group("c");
    QSignalSpy visible(child, &ZMediaNode::visibleChanged);
    parent->addChild(child, -1, true);
    EXPECT_EQ(recorder.payloads(1610), QList<const void *>{child});
    EXPECT_EQ(visible.count(), 1);

    other->addChild(child, -1, true);
    EXPECT_EQ(recorder.count(1610), 1) << "a node with a parent is not added again";
    EXPECT_EQ(child->parentNode(), parent);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_TRUE(child->isVisible());

    parent->addChild(group("second"), -1, true);
    int indexSeen = -2;
    Inspector inspector([&](ZMediaNode *node) { indexSeen = node ? node->indexInParent() : -3; });
    EXPECT_EQ(parent->removeChild(child, true), child);
    EXPECT_EQ(indexSeen, 0) << "1609 arrives while the node is still a child";
    EXPECT_EQ(child->parentNode(), nullptr);
    EXPECT_EQ(parent->removeChild(child, true), child) << "not a child: returned unchanged";
    EXPECT_EQ(recorder.count(1609), 1);
    EXPECT_EQ(parent->removeChild(nullptr, true), nullptr);

    other->addChild(child, -1, false);
    EXPECT_FALSE(child->isVisible()) << "a child takes its new parent's visibility";
    EXPECT_EQ(recorder.count(1610), 2) << "no message without notify";
}

TEST_F(MediaNodes, MovingChildren)
{
    ZMediaGroup *parent = group("p");
    ZMediaGroup *a = group("a");
    ZMediaGroup *b = group("b");
    ZMediaGroup *c = group("c");
    for (ZMediaGroup *g : {a, b, c})
        parent->addChild(g, -1, false);
    QSignalSpy moved(parent, &ZMediaNode::childIndexChanged);
    EXPECT_FALSE(parent->moveChild(a, 3)) << "the child count is no index";
    EXPECT_FALSE(parent->moveChild(b, 1)) << "its own index";
    EXPECT_FALSE(parent->moveChild(group("x"), 0));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_TRUE(parent->moveChild(a, 2));
    EXPECT_EQ(names(parent), QStringList({"b", "c", "a"}));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
    EXPECT_EQ(parent->childAfter(c), a);
    EXPECT_EQ(parent->childBefore(b), nullptr);
    EXPECT_EQ(parent->childAfter(a), nullptr);
    EXPECT_TRUE(a->isSiblingOf(b));
    EXPECT_FALSE(a->isSiblingOf(nullptr));
    EXPECT_EQ(parent->childGroupAt(-1), nullptr);
    EXPECT_EQ(parent->childGroupAt(3), nullptr);
    EXPECT_EQ(parent->childGroupAt(0), b);
}

TEST_F(MediaNodes, NestedBracketsEmitOnceAndAnUnmatchedEndStillEmits)
{
    ZMediaGroup *g = group("g");
    QSignalSpy changed(g, &ZMediaNode::childrenChanged);
    g->beginUpdate();
    g->beginUpdate();
    EXPECT_TRUE(g->isUpdating());
    g->endUpdate();
    EXPECT_EQ(changed.count(), 0);
    g->endUpdate();
    EXPECT_EQ(changed.count(), 1);
    g->endUpdate();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(g->isUpdating());
    g->beginUpdate();
    EXPECT_TRUE(g->isUpdating()) << "the counter did not go below 0";
}

TEST_F(MediaNodes, AncestorsAndSearchOrder)
{
    ZMediaGroup *root = group("root", 1024);
    ZMediaGroup *top = group("top");
    ZMediaGroup *sub = group("sub");
    ZMediaGroup *later = group("later");
    root->addChild(top, -1, false);
    top->addChild(sub, -1, false);
    top->addChild(later, -1, false);
    PlainFileItem *x = item("/m/x.mp4");
    PlainFileItem *y = item("/m/y.mp4");
    PlainFileItem *z = item("/m/z.mp4");
    top->addChild(x, 0, false);
    sub->addChild(y, -1, false);
    later->addChild(z, -1, false);

    EXPECT_EQ(ZMediaNode::ancestorAt(root, 1), root);
    EXPECT_EQ(ZMediaNode::topLevelNode(root), root);
    EXPECT_EQ(ZMediaNode::topLevelNode(y), top);
    EXPECT_EQ(ZMediaNode::ancestorAt(y, 2), sub);
    EXPECT_EQ(ZMediaNode::ancestorAt(y, 5), y);
    EXPECT_EQ(y->grandParent(), top);
    EXPECT_EQ(top->grandParent(), nullptr);
    EXPECT_EQ(y->parentGroup(), sub);

    EXPECT_EQ(top->collectMediaItems({}, true), (QList<ZMediaItemBase *>{x, y, z}));
    EXPECT_EQ(top->collectMediaItems({}, false), QList<ZMediaItemBase *>{x});
    EXPECT_EQ(root->findChildren<ZMediaGroup>({}, true), (QList<ZMediaGroup *>{top, sub, later}));
    QList<ZMediaGroup *> groups;
    findGroups(root, groups, false);
    EXPECT_EQ(groups, QList<ZMediaGroup *>{top}) << "only the top-level groups";
    groups.clear();
    findGroups(root, groups, true);
    EXPECT_EQ(groups, (QList<ZMediaGroup *>{top, sub, later})) << "each sub-group right after its parent";
    EXPECT_EQ(root->findGroupIf([](ZMediaGroup *g) { return g->name() == "later"; }, true), later);
    EXPECT_EQ(root->findGroupIf([](ZMediaGroup *g) { return g->name() == "later"; }, false), nullptr);
    EXPECT_EQ(root->findGroupIf({}, true), top);
    EXPECT_EQ(root->findItemByPath("\\m\\z.mp4"), z) << "backslashes read as slashes";
    EXPECT_EQ(root->findItemByPath("/M/z.mp4"), nullptr) << "case counts";
}

TEST_F(MediaNodes, GroupPacksByDepthWithoutVirtualSplitOrDeadChildren)
{
    ZMediaGroup *root = group("root", 1024);
    ZMediaGroup *top = group("Top", 8);
    ZMediaGroup *sub = group("Sub", 8);
    root->addChild(top, -1, false);
    top->addChild(sub, -1, false);
    sub->setUnfold(true);
    PlainFileItem *kept = item("/m/kept.mp4");
    PlainFileItem *piece = item("/m/piece.mp4");
    PlainFileItem *dead = item("/m/dead.mp4");
    top->addChild(kept, -1, false);
    top->addChild(piece, -1, false);
    sub->addChild(dead, -1, false);
    piece->setSplitParent(kept);
    dead->unregister();

    ZDataPack pack;
    top->writePack(pack);
    EXPECT_EQ(pack.name(), "MediaGroup");
    EXPECT_EQ(pack.value("type").toInt(), 8);
    EXPECT_FALSE(pack.contains("unfold"));
    EXPECT_EQ(pack.value("guid").toString(), top->guid());
    ASSERT_EQ(pack.childCount(), 2) << "the split piece is saved inside its parent";
    EXPECT_EQ(pack.child(1).name(), "file");
    const QString split = pack.child(1).childByName("split").value("value").toString();
    EXPECT_EQ(split, "0,0,0,0," + piece->guid() + ",piece.mp4;") << "x, y, w, h, guid, name per piece";
    const ZDataPack subPack = pack.child(0);
    EXPECT_EQ(subPack.name(), "group");
    EXPECT_TRUE(subPack.value("unfold").toBool());
    EXPECT_TRUE(subPack.contains("id"));
    EXPECT_TRUE(subPack.value("id").toString().isEmpty());
    EXPECT_FALSE(subPack.contains("type"));
    EXPECT_EQ(subPack.childCount(), 0) << "a child the registry no longer knows is not written";
    piece->unwatch(kept);

    auto virtualGroup = std::make_unique<ZMediaGroup>("{VIRTUALMEDIA_GROUP_ID}", "v", 1);
    root->addChild(virtualGroup.get(), -1, false);
    virtualGroup->addChild(item("/m/virtual.mp4"), -1, false);
    ZDataPack virtualPack;
    virtualGroup->writePack(virtualPack);
    EXPECT_EQ(virtualPack.childCount(), 0);
    virtualGroup->removeChild(items.back().get(), false);
}

TEST_F(MediaNodes, RenamingAndDeletingAGroupNotify)
{
    Recorder recorder({1609, 1611});
    ZMediaGroup *parent = group("p");
    auto child = std::make_unique<ZMediaGroup>(ZSafeObjectRegistry::createGuid(), "c", 1);
    parent->addChild(child.get(), -1, false);
    QSignalSpy renamed(child.get(), &ZMediaGroup::nameChanged);
    child->setName("renamed");
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), "renamed");
    EXPECT_EQ(recorder.payloads(1611), QList<const void *>{child.get()});
    ZMediaGroup *gone = child.get();
    child.reset();
    EXPECT_EQ(recorder.payloads(1609), QList<const void *>{gone}) << "a deleted group leaves with notification";
    EXPECT_TRUE(parent->isEmpty());
}
