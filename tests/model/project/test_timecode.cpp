// The project's time-code sequences: loading a "TimeCode" node (order by moment, GUIDs mended
// alike on every host), names of new sequences, clearing, the called pre-plan, the time-code text
// and the pre-plan an incoming time code points at.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "base/core/zdatapack.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace {

ZDataPack entry(const char *resource, const char *moment)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("PrePlan"));
    pack.setValue(QStringLiteral("resourceid"), QLatin1String(resource));
    pack.setValue(QStringLiteral("moment"), QLatin1String(moment));
    return pack;
}

ZDataPack sequence(const char *name, const char *guid, const QList<ZDataPack> &entries)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("PrePlansOrder"));
    pack.setValue(QStringLiteral("name"), QString::fromUtf8(name));
    pack.setValue(QStringLiteral("guid"), QLatin1String(guid));
    for (const ZDataPack &child : entries)
        pack.appendChild(child);
    return pack;
}

ZDataPack timeCodeNode(const QList<ZDataPack> &sequences)
{
    ZDataPack node;
    node.setName(QStringLiteral("TimeCode"));
    for (const ZDataPack &child : sequences)
        node.appendChild(child);
    return node;
}

QStringList resources(const TimeCodePreplansOrder__ &order)
{
    QStringList ids;
    for (const TimeCodePreplan__ &preplan : order.preplans)
        ids << preplan.resourceId;
    return ids;
}

class TimeCodeSequences : public ::testing::Test
{
protected:
    void SetUp() override { manager->clearTimeCodePreplans(); }
    void TearDown() override { manager->clearTimeCodePreplans(); }

    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
};

} // namespace

TEST_F(TimeCodeSequences, LoadingSortsByMomentStablyWithUntimedEntriesLast)
{
    QSignalSpy loaded(manager, &ZTimeCodeManager::timeCodePrreplansLoaded);
    manager->loadTimeCodePreplans(timeCodeNode({sequence("开场", "{11111111-1111-1111-1111-111111111111}",
                                                         {entry("{late}", "00:02:00:000"), entry("{none}", "--:--:--:---"),
                                                          entry("{same1}", "00:01:00:500"), entry("{early}", "00:00:10:000"),
                                                          entry("{same2}", "00:01:00:500")})}));
    ASSERT_EQ(loaded.count(), 1);
    ASSERT_EQ(manager->timeCodePreplansOrders().size(), 1);
    EXPECT_EQ(resources(manager->timeCodePreplansOrder(0)),
              (QStringList{"{early}", "{same1}", "{same2}", "{late}", "{none}"}));
    EXPECT_EQ(manager->currentUseOrderIndex(), -1);
    // An empty node: an empty list, still announced; another node: refused, the list stays
    manager->loadTimeCodePreplans(timeCodeNode({}));
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_TRUE(manager->timeCodePreplansOrders().isEmpty());
    manager->addTimeCodePreplansOrder(manager->timeCodePreplansOrder(5));
    ZDataPack other;
    other.setName(QStringLiteral("Audio"));
    manager->loadTimeCodePreplans(other);
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(manager->timeCodePreplansOrders().size(), 1);
    EXPECT_TRUE(manager->timeCodePreplansOrder(0).guid.isEmpty()) << "an index outside gives an empty sequence";
}

TEST_F(TimeCodeSequences, EmptyAndRepeatedGuidsAreMadeFromPositionAndNameAlikeOnEveryLoad)
{
    const ZDataPack node = timeCodeNode({sequence("A", "", {}), sequence("B", "{b}", {}), sequence("C", "{b}", {})});
    manager->loadTimeCodePreplans(node);
    const QList<TimeCodePreplansOrder__> first = manager->timeCodePreplansOrders();
    ASSERT_EQ(first.size(), 3);
    EXPECT_FALSE(first.at(0).guid.isEmpty());
    EXPECT_EQ(first.at(1).guid, QStringLiteral("{b}"));
    EXPECT_NE(first.at(2).guid, QStringLiteral("{b}"));
    EXPECT_NE(first.at(0).guid, first.at(2).guid);
    // Another host reading the same node names the same sequences
    manager->clearTimeCodePreplans();
    manager->loadTimeCodePreplans(node);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager->timeCodePreplansOrder(i).guid, first.at(i).guid) << i;
    // The sequence in use travels as the run-time value, by GUID
    manager->setCurrentUseOrderIndex(2);
    const ZDataPack packed = manager->packTimeCodePreplans();
    EXPECT_EQ(packed.runtimeValue(QStringLiteral("runtime_curUseOrderGuid")).toString(), first.at(2).guid);
    manager->clearTimeCodePreplans();
    manager->loadTimeCodePreplans(packed);
    EXPECT_EQ(manager->currentUseOrderIndex(), 2);
}

TEST_F(TimeCodeSequences, NewNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(manager->newOrderName(), QStringLiteral("预案序列1"));
    for (int n : {1, 2, 3, 5}) {
        TimeCodePreplansOrder__ order;
        order.name = QStringLiteral("预案序列%1").arg(n);
        order.guid = QStringLiteral("{%1}").arg(n);
        manager->addTimeCodePreplansOrder(order);
    }
    EXPECT_EQ(manager->newOrderName(), QStringLiteral("预案序列4"));
    QList<ZDataPack> all;
    for (int n = 1; n <= 10000; ++n)
        all.append(sequence(QStringLiteral("预案序列%1").arg(n).toUtf8().constData(), "", {}));
    manager->loadTimeCodePreplans(timeCodeNode(all));
    EXPECT_EQ(manager->newOrderName(), QStringLiteral("预案序列"));
}

TEST_F(TimeCodeSequences, ClearingAnnouncesItAndACalledPreplanOutsideTheSequenceInUseChangesNothing)
{
    manager->loadTimeCodePreplans(timeCodeNode({sequence("A", "{a}", {entry("{p1}", "00:00:01:000"), entry("{p2}", "00:00:02:000")})}));
    QSignalSpy called(manager, &ZTimeCodeManager::currentTimeCodePreplanChanged);
    manager->changeCurrentTimeCodePreplan(QStringLiteral("{p2}"));
    EXPECT_EQ(called.count(), 0) << "no sequence in use";
    manager->setCurrentUseOrderIndex(0);
    manager->changeCurrentTimeCodePreplan(QStringLiteral("{p9}"));
    EXPECT_EQ(called.count(), 0);
    manager->changeCurrentTimeCodePreplan(QStringLiteral("{p2}"));
    ASSERT_EQ(called.count(), 1);
    EXPECT_EQ(called.at(0).at(1).toInt(), 1);
    EXPECT_EQ(manager->currentPreplan(), nullptr) << "no such pre-plan is registered";
    QSignalSpy cleared(manager, &ZTimeCodeManager::timeCodePreplansCleared);
    manager->clearTimeCodePreplans();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(manager->currentUseOrderIndex(), -1);
    EXPECT_TRUE(manager->timeCodePreplansOrders().isEmpty());
}

TEST(TimeCodeText, ShowsTheFrameInMillisecondsMovedByTheOffset)
{
    const struct
    {
        MTCPacket tc;
        qint64 offset;
        const char *text;
    } cases[] = {
        {{1, 1, 2, 3, 12}, 0, "01:02:03:480"},  {{3, 0, 0, 0, 29}, 0, "00:00:00:966"},
        {{0, 0, 0, 59, 12}, 500, "00:01:00:000"}, {{1, 23, 59, 59, 24}, 1000, "24:00:00:960"},
        {{-1, 0, 0, 0, 0}, 0, "--:--:--:---"},  {{1, 24, 0, 0, 0}, 0, "--:--:--:---"},
        {{3, 0, 0, 0, 30}, 0, "--:--:--:---"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(timeString(entry.tc, entry.offset), QLatin1String(entry.text)) << entry.text;
}

TEST_F(TimeCodeSequences, AnIncomingTimeCodePointsAtTheLatestEntryBeforeIt)
{
    manager->loadTimeCodePreplans(timeCodeNode({sequence("A", "{a}",
                                                         {entry("{p10}", "00:00:10:000"), entry("{p20}", "00:00:20:000"),
                                                          entry("{p20b}", "00:00:20:000"), entry("{none}", "--:--:--:---")})}));
    EXPECT_FALSE(manager->preplanSeek_mtc({1, 0, 0, 15, 0}, 0)) << "no sequence in use";
    manager->setCurrentUseOrderIndex(0);
    const struct
    {
        MTCPacket tc;
        qint64 offset;
        const char *preplan;
        qint64 into;
    } cases[] = {
        {{1, 0, 0, 10, 0}, 0, "{p10}", 0},    {{1, 0, 0, 15, 5}, 0, "{p10}", 5200},
        {{1, 0, 0, 20, 0}, 0, "{p20}", 0},    {{1, 0, 0, 25, 0}, 0, "{p20}", 5000},
        {{1, 0, 0, 5, 0}, 5000, "{p10}", 0},  {{0, 0, 0, 21, 12}, 0, "{p20}", 1500},
    };
    for (const auto &entry : cases) {
        const auto seek = manager->preplanSeek_mtc(entry.tc, entry.offset);
        ASSERT_TRUE(seek) << entry.preplan << " " << int(entry.tc.sec);
        EXPECT_EQ(seek->preplanGuid, QLatin1String(entry.preplan)) << int(entry.tc.sec);
        EXPECT_EQ(seek->offset, entry.into) << int(entry.tc.sec);
    }
    EXPECT_FALSE(manager->preplanSeek_mtc({1, 0, 0, 5, 0}, 0)) << "before the first entry";
    EXPECT_FALSE(manager->preplanSeek_mtc({1, 0, 0, 10, 30}, 0)) << "an invalid time code";
}
