// The waits' record of those that ran out of time, and the check the tests make of it: a report
// that comes late passes, one that never comes fails.
#include <gtest/gtest.h>

#include "base/core/zreadywait.h"
#include "zvreadywaits.h"

namespace {

class ReadyWaitRecord : public ::testing::Test
{
protected:
    // The waits as the program installs them, put back after each test
    void TearDown() override { ZReadyWait::install({}); }
};

TEST_F(ReadyWaitRecord, ALateReportPassesAndOneThatNeverComesFails)
{
    struct Case {
        const char *what;
        int answersAfter; // asks that run out before the answer comes; -1: it never comes
        bool passes;
    } cases[] = {{"answered at once", 0, true}, {"answered when asked again", 1, true}, {"never answered", -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        QList<QPair<int, QStringList>> asks;
        ZReadyWait::install({[&](int request, const QStringList &guids, int) {
                                 asks.append({request, guids});
                                 return c.answersAfter < 0 || asked++ < c.answersAfter;
                             },
                             {}, {}});
        const int before = ZReadyWait::timedOutWaits();
        const bool ranOut = ZReadyWait::syncRequestOnMain(ZReadyWait::PreplansLoaded, {QStringLiteral("{a}")}, 10);
        EXPECT_EQ(ranOut, c.answersAfter != 0);
        if (ranOut) {
            EXPECT_EQ(ZReadyWait::lastTimedOutRequest(), int(ZReadyWait::PreplansLoaded));
            EXPECT_EQ(ZReadyWait::lastTimedOutGuids(), QStringList{QStringLiteral("{a}")});
        }
        EXPECT_EQ(bool(zvtest::waitsSawTheirReports(before, 10)), c.passes);
        // Asked again for the same request and objects, and only when one ran out
        ASSERT_EQ(asks.size(), ranOut ? 2 : 1);
        EXPECT_EQ(asks.last(), asks.first());
    }
}

} // namespace
