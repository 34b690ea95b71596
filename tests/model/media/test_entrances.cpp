// Tool entrances: the creators the tools group runs, the makers by made type, and what an
// entrance shows.
#include "actions/commands/cmdtoolentry.h"
#include "mediafixture.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

// A real item the makers hand out: a coreless item of the made type.
class MadeItem : public ZCorelessNode<ZMediaItemBase>
{
public:
    MadeItem(int type, const QString &guid) : ZCorelessNode<ZMediaItemBase>(type, guid, QStringLiteral("made")) {}
    void updateFromPack(const ZDataPack &) override {}
};

class Entrances : public MediaTest
{
protected:
    void TearDown() override
    {
        ZEntranceMeidaItem::entranceCreators().clear();
        ZEntranceMeidaItem::_Instancer.clear();
        qDeleteAll(made);
        delete loose;
        MediaTest::TearDown();
    }

    // A maker that records the group it was asked for and tags its item.
    ZEntranceMeidaItem::Maker makerTagged(const QString &tag)
    {
        return [this, tag](const QString &guid, ZMediaGroup *group) -> ZMediaItemBase * {
            auto *item = new MadeItem(0x800, guid);
            item->rename(tag, false);
            asked << group;
            made << item;
            return item;
        };
    }

    static st_EntryMeidaInfo clockInfo(const QString &name)
    {
        st_EntryMeidaInfo info;
        info.name = name;
        info.type = 0x800;
        info.iconPath = QStringLiteral(":/icons/clock.png");
        info.color = QColor(10, 20, 30);
        return info;
    }

    QList<ZMediaGroup *> asked;
    QList<ZMediaItemBase *> made;
    ZMediaItemBase *loose = nullptr;
};

} // namespace

TEST_F(Entrances, TheToolsGroupRunsTheCreatorsInInsertionOrder)
{
    QStringList order;
    // Keys out of numeric order: the insertion order decides.
    for (int type : {0x40000, 0x800, 0x80000}) {
        ZEntranceMeidaItem::entranceCreators().insert(type, [this, type, &order](ZMediaGroup *group) {
            order << QString::number(type, 16);
            st_EntryMeidaInfo info = clockInfo(QString::number(type, 16));
            info.type = type;
            ZEntranceMeidaItem::create(FriendAccess<ZMediaManager>(), info, group, ZSafeObjectRegistry::createGuid(),
                                       makerTagged(info.name));
        });
    }
    ZMediaManager::instance()->createDefaultGroups(false);
    ZMediaGroup *tools = ZMediaManager::instance()->topGroup(ZMediaManager::ToolsGroupType);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(order, (QStringList{"40000", "800", "80000"}));
    ASSERT_EQ(tools->childCount(), 3);
    QStringList names;
    for (ZMediaNode *child : tools->children())
        names << static_cast<ZMediaItemBase *>(child)->name();
    EXPECT_EQ(names, order);
}

TEST_F(Entrances, TheLastMakerOfATypeMakesTheItemsOfEveryEntranceOfIt)
{
    ZMediaManager::instance()->createDefaultGroups(false);
    ZMediaGroup *tools = ZMediaManager::instance()->topGroup(ZMediaManager::ToolsGroupType);
    ZMediaGroup *media = ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType);
    auto *first = static_cast<ZEntranceMeidaItem *>(ZEntranceMeidaItem::create(
        FriendAccess<ZMediaManager>(), clockInfo("first"), tools, ZSafeObjectRegistry::createGuid(), makerTagged("one")));
    auto *second = static_cast<ZEntranceMeidaItem *>(ZEntranceMeidaItem::create(
        FriendAccess<ZMediaManager>(), clockInfo("second"), tools, ZSafeObjectRegistry::createGuid(), makerTagged("two")));
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZMediaItemBase *fromFirst = first->instance(media, guid);
    ZMediaItemBase *fromSecond = second->instance(media, ZSafeObjectRegistry::createGuid());
    ASSERT_NE(fromFirst, nullptr);
    ASSERT_NE(fromSecond, nullptr);
    EXPECT_EQ(fromFirst->name(), "two");
    EXPECT_EQ(fromSecond->name(), "two");
    EXPECT_EQ(fromFirst->guid(), guid);
    EXPECT_EQ(asked, (QList<ZMediaGroup *>{media, media}));
}

TEST_F(Entrances, WithoutAMakerOrWithANullResultNothingIsMade)
{
    loose = ZEntranceMeidaItem::create(FriendAccess<ZMediaManager>(), clockInfo("clock"), nullptr,
                                       ZSafeObjectRegistry::createGuid(),
                                       [](const QString &, ZMediaGroup *) -> ZMediaItemBase * { return nullptr; });
    auto *entrance = static_cast<ZEntranceMeidaItem *>(loose);
    EXPECT_EQ(entrance->parentNode(), nullptr);
    EXPECT_EQ(entrance->instance(nullptr, ZSafeObjectRegistry::createGuid()), nullptr);
    ZEntranceMeidaItem::_Instancer.clear();
    EXPECT_EQ(entrance->instance(nullptr, ZSafeObjectRegistry::createGuid()), nullptr);
    ZEntranceMeidaItem::_Instancer.insert(0x800, {});
    EXPECT_THROW(entrance->instance(nullptr, ZSafeObjectRegistry::createGuid()), std::bad_function_call);
}

TEST_F(Entrances, AnEntranceShowsItsMadeTypeAndKeepsNoPlaybackObject)
{
    loose = ZEntranceMeidaItem::create(FriendAccess<ZMediaManager>(), clockInfo("clock"), nullptr,
                                       ZSafeObjectRegistry::createGuid(), makerTagged("x"));
    auto *entrance = static_cast<ZEntranceMeidaItem *>(loose);
    EXPECT_EQ(entrance->mediaType(), 0x10000);
    EXPECT_EQ(entrance->typeName(), ZMediaItemBase::typeName(0x800));
    EXPECT_NE(entrance->typeName(), ZMediaItemBase::typeName(0x10000));
    EXPECT_EQ(ZEntranceMeidaItem::displayType(entrance), 0x800);
    EXPECT_EQ(entrance->iconPath(), ":/icons/clock.png");
    EXPECT_EQ(entrance->color(), QColor(10, 20, 30));
    EXPECT_EQ(entrance->mimeText(), "zmedia/entrance");
    EXPECT_EQ(entrance->initState(), 3);
    ZDataPack pack;
    pack.setValue(QStringLiteral("name"), QStringLiteral("changed"));
    entrance->updateFromPack(pack);
    EXPECT_EQ(entrance->name(), "clock");
    Holder holder;
    EXPECT_EQ(holder.createCore(entrance, 0), nullptr);
    EXPECT_FALSE(entrance->hasCore());
    EXPECT_TRUE(ZMediaManager::instance()->registeredCores().isEmpty());
}

TEST_F(Entrances, AReplacementPlacesWhatTheEntranceMakesUnderTheGivenGuid)
{
    ZMediaManager::instance()->createDefaultGroups(false);
    ZMediaGroup *tools = ZMediaManager::instance()->topGroup(ZMediaManager::ToolsGroupType);
    auto *entrance = ZEntranceMeidaItem::create(FriendAccess<ZMediaManager>(), clockInfo("clock"), tools,
                                                ZSafeObjectRegistry::createGuid(), makerTagged("placed"));
    ASSERT_NE(entrance, nullptr);
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZMediaItemBase *placed = CmdImpl::mediaToPlace(entrance, guid);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, entrance);
    EXPECT_EQ(placed->guid(), guid);
    EXPECT_EQ(placed->name(), "placed");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), ZMediaManager::instance()->topGroup(1));
    // Media that is no entrance is placed as it is; without a GUID an entrance makes nothing
    EXPECT_EQ(CmdImpl::mediaToPlace(placed, guid), placed);
    EXPECT_EQ(CmdImpl::mediaToPlace(entrance, QString()), nullptr);
}
