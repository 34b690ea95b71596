// Key-frame lines: evaluation, handles, edits, selection and the stored points.
#include <QDataStream>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "surfaces/timeline/effects/zeffectline.h"

namespace {
_Attribute percent(int bounds = 3)
{
    return _Attribute{"透明度", "%1%", bounds, 0, 100, true};
}

// A line without item (start 0) holding the key frames, in the given order.
struct LineFixture
{
    explicit LineFixture(const QList<ZEffectPoint> &keys, double value = 0, int bounds = 3)
        : line(nullptr, 0, percent(bounds), value)
    {
        for (const ZEffectPoint &key : keys) {
            auto &points = line.points();
            points.insert(std::prev(points.end()), key);
        }
        line.sortPoints();
        line.clearSelection();
    }
    ZEffectLine::Pos at(int index) { return std::next(line.points().begin(), index); }
    ZEffectLine line;
};

ZEffectPoint smooth(int time, double value)
{
    ZEffectPoint p(time, value);
    p.pointType = ZEffectPoint::PointSmooth;
    return p;
}
} // namespace

TEST(EffectLine, ANewLineIsFlatBetweenItsEndPoints)
{
    ZEffectLine line(nullptr, 0, percent(), 40);
    EXPECT_FALSE(line.hasKeyFrames());
    ASSERT_EQ(line.points().size(), 2u);
    EXPECT_EQ(line.points().front().time, -86400000);
    EXPECT_EQ(line.points().back().time, 86400000);
    struct Case
    {
        double time;
        double value;
    };
    for (const Case &c : {Case{-86399999, 40}, Case{0, 40}, Case{86400000, 40}, Case{-86400000, 0}, Case{86400001, 0}})
        EXPECT_DOUBLE_EQ(line.valueAt(c.time), c.value) << c.time;
    EXPECT_EQ(QByteArray::fromBase64(line.writePoints().toString().toLatin1()).size(), 40);
}

TEST(EffectLine, LinearSegmentsInterpolate)
{
    LineFixture f({ZEffectPoint(0, 0), ZEffectPoint(1000, 10)});
    EXPECT_DOUBLE_EQ(f.line.valueAt(250), 2.5);
    EXPECT_DOUBLE_EQ(f.line.valueAt(1000), 10);
    EXPECT_DOUBLE_EQ(f.line.valueAt(0), 0);
    EXPECT_EQ(f.line.valueText(250), "3%");
    LineFixture one({ZEffectPoint(10000, 100)});
    EXPECT_NEAR(one.line.valueAt(0), 100.0 * 86400000 / (86400000 + 10000), 1e-9);
}

TEST(EffectLine, ASmoothMiddleKeyFrameGetsHandlesAlongItsChord)
{
    LineFixture f({ZEffectPoint(0, 0), smooth(500, 50), ZEffectPoint(1000, 100)});
    const ZEffectPoint &middle = *f.at(2);
    EXPECT_EQ(middle.inHandle, QPointF(-250, -25));
    EXPECT_EQ(middle.outHandle, QPointF(250, 25));
    EXPECT_NEAR(f.line.valueAt(250), 25, 0.5);
    LineFixture outer({smooth(0, 0), smooth(1000, 100)});
    EXPECT_EQ(outer.at(1)->inHandle, QPointF());
    EXPECT_EQ(outer.at(2)->outHandle, QPointF());
    // Made linear, the point drops its handles
    f.line.setPointType(f.at(2), ZEffectPoint::PointLinear);
    EXPECT_EQ(f.at(2)->inHandle, QPointF());
}

TEST(EffectLine, SetValueAtMovesANearKeyFrameOrInsertsOne)
{
    LineFixture f({ZEffectPoint(1000, 10)});
    QSignalSpy changed(&f.line, &ZEffectLine::lineChanged);
    f.line.setValueAt(1000, f.line.valueAt(1000) + 0.005, true);
    EXPECT_EQ(changed.count(), 0) << "within 0.01";
    f.line.setValueAt(1080, 30, true);
    ASSERT_EQ(f.line.points().size(), 3u);
    EXPECT_EQ(f.at(1)->time, 1080);
    EXPECT_DOUBLE_EQ(f.at(1)->value, 30);
    f.line.setValueAt(1230, 60, true);
    ASSERT_EQ(f.line.points().size(), 4u);
    EXPECT_EQ(f.at(2)->time, 1230);
    f.line.setValueAt(500, 5, true);
    EXPECT_EQ(f.at(1)->time, 500) << "in time order";
    EXPECT_EQ(changed.count(), 3);

    ZEffectLine flat(nullptr, 0, percent(), 0);
    flat.setValueAt(7000, 70, false);
    EXPECT_DOUBLE_EQ(flat.valueAt(-5000000), 70);
    EXPECT_DOUBLE_EQ(flat.valueAt(5000000), 70);
    EXPECT_FALSE(flat.hasKeyFrames());
}

TEST(EffectLine, PointsReadBackExactly)
{
    LineFixture f({ZEffectPoint(0, 0.125), smooth(400, 33.3), ZEffectPoint(900, -7.5)});
    const QVariant text = f.line.writePoints();
    EXPECT_EQ(QByteArray::fromBase64(text.toString().toLatin1()).size(), 8 + 5 * 16);
    ZEffectLine copy(nullptr, 0, percent(), 99);
    copy.select(copy.points().begin());
    copy.readPoints(text);
    EXPECT_TRUE(copy.selection().empty()) << "reading empties the selection";
    ASSERT_EQ(copy.points().size(), 5u);
    auto a = f.line.points().begin();
    for (auto b = copy.points().begin(); b != copy.points().end(); ++a, ++b) {
        EXPECT_EQ(a->time, b->time);
        EXPECT_EQ(a->value, b->value);
        EXPECT_EQ(a->pointType, b->pointType);
        EXPECT_EQ(a->inHandle, b->inHandle);
    }
    // Under two points: ignored
    QByteArray one;
    QDataStream out(&one, QIODevice::WriteOnly);
    out << quint64(1) << qint32(5) << 1.0 << qint32(0);
    copy.readPoints(QString::fromLatin1(one.toBase64()));
    EXPECT_EQ(copy.points().size(), 5u);
    copy.readPoints(QStringLiteral("not base64 !!"));
    EXPECT_EQ(copy.points().size(), 5u);
}

TEST(EffectLine, TheBoundPackCarriesRangeAndPoints)
{
    LineFixture f({ZEffectPoint(100, 20)});
    ZDataPack pack = f.line.pack();
    EXPECT_EQ(pack.name(), "effectLine");
    pack.updateBoundValues();
    ZDataPack stored = ZDataPack::fromByteArray(pack.clone().toByteArray());
    ZEffectLine back(nullptr, 0, percent(), 0);
    back.setPack(stored);
    ASSERT_EQ(back.points().size(), 3u);
    EXPECT_DOUBLE_EQ(back.valueAt(100), 20);
    EXPECT_DOUBLE_EQ(back.displayMax(), 100);
}

TEST(EffectLine, EndPointsAreNeverSelectedOrDeleted)
{
    LineFixture f({ZEffectPoint(0, 10), ZEffectPoint(500, 20)});
    f.line.select(f.line.points().begin());
    EXPECT_TRUE(f.line.selection().empty());
    f.line.selectWhere([](std::vector<ZEffectLine::Pos> &taken, ZEffectLine::Pos p, int) { taken.push_back(p); });
    EXPECT_EQ(f.line.selection().size(), 2u);
    f.line.deleteSelected();
    EXPECT_EQ(f.line.points().size(), 2u);
    EXPECT_FALSE(f.line.hasKeyFrames());
}

TEST(EffectLine, SelectionRangesKeepNeighboursAndLimits)
{
    LineFixture f({ZEffectPoint(0, 10), ZEffectPoint(500, 100), ZEffectPoint(800, 20)});
    f.line.select(f.at(2));
    EXPECT_EQ(f.line.selectionShiftRange(), qMakePair(-500, 300));
    EXPECT_EQ(f.line.selectionValueRange(), qMakePair(-100.0, 0.0));
    LineFixture soft({ZEffectPoint(0, 10)}, 0, 0);
    soft.line.select(soft.at(1));
    EXPECT_EQ(soft.line.selectionValueRange(), qMakePair(-999999999.0, 999999999.0));
    soft.line.moveSelection(0, 140);
    EXPECT_DOUBLE_EQ(soft.line.displayMax(), 150) << "a soft maximum widens the drawn range";
}

TEST(EffectLine, PastedPointsFollowEqualTimesAndAreSelected)
{
    LineFixture f({ZEffectPoint(100, 1)});
    f.line.select(f.at(1));
    f.line.insertPoints({ZEffectPoint(100, 2), ZEffectPoint(50, 3)});
    ASSERT_EQ(f.line.points().size(), 5u);
    EXPECT_DOUBLE_EQ(f.at(1)->value, 3);
    EXPECT_DOUBLE_EQ(f.at(2)->value, 1);
    EXPECT_DOUBLE_EQ(f.at(3)->value, 2);
    EXPECT_EQ(f.line.selection().size(), 3u);
}
