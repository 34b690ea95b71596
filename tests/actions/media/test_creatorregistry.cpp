#include <gtest/gtest.h>

#include <vector>

#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "mediafixture.h"

namespace {

// Types no media kind uses.
constexpr int ProbeType = 0x7FFF0001;
constexpr int UnregisteredType = 0x7FFF0002;

std::vector<int> &hookTrace()
{
    static std::vector<int> trace;
    return trace;
}

const bool hooksRegistered = ZGlobalInitializer::registerStartupHook([] { hookTrace().push_back(1); })
    && ZGlobalInitializer::registerStartupHook([] { hookTrace().push_back(2); });

TEST(CreatorRegistry, ALaterCreatorOfATypeReplacesTheEarlierOne)
{
    int called = 0;
    ASSERT_TRUE(ZGlobalInitializer::registerMediaItemCreator(ProbeType, [&called](ZDataPack) {
        called = 1;
        return nullptr;
    }));
    ASSERT_TRUE(ZGlobalInitializer::registerMediaItemCreator(ProbeType, [&called](ZDataPack) {
        called = 2;
        return nullptr;
    }));
    const auto &creators = ZGlobalInitializer::instance()->mediaItemCreators();
    ASSERT_TRUE(creators.contains(ProbeType));
    EXPECT_EQ(creators.value(ProbeType)(ZDataPack()), nullptr);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(ZGlobalInitializer::registerMediaItemCreator(ProbeType, {})) << "an empty creator is refused";
    EXPECT_FALSE(ZGlobalInitializer::registerStartupHook({}));
}

TEST(CreatorRegistry, StartupHooksRunInRegistrationOrder)
{
    ASSERT_TRUE(hooksRegistered);
    hookTrace().clear();
    ZGlobalInitializer::instance()->runStartupHooks();
    EXPECT_EQ(hookTrace(), (std::vector<int>{1, 2}));
}

class CreatorRegistryLibrary : public mediatest::LibraryTest
{
};

TEST_F(CreatorRegistryLibrary, AnUnregisteredTypeGivesNoItem)
{
    const int before = manager->itemCount();
    ZDataPack pack;
    pack.setValue(QStringLiteral("type"), UnregisteredType);
    pack.setValue(QStringLiteral("resourceid"), QStringLiteral("{6B0A52A4-31E2-4B7A-9C55-2F7A0D2C1E01}"));
    EXPECT_EQ(manager->createItemFromPack(media, pack), nullptr);
    EXPECT_EQ(manager->itemCount(), before);
    EXPECT_EQ(media->childCount(), 0);
}

} // namespace
