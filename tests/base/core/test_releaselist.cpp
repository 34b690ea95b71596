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
