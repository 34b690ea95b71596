// Synchronisation points: the progress stacks' rules, and three hosts over real sockets meeting
// at a point, woken together with the root's value.

#include <gtest/gtest.h>

#include <memory>

#include "hostsfixture.h"
#include "zinnerpointer.h"
#include "zlauncherclient.h"
#include "zvtestenv.h"

using namespace hoststest;
using Stack = ZInnerPointer::Stack;

namespace {
Stack stack(std::initializer_list<std::pair<const char *, double>> entries)
{
    Stack s;
    for (const auto &e : entries)
        s.append({QString::fromLatin1(e.first), e.second});
    return s;
}
} // namespace

TEST(SyncStacks, CompareAndUpdateFollowTheNesting)
{
    const struct
    {
        Stack a;
        Stack b;
        ZInnerPointer::CompareResult expected;
    } cases[] = {
        {stack({{"f", 3}}), stack({{"f", 3}, {"g", 1}}), ZInnerPointer::Behind},
        {stack({{"f", 3}, {"g", 1}}), stack({{"f", 3}}), ZInnerPointer::Ahead},
        {stack({{"f", 3}, {"g", 1}}), stack({{"f", 3}, {"h", 1}}), ZInnerPointer::Diverged},
        {stack({{"f", 2}, {"g", 5}}), stack({{"f", 3}, {"h", 1}}), ZInnerPointer::Behind},
        {stack({{"f", 1}}), stack({{"x", 1}}), ZInnerPointer::Diverged},
        {stack({}), stack({}), ZInnerPointer::Equal},
        {stack({}), stack({{"f", 0}}), ZInnerPointer::Behind},
        {stack({{"f", 0}}), stack({}), ZInnerPointer::Ahead},
        {stack({{"f", 4}}), stack({{"f", 4}}), ZInnerPointer::Equal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZInnerPointer::compare(c.a, c.b), c.expected) << c.a.size() << "/" << c.b.size();

    Stack s = stack({{"f", 3}, {"g", 1}, {"h", 2}});
    ZInnerPointer::updateStack(s, QStringLiteral("f"), 7);
    EXPECT_EQ(s, stack({{"f", 7}}));
    ZInnerPointer::updateStack(s, QStringLiteral("g"), 0);
    EXPECT_EQ(s, stack({{"f", 7}, {"g", 0}}));
}

namespace {

// A root of role 2 with two downstream hosts of role 8, all connected.
class ThreeHosts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = std::make_unique<ZLauncherClient>(QStringLiteral("a"), 8, QMap<QString, ZDataPack>(), clientOptions("sync-key", QStringLiteral("HostA")));
        b = std::make_unique<ZLauncherClient>(QStringLiteral("b"), 8, QMap<QString, ZDataPack>(), clientOptions("sync-key", QStringLiteral("HostB")));
        a->start();
        b->start();
        root = std::make_unique<ZLauncherClient>(QStringLiteral("r"), 2, QMap<QString, ZDataPack>(),
                                                 clientOptions("sync-key", QStringLiteral("HostR"), {a->listeningPort(), b->listeningPort()}));
        root->start();
        root->connectTo(nameA, 8);
        root->connectTo(nameB, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return root->connectionNames().size() == 2 && !a->upstreamName(8).isEmpty()
                                                   && !b->upstreamName(8).isEmpty(); },
                                      8000));
        root->innerPointer()->beginSync(true, 8);
        a->innerPointer()->beginSync(false, 8);
        b->innerPointer()->beginSync(false, 8);
    }
    // The wake-ups posted so far for the point and schedule.
    QList<QVariant> wakes(const QString &name, double schedule) const
    {
        QList<QVariant> values;
        for (const ZNetWakeMessage &w : probe.all<ZNetWakeMessage>(2521)) {
            if (std::get<0>(w) == name && std::get<1>(w) == schedule)
                values << std::get<2>(w);
        }
        return values;
    }

    const QString nameA = QStringLiteral("127.0.0.1:HostA");
    const QString nameB = QStringLiteral("127.0.0.1:HostB");
    const QString nameR = QStringLiteral("127.0.0.1:HostR");
    MessageProbe probe{2521};
    std::unique_ptr<ZLauncherClient> a, b, root;
};

} // namespace

TEST_F(ThreeHosts, TheRootWakesEveryHostOnceAllReachedThePointWithItsValue)
{
    EXPECT_EQ(a->innerPointer()->parentName(), nameR);
    EXPECT_EQ(root->innerPointer()->childNames(), (QStringList{nameA, nameB}));
    const QString point = QStringLiteral("?redo@Play@@UEAAXXZ");
    root->innerPointer()->updateSelf(point, 0, [] { return QVariant(1000); });
    a->innerPointer()->updateSelf(point, 0, [] { return QVariant(1); });
    // One downstream host still silent: nobody is woken
    zvtest::waitUntil([&] { return !wakes(point, 0).isEmpty(); }, 400);
    EXPECT_TRUE(wakes(point, 0).isEmpty());
    b->innerPointer()->updateSelf(point, 0, [] { return QVariant(2); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 0).size() == 3; }, 5000));
    EXPECT_EQ(wakes(point, 0), (QList<QVariant>{1000, 1000, 1000})) << "all act on the root's value";

    // The root gets to 400 first and waits for both
    root->innerPointer()->updateSelf(point, 400, [] { return QVariant(4000); });
    a->innerPointer()->updateSelf(point, 400, {});
    zvtest::waitUntil([&] { return !wakes(point, 400).isEmpty(); }, 400);
    EXPECT_TRUE(wakes(point, 400).isEmpty());
    b->innerPointer()->updateSelf(point, 400, {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 400).size() == 3; }, 5000));
    EXPECT_EQ(wakes(point, 400).first(), QVariant(4000));

    // Leaving an inner point reports the outer one half a step on
    a->innerPointer()->updateSelf(QStringLiteral("inner"), 2, {});
    a->innerPointer()->finish();
    ASSERT_TRUE(zvtest::waitUntil([&] {
        const Stack s = root->innerPointer()->childStack(nameA);
        return !s.isEmpty() && s.last().schedule == 400.5;
    }, 5000));
    EXPECT_EQ(root->innerPointer()->childStack(nameA), stack({{"?redo@Play@@UEAAXXZ", 400.5}}));
}

TEST_F(ThreeHosts, ALostDownstreamHostIsBrokenAtOnceAndAnUpstreamBreakMakesARoot)
{
    const QString point = QStringLiteral("point");
    root->innerPointer()->updateSelf(point, 0, [] { return QVariant(7); });
    a->innerPointer()->updateSelf(point, 0, {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !root->innerPointer()->childStack(nameA).isEmpty(); }, 5000));
    // B goes away: the root no longer waits for it
    b.reset();
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 0).size() == 2; }, 5000));
    EXPECT_EQ(wakes(point, 0), (QList<QVariant>{7, 7}));
    EXPECT_EQ(root->innerPointer()->childNames(), QStringList{nameA});

    // The root quits: A becomes a root and wakes itself at the point it had reported
    a->innerPointer()->updateSelf(point, 5, [] { return QVariant(55); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return a->innerPointer()->reported().schedule == 5; }, 3000));
    root->innerPointer()->quitSync();
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 5).size() == 1; }, 5000));
    EXPECT_EQ(wakes(point, 5).first(), QVariant(55));
    EXPECT_TRUE(a->innerPointer()->parentName().isEmpty());
}
