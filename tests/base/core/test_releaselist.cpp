#include <gtest/gtest.h>

#include <string>

#include "base/core/zreleaselist.h"

class ReleaseListTest : public ::testing::Test
{
protected:
    void SetUp() override { runReleaseCallbacks(); }
};

TEST_F(ReleaseListTest, RunsLastRegisteredFirstAndEmpties)
{
    std::string order;
    registerReleaseCallback([&] { order += 'A'; });
    registerReleaseCallback([&] { order += 'B'; });
    registerReleaseCallback([&] { order += 'C'; });
    ReleaseZorvane();
    EXPECT_EQ(order, "CBA");
    EXPECT_EQ(releaseCallbackCount(), 0);
    ReleaseZorvane(); // an empty list returns at once
    EXPECT_EQ(order, "CBA");
}

TEST_F(ReleaseListTest, CallbackRegisteredDuringRunRunsNext)
{
    std::string order;
    registerReleaseCallback([&] { order += 'A'; });
    registerReleaseCallback([&] {
        order += 'B';
        registerReleaseCallback([&] { order += 'N'; });
    });
    runReleaseCallbacks();
    EXPECT_EQ(order, "BNA");
}

TEST_F(ReleaseListTest, ThrowingCallbackLeavesTheRestInTheList)
{
    std::string order;
    registerReleaseCallback([&] { order += 'A'; });
    registerReleaseCallback([&] { throw std::runtime_error("boom"); });
    EXPECT_THROW(runReleaseCallbacks(), std::runtime_error);
    EXPECT_EQ(releaseCallbackCount(), 1);
    runReleaseCallbacks();
    EXPECT_EQ(order, "A");
}

// Down to a named deleter: the entries after it and the named one run, last first (with one that a
// deleter registered meanwhile); the earlier ones wait for the whole run. A name not in the list
// runs nothing.
TEST_F(ReleaseListTest, RunningThroughANamedEntryLeavesTheEarlierOnes)
{
    std::string order;
    registerReleaseCallback([&] { order += 'A'; }, "First");
    registerReleaseCallback([&] { order += 'W'; }, "Window");
    registerReleaseCallback([&] {
        order += 'B';
        registerReleaseCallback([&] { order += 'N'; });
    });
    runReleaseCallbacksThrough("Absent");
    EXPECT_EQ(order, "");
    EXPECT_EQ(releaseCallbackCount(), 3);
    runReleaseCallbacksThrough("Window");
    EXPECT_EQ(order, "BNW");
    EXPECT_EQ(releaseCallbackCount(), 1);
    runReleaseCallbacksThrough("Window");
    EXPECT_EQ(order, "BNW") << "the name has run";
    ReleaseZorvane();
    EXPECT_EQ(order, "BNWA");
}
