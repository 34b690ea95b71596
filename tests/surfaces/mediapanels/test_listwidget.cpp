// The media-group list: after a drop the groups follow the rows in their parent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zlistwidget.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

class GroupList : public ::testing::Test
{
protected:
    ZMediaGroup *group(const QString &name, ZMediaGroup *parent)
    {
        groups.emplace_back(std::make_unique<ZMediaGroup>(ZSafeObjectRegistry::createGuid(), name, 1));
        if (parent)
            parent->addChild(groups.back().get(), -1, false);
        return groups.back().get();
    }
    void row(ZMediaNode *node)
    {
        auto *item = new QListWidgetItem(&list);
        list.setItemWidget(item, new ZGroupNaviItem(node));
    }
    static QStringList order(ZMediaGroup *parent)
    {
        QStringList names;
        for (ZMediaNode *child : parent->children())
            names << static_cast<ZMediaGroup *>(child)->name();
        return names;
    }
    void TearDown() override
    {
        // Children first.
        while (!groups.empty())
            groups.pop_back();
    }
    std::vector<std::unique_ptr<ZMediaGroup>> groups;
    ZListWidget list;
};

} // namespace

TEST_F(GroupList, DroppedRowsReorderTheGroupsOfTheFirstGroupsParent)
{
    ZMediaGroup *root = group("root", nullptr);
    ZMediaGroup *other = group("other", nullptr);
    ZMediaGroup *a = group("a", root);
    ZMediaGroup *b = group("b", root);
    ZMediaGroup *c = group("c", root);
    group("unlisted", root);
    ZMediaGroup *x = group("x", other);
    ZMediaGroup *y = group("y", other);
    for (ZMediaNode *node : {static_cast<ZMediaNode *>(a), static_cast<ZMediaNode *>(b), static_cast<ZMediaNode *>(c),
                             static_cast<ZMediaNode *>(y), static_cast<ZMediaNode *>(x)})
        row(node);
    ASSERT_TRUE(list.model()->moveRow(QModelIndex(), 0, QModelIndex(), 3)) << "a moved after c, as a drop does";
    emit list.drop_Signal();
    EXPECT_EQ(order(root), QStringList({"unlisted", "b", "c", "a"})) << "an unlisted child goes first";
    EXPECT_EQ(order(other), QStringList({"x", "y"})) << "only the first group's parent is sorted";
}

TEST_F(GroupList, RowsWithoutGroupsChangeNothing)
{
    ZMediaGroup *root = group("root", nullptr);
    group("a", root);
    group("b", root);
    row(nullptr);
    new QListWidgetItem("plain", &list);
    emit list.drop_Signal();
    EXPECT_EQ(order(root), QStringList({"a", "b"}));
}
