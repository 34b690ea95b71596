#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>

#include "base/common/widgets/zmirrorretreat.h"

namespace mirrortest {
// An editor whose whole state is one number; counts its saves and loads.
struct Editor
{
    int value = 0;
    int saves = 0;
    int loads = 0;
    ZMirrorRetreat retreat;

    Editor()
    {
        retreat.setCallbacks(
            [this](QDataStream &in) {
                ++loads;
                in >> value;
                // Changes made while loading must not be recorded
                retreat.record();
            },
            [this](QDataStream &out) {
                ++saves;
                out << value;
            });
    }
    void change(int v)
    {
        retreat.record();
        value = v;
    }
};
} // namespace mirrortest

TEST(MirrorRetreat, FreshObjectIsOldestAndNewest)
{
    ZMirrorRetreat retreat;
    EXPECT_TRUE(retreat.isOldest());
    EXPECT_TRUE(retreat.isNewest());
    EXPECT_EQ(retreat.position(), 0);
}

TEST(MirrorRetreat, RecordDoesNothingBeforeStart)
{
    mirrortest::Editor e;
    e.change(1);
    e.change(2);
    EXPECT_EQ(e.saves, 0);
    EXPECT_TRUE(e.retreat.isOldest());
    e.retreat.undo();
    EXPECT_EQ(e.loads, 0);
    EXPECT_EQ(e.value, 2);
}

TEST(MirrorRetreat, UndoRestoresAndRedoReturns)
{
    mirrortest::Editor e;
    e.value = 10; // state A
    e.retreat.start();
    e.change(20); // A written into node 1, now B
    EXPECT_EQ(e.saves, 1);
    EXPECT_FALSE(e.retreat.isOldest());
    EXPECT_TRUE(e.retreat.isNewest());

    e.retreat.undo(); // B written into node 2, A loaded
    EXPECT_EQ(e.value, 10);
    EXPECT_EQ(e.saves, 2);
    EXPECT_TRUE(e.retreat.isOldest());
    EXPECT_FALSE(e.retreat.isNewest());
    EXPECT_EQ(e.retreat.position(), 0);

    e.retreat.redo();
    EXPECT_EQ(e.value, 20);
    EXPECT_EQ(e.retreat.position(), 1);
    EXPECT_TRUE(e.retreat.isNewest());
    e.retreat.redo(); // nothing newer
    EXPECT_EQ(e.value, 20);
    EXPECT_EQ(e.loads, 2);
    EXPECT_TRUE(e.retreat.isRecordingAllowed());
}

TEST(MirrorRetreat, RecordAfterUndoDropsTheRedoBranch)
{
    mirrortest::Editor e;
    e.retreat.start();
    e.change(1);
    e.change(2);
    e.change(3);
    e.retreat.undo();
    e.retreat.undo();
    EXPECT_EQ(e.value, 1);
    e.change(7);
    EXPECT_TRUE(e.retreat.isNewest());
    e.retreat.redo();
    EXPECT_EQ(e.value, 7);
    e.retreat.undo();
    EXPECT_EQ(e.value, 1);
    e.retreat.undo();
    EXPECT_EQ(e.value, 0);
    EXPECT_TRUE(e.retreat.isOldest());
}

TEST(MirrorRetreat, KeepsTwentyStepsAndFreesTheOldest)
{
    mirrortest::Editor e;
    e.retreat.start();
    for (int i = 1; i <= 21; ++i)
        e.change(i);
    EXPECT_EQ(e.retreat.position(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(e.retreat.isOldest()) << i;
        e.retreat.undo();
    }
    EXPECT_EQ(e.value, 1); // state 0 was the first snapshot and has been freed
    EXPECT_TRUE(e.retreat.isOldest());
    const int loads = e.loads;
    e.retreat.undo();
    EXPECT_EQ(e.value, 1);
    EXPECT_EQ(e.loads, loads);
    for (int i = 0; i < 20; ++i)
        e.retreat.redo();
    EXPECT_EQ(e.value, 21);
}

TEST(MirrorRetreat, EditorCanSuspendRecording)
{
    mirrortest::Editor e;
    e.retreat.start();
    e.retreat.setRecordingAllowed(false);
    e.change(5);
    e.retreat.setRecordingAllowed(true);
    EXPECT_TRUE(e.retreat.isOldest());
}

TEST(MirrorRetreat, EmptySnapshotStillCountsAsWritten)
{
    ZMirrorRetreat retreat;
    int saves = 0;
    retreat.setCallbacks([](QDataStream &) {}, [&saves](QDataStream &) { ++saves; });
    retreat.start();
    retreat.record();
    retreat.undo(); // the present state is written once even though it is empty
    retreat.redo();
    retreat.undo();
    EXPECT_EQ(saves, 2);
}

TEST(MirrorRetreat, UndoAndRedoAreSlots)
{
    mirrortest::Editor e;
    e.retreat.start();
    e.change(3);
    QMetaObject::invokeMethod(&e.retreat, "undo");
    EXPECT_EQ(e.value, 0);
    QMetaObject::invokeMethod(&e.retreat, "redo");
    EXPECT_EQ(e.value, 3);
}
