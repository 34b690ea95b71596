#include <gtest/gtest.h>

#include "commandfixture.h"
#include "base/core/zcommandarray.h"
#include "base/core/zcommandfactory.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramlayeritem.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/zsyssetting.h"

using namespace commandtest;

TEST_F(CommandTest, NewCommandHasDefaultFlagsAndOutsideSetsBitEight)
{
    ProbeCommand command(ProbeCommand::TypeId, 0x05, nullptr, 1);
    EXPECT_EQ(command.flags(), 0x17);
    EXPECT_FALSE(command.isFromOutside());
    command.setFromOutside(true);
    EXPECT_EQ(command.flags(), 0x1f);
    EXPECT_TRUE(command.isFromOutside());
    command.setFlag(0x02, false);
    EXPECT_EQ(command.flags(), 0x1d);
    EXPECT_FALSE(command.testAttribute(0));
    EXPECT_TRUE(command.testAttribute(0x05));
    EXPECT_FALSE(command.testAttribute(0x07));
}

TEST_F(CommandTest, SyncFlagsFollowAttributesFlagsSettingAndRole)
{
    struct Case
    {
        bool syncOn;
        int attributes;
        int flags;
        int role;
        int expected;
    };
    const Case cases[] = {
        {false, 0x05, 0x17, 2, 0x00}, {false, 0x2b, 0x17, 2, 0x0c}, {false, 0x2b, 0x17, 1, 0x0e},
        {true, 0x05, 0x17, 2, 0x14},  {true, 0x05, 0x00, 2, 0x00},  {true, 0x27, 0x17, 2, 0x1c},
        {true, 0x27, 0x17, 1, 0x1e},  {true, 0x27, 0x15, 2, 0x14},  {true, 0x27, 0x07, 1, 0x1c},
    };
    for (const Case &c : cases) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), c.syncOn);
        ZSDNetwork::instance()->setRole(c.role);
        ProbeCommand command(ProbeCommand::TypeId, c.attributes, nullptr, 0);
        command.setFlags(c.flags);
        EXPECT_EQ(command.syncFlags(), c.expected)
            << c.syncOn << " attrs " << c.attributes << " flags " << c.flags << " role " << c.role;
    }
}

TEST_F(CommandTest, SameTypeIsSameAndArraysCompareTheirParts)
{
    ProbeCommand a(ProbeCommand::TypeId, 0x05, nullptr, 1);
    ProbeCommand b(ProbeCommand::TypeId, 0x05, nullptr, 2);
    ProbeCommand c(ProbeCommand::MergingTypeId, 0x05, nullptr, 1);
    EXPECT_TRUE(a.isSame(b));
    EXPECT_FALSE(a.isSame(c));

    ZCMD::ZCommandArray one, two;
    one.commands() << ZCMD::ZCommandPtr(new ProbeCommand(ProbeCommand::TypeId, 0x05, nullptr, 1));
    EXPECT_FALSE(one.isSame(two));
    two.commands() << ZCMD::ZCommandPtr(new ProbeCommand(ProbeCommand::TypeId, 0x05, nullptr, 3));
    EXPECT_TRUE(one.isSame(two));
    two.commands().first() = ZCMD::ZCommandPtr(new ProbeCommand(ProbeCommand::MergingTypeId, 0x05, nullptr, 3));
    EXPECT_FALSE(one.isSame(two));
    EXPECT_EQ(one.type(), -2);

    ProbeCommand::runs().clear();
    two.commands().append(ZCMD::ZCommandPtr(new ProbeCommand(ProbeCommand::TypeId, 0x05, nullptr, 4)));
    two.redo();
    EXPECT_EQ(ProbeCommand::runs(), (QStringList{"9002:3", "9001:4"}));
}

TEST_F(CommandTest, ArgumentsTravelInThePackAndObjectsResolveWhenTested)
{
    ZProgramLayerItem layer(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"), QStringLiteral("L"), nullptr);
    ProbeCommand sent(ProbeCommand::TypeId, 0x05, &layer, 42, QVariantList{7, QStringLiteral("x")});
    EXPECT_EQ(sent.pack().indexedValue(0).toString(), layer.guid());
    EXPECT_EQ(sent.pack().indexedValue(1).toInt(), 42);
    EXPECT_EQ(sent.pack().indexedValue(2).toInt(), 0); // index of the list's child pack

    bool ok = false;
    const ZDataPack travelled = ZDataPack::fromByteArray(sent.pack().toByteArray(), &ok);
    ASSERT_TRUE(ok);
    ProbeCommand rebuilt(travelled);
    EXPECT_EQ(rebuilt.value, 42);
    EXPECT_EQ(rebuilt.list, (QVariantList{7, QStringLiteral("x")}));
    EXPECT_EQ(rebuilt.layer, nullptr);
    EXPECT_TRUE(rebuilt.canExecute());
    EXPECT_EQ(rebuilt.layer, &layer);

    layer.unregister();
    EXPECT_FALSE(rebuilt.canExecute());
}

TEST_F(CommandTest, MissingOrDamagedArgumentsReadAsMissing)
{
    struct Case
    {
        const char *what;
        std::function<void(ZDataPack &)> edit;
        bool runs;
        int value;
        int listSize;
    };
    const Case cases[] = {
        {"null object", [](ZDataPack &p) { p.setValue("_key0", "{nullptr_guid}"); }, true, -1, 0},
        {"no object key", [](ZDataPack &) {}, false, -1, 0},
        {"unknown object", [](ZDataPack &p) { p.setValue("_key0", "{11111111-0000-0000-0000-000000000000}"); }, false, -1, 0},
        {"value present", [](ZDataPack &p) { p.setValue("_key0", "{nullptr_guid}"); p.setValue("_key1", 5); }, true, 5, 0},
        {"value not a number", [](ZDataPack &p) { p.setValue("_key1", "abc"); }, false, 0, 0},
        {"list index out of range", [](ZDataPack &p) { p.setValue("_key2", 3); }, false, -1, 0},
        {"negative list index", [](ZDataPack &p) { p.setValue("_key2", -1); p.appendChild(ZDataPack()); }, false, -1, 0},
    };
    for (const Case &c : cases) {
        ZDataPack pack;
        c.edit(pack);
        ProbeCommand command(pack);
        EXPECT_EQ(command.canExecute(), c.runs) << c.what;
        EXPECT_EQ(command.value, c.value) << c.what;
        EXPECT_EQ(command.list.size(), c.listSize) << c.what;
    }
}

TEST_F(CommandTest, RegistryRefusesASecondClassUnderATakenTypeId)
{
    // Every class of the library came under a type id of its own
    EXPECT_TRUE(ZCMD::refusedCommandTypes().isEmpty()) << ZCMD::refusedCommandTypes().size();

    // A second class under the settings command's id is refused, and the id still builds the first
    const int before = ZCMD::commandFactories().size();
    const ZCMD::ZCommandRegistration<ProbeCommand> second(6);
    EXPECT_FALSE(second.accepted);
    EXPECT_EQ(ZCMD::refusedCommandTypes(), QList<int>{6});
    EXPECT_EQ(ZCMD::commandFactories().size(), before);
    const ZCMD::ZCommandPtr setting = ZCMD::createCommand(6, ZDataPack());
    ASSERT_TRUE(setting);
    EXPECT_NE(dynamic_cast<CmdImpl::GlobalCtrl::SysSetting *>(setting.data()), nullptr);

    // A free id is taken once, the next asker for it is refused
    int freeId = 90001;
    while (ZCMD::commandFactories().contains(freeId))
        ++freeId;
    EXPECT_TRUE(ZCMD::registerCommandFactory(
        freeId, [](const ZDataPack &pack) -> ZCMD::ZCommandPtr { return ZCMD::ZCommandPtr(new ProbeCommand(pack)); }));
    EXPECT_FALSE(ZCMD::registerCommandFactory(freeId, [](const ZDataPack &) { return ZCMD::ZCommandPtr(); }));
    EXPECT_EQ(ZCMD::refusedCommandTypes(), (QList<int>{6, freeId}));
    EXPECT_TRUE(dynamic_cast<ProbeCommand *>(ZCMD::createCommand(freeId, ZDataPack()).data()));
    ZCMD::commandFactories().remove(freeId);
}

TEST_F(CommandTest, RegistryBuildsEachRegisteredTypeAndNothingElse)
{
    ZDataPack pack;
    pack.setValue("_key0", QVariantMap{{QStringLiteral("FPS"), 30}});
    const ZCMD::ZCommandPtr setting = ZCMD::createCommand(6, pack);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->type(), 6);
    auto *sys = dynamic_cast<CmdImpl::GlobalCtrl::SysSetting *>(setting.data());
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->values(), (QVariantMap{{QStringLiteral("FPS"), 30}}));
    EXPECT_TRUE(setting->pack().isSameNode(pack));

    const int before = ZCMD::commandFactories().size();
    for (int unknown : {9, 15, 1108})
        EXPECT_FALSE(ZCMD::createCommand(unknown, ZDataPack())) << unknown;
    EXPECT_EQ(ZCMD::commandFactories().size(), before);

    const QList<int> ids = ZCMD::commandFactories().keys();
    for (int id : ids) {
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(id, ZDataPack());
        ASSERT_TRUE(command) << id;
        EXPECT_EQ(command->type(), id);
    }
}
