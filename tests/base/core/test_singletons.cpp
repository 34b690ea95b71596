#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zinstance.h"
#include "base/core/zreleaselist.h"
#include "zvtestenv.h"

namespace {
std::atomic<int> g_plainCreated{0};
std::atomic<int> g_plainDeleted{0};
int g_flakyAttempts = 0;
std::string g_order;
} // namespace

class PlainSingleton : public Instance<PlainSingleton>
{
    friend class Instance<PlainSingleton>;

public:
    virtual ~PlainSingleton() { ++g_plainDeleted; }

private:
    PlainSingleton()
    {
        autoRelease = true;
        ++g_plainCreated;
    }
};

class KeptSingleton : public Instance<KeptSingleton>
{
    friend class Instance<KeptSingleton>;
    KeptSingleton() = default; // autoRelease stays false
};

class FlakySingleton : public Instance<FlakySingleton>
{
    friend class Instance<FlakySingleton>;
    FlakySingleton()
    {
        autoRelease = true;
        if (++g_flakyAttempts == 1)
            throw std::runtime_error("first attempt fails");
    }
};

class InnerSingleton : public Instance<InnerSingleton>
{
    friend class Instance<InnerSingleton>;
    InnerSingleton() { autoRelease = true; }

public:
    ~InnerSingleton() { g_order += "inner "; }
};

class OuterSingleton : public Instance<OuterSingleton>
{
    friend class Instance<OuterSingleton>;
    OuterSingleton()
    {
        autoRelease = true;
        InnerSingleton::instance(); // completes first, so it is deleted last
    }

public:
    ~OuterSingleton() { g_order += "outer "; }
};

class RaceSingleton : public Instance<RaceSingleton>
{
    friend class Instance<RaceSingleton>;

public:
    static std::atomic<int> &count()
    {
        static std::atomic<int> c{0};
        return c;
    }

private:
    RaceSingleton() { ++count(); }
};

// Each test releases the process's singletons: it runs as the only test of its process (as
// CTest runs it) and skips in a run of the whole program.
class Singletons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!zvtest::runsAloneInProcess())
            GTEST_SKIP() << "releases the process's singletons: runs as the only test of its process (as ctest runs it)";
    }
};

TEST_F(Singletons, CreatedOnceAndRecordedThenReleased)
{
    const QString name = PlainSingleton::singletonTypeName();
    EXPECT_EQ(name, QStringLiteral("PlainSingleton"));
    EXPECT_EQ(ZSingletonRegistry::state(name), -1);

    PlainSingleton *first = PlainSingleton::instance();
    PlainSingleton *second = PlainSingleton::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(g_plainCreated, 1);
    EXPECT_EQ(ZSingletonRegistry::state(name), ZSingletonRegistry::Created);

    ReleaseZorvane();
    EXPECT_EQ(g_plainDeleted, 1);
    EXPECT_TRUE(ZSingletonRegistry::isReleased(name));
    // A released singleton is never handed out again nor created anew
    EXPECT_EQ(PlainSingleton::instance(), nullptr);
    EXPECT_EQ(g_plainCreated, 1);
}

TEST_F(Singletons, WithoutAutoReleaseNoDeleterIsRegistered)
{
    runReleaseCallbacks();
    KeptSingleton *kept = KeptSingleton::instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(releaseCallbackCount(), 0);
    ReleaseZorvane();
    EXPECT_EQ(KeptSingleton::instance(), kept);
    EXPECT_EQ(ZSingletonRegistry::state(QStringLiteral("KeptSingleton")), ZSingletonRegistry::Created);
}

TEST_F(Singletons, ThrowingConstructorIsRetriedOnNextCall)
{
    runReleaseCallbacks();
    EXPECT_THROW(FlakySingleton::instance(), std::runtime_error);
    EXPECT_EQ(ZSingletonRegistry::state(QStringLiteral("FlakySingleton")), -1);
    EXPECT_EQ(releaseCallbackCount(), 0);
    FlakySingleton *object = FlakySingleton::instance();
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(FlakySingleton::instance(), object);
    EXPECT_EQ(g_flakyAttempts, 2);
    EXPECT_EQ(releaseCallbackCount(), 1);
}

TEST_F(Singletons, NestedCreationIsDeletedAfterItsCreator)
{
    runReleaseCallbacks();
    g_order.clear();
    OuterSingleton::instance();
    ReleaseZorvane();
    EXPECT_EQ(g_order, "outer inner ");
}

TEST_F(Singletons, ConcurrentFirstCallsCreateOneObject)
{
    std::vector<std::thread> threads;
    std::vector<RaceSingleton *> results(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([i, &results] { results[i] = RaceSingleton::instance(); });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(RaceSingleton::count(), 1);
    for (RaceSingleton *r : results)
        EXPECT_EQ(r, results.front());
}

// The settings store keeps its own slot below the mix-in; it is recorded and released as the
// mix-in's singletons are.
TEST_F(Singletons, TheSettingsStoreIsRecordedAndReleasedAsTheMixInsAre)
{
    ZConfiger *store = ZConfiger::instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(ZConfiger::instance(), store);
    EXPECT_EQ(ZSingletonRegistry::state(QStringLiteral("ZConfiger")), ZSingletonRegistry::Created);

    ReleaseZorvane();
    EXPECT_TRUE(ZSingletonRegistry::isReleased(QStringLiteral("ZConfiger")));
    EXPECT_EQ(ZConfiger::instance(), nullptr) << "a released store is not made anew";
}
