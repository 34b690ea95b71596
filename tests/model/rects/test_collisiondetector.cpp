// Snapping of a moving rectangle to the edges and corners of its neighbours.

#include <gtest/gtest.h>

#include "rectsengine.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrectcollisiondetector.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zpointrect.h"
#include "base/core/zshowengine.h"

using rectstest::box;

namespace collisiondetectortest {

// A view showing the canvas at a zoom: one view pixel is `units` canvas units.
class ZoomMapper : public ZPointRectMapper
{
public:
    explicit ZoomMapper(int units) : units(units) {}
    PointRect mapToView(const PointRect &rect) const override { return rect; }
    PointRect mapToCanvas(const PointRect &rect) const override { return rect; }
    int toCanvasLength(int length) const override { return length * units; }
    int units;
};

// A, B (left, right) side by side 5 apart: the fixture of most cases.
class Collision : public ::testing::Test
{
protected:
    ZoomMapper mapper{1};
    ZRectCollisionDetector detector{&mapper};
    static constexpr int A = 1;
    static constexpr int B = 2;
    static constexpr int Both = ZRectCollisionDetector::SnapCorners | ZRectCollisionDetector::SnapEdges;
};

} // namespace collisiondetectortest

using namespace collisiondetectortest;

TEST_F(Collision, RightEdgeSnapsToTheNeighboursLeftEdgeWithAGuideSpanningBoth)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    detector.addRect(B, box(105, 20, 100, 100), 1, Both);
    ASSERT_EQ(detector.snapDistance(), 10);
    const QList<EdgeSnap> snaps = detector.edgeSnaps(A, 8);
    ASSERT_EQ(snaps.size(), 1);
    EXPECT_EQ(snaps[0].relation, 8);
    EXPECT_EQ(snaps[0].otherRectId, B);
    EXPECT_EQ(snaps[0].targetEdge, 0);
    const PointRect &guide = snaps[0].guide;
    for (const PointD &corner : guide.pt)
        EXPECT_EQ(corner.x, 105);
    EXPECT_EQ(guide.pt[0].y, 0) << "the smaller top";
    EXPECT_EQ(guide.pt[3].y, 120) << "the larger bottom";

    // With every relation: right to left, then top to top, then bottom to bottom, in edge order
    const QList<EdgeSnap> all = detector.edgeSnaps(A, 255);
    QList<int> relations;
    for (const EdgeSnap &snap : all)
        relations << snap.relation;
    EXPECT_EQ(relations, QList<int>({8}));
    detector.updateRect(B, box(105, 0, 100, 100));
    relations.clear();
    for (const EdgeSnap &snap : detector.edgeSnaps(A, 255))
        relations << snap.relation;
    EXPECT_EQ(relations, QList<int>({8, 16, 64}));
    const EdgeSnap top = detector.edgeSnaps(A, 16).value(0);
    EXPECT_EQ(top.targetEdge, 2);
    EXPECT_EQ(top.guide.pt[0].x, 0);
    EXPECT_EQ(top.guide.pt[1].x, 205);
    EXPECT_EQ(top.guide.pt[1].y, 0);
}

TEST_F(Collision, TheEdgeAtOrBelowWinsOverANearerOneAbove)
{
    detector.addRect(A, box(50, 0, 50, 100), 1, Both);
    detector.addRect(B, box(-100, 200, 193, 100), 1, Both); // right edge at 93
    detector.addRect(3, box(101, 400, 100, 100), 1, Both);  // left edge at 101
    const QList<EdgeSnap> snaps = detector.edgeSnaps(A, 0x0f);
    ASSERT_EQ(snaps.size(), 1);
    EXPECT_EQ(snaps[0].otherRectId, B);
    EXPECT_EQ(snaps[0].relation, 4) << "right to right";
    EXPECT_EQ(snaps[0].guide.pt[0].x, 93);
}

TEST_F(Collision, DistanceMustBeStrictlyBelowTheSnapDistance)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    detector.addRect(B, box(110, 500, 100, 100), 1, Both);
    EXPECT_TRUE(detector.edgeSnaps(A, 255).isEmpty()) << "exactly D away";
    detector.updateRect(B, box(109, 500, 100, 100));
    EXPECT_EQ(detector.edgeSnaps(A, 255).size(), 1);
    // Zoomed out, ten view pixels are more canvas units
    mapper.units = 0;
    EXPECT_TRUE(detector.edgeSnaps(A, 255).isEmpty()) << "no distance, no snapping";
    mapper.units = 4;
    detector.updateRect(B, box(139, 500, 100, 100));
    EXPECT_EQ(detector.edgeSnaps(A, 255).size(), 1);
}

TEST_F(Collision, AFoundRelationOutsideTheMaskGivesNothingForThatEdge)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    detector.addRect(B, box(105, 500, 100, 100), 1, Both);
    // Right to left is found first; the mask wants left to left only
    EXPECT_TRUE(detector.edgeSnaps(A, 1).isEmpty());
    EXPECT_TRUE(detector.edgeSnaps(A, 0xf0).isEmpty()) << "no horizontal neighbour near";
}

TEST_F(Collision, CornerFlagsOnlyNeitherSnapEdgesNorOfferThem)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, ZRectCollisionDetector::SnapCorners);
    detector.addRect(B, box(105, 0, 100, 100), 1, Both);
    EXPECT_TRUE(detector.edgeSnaps(A, 255).isEmpty());
    EXPECT_FALSE(detector.vertexSnaps(A, false).isEmpty()) << "its corners still snap";
    EXPECT_TRUE(detector.edgeSnaps(B, 255).isEmpty()) << "others' edges do not snap to its edges";
    detector.setSnapFlags(A, Both);
    EXPECT_FALSE(detector.edgeSnaps(B, 255).isEmpty());
    detector.setSnapFlags(A, 0);
    EXPECT_TRUE(detector.vertexSnaps(A, false).isEmpty());
}

TEST_F(Collision, CornersSnapNearestFirstAndNearestOnly)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    detector.addRect(B, box(-50, -50, 47, 50), 1, Both);  // bottom-right corner (-3, 0): 3 from A's top-left
    detector.addRect(3, box(105, 100, 95, 100), 1, Both); // top-left corner (105, 100): 5 from A's bottom-right
    const QList<VertexSnap> all = detector.vertexSnaps(A, false);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].cornerKind, 1);
    EXPECT_EQ(all[0].distance, 3);
    EXPECT_EQ(all[0].target, QPointF(-3, 0));
    EXPECT_EQ(all[1].cornerKind, 4);
    EXPECT_EQ(all[1].distance, 5);
    EXPECT_EQ(all[1].target, QPointF(105, 100));
    const QList<VertexSnap> nearest = detector.vertexSnaps(A, true);
    ASSERT_EQ(nearest.size(), 1);
    EXPECT_EQ(nearest[0].cornerKind, 1);
}

TEST_F(Collision, RegistrationTruncatesUpdatesRoundHalvesToEven)
{
    detector.addRect(A, box(0, 0, 100.9, 100), 1, Both); // right edge 100.9 -> 100
    detector.addRect(B, box(109.9, 0, 50, 100), 1, Both); // left edge 109.9 -> 109
    EXPECT_EQ(detector.edgeSnaps(A, 8).size(), 1) << "9 apart once truncated";
    detector.updateRect(A, box(0, 0, 99.5, 100)); // 99.5 -> 100 (even)
    EXPECT_EQ(detector.edgeSnaps(A, 8).size(), 1);
    detector.updateRect(A, box(0, 0, 98.5, 100)); // 98.5 -> 98: 11 apart
    EXPECT_TRUE(detector.edgeSnaps(A, 8).isEmpty());
}

TEST_F(Collision, SecondRegistrationRemovalAndUnknownIds)
{
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    detector.addRect(B, box(105, 0, 100, 100), 1, Both);
    detector.addRect(A, box(500, 500, 10, 10), 1, 0);
    EXPECT_EQ(detector.edgeSnaps(A, 8).size(), 1) << "the second registration changed nothing, not even the flags";
    EXPECT_TRUE(detector.edgeSnaps(99, 255).isEmpty());
    EXPECT_TRUE(detector.vertexSnaps(99, false).isEmpty());
    detector.updateRect(99, box(0, 0, 1, 1));
    detector.setSnapFlags(99, 3);
    detector.removeRect(99);
    detector.removeRect(B);
    EXPECT_FALSE(detector.contains(B));
    EXPECT_TRUE(detector.edgeSnaps(A, 255).isEmpty());
}

TEST_F(Collision, RenderRectanglesRegisterUnderTheirIdWithTheirConditions)
{
    ZShowEngine::setPlayer(nullptr);
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    st_RenderRectInfo info;
    info.dstRect = box(0, 0, 100, 100);
    ZRenderRectBase *a = rects->addRenderRect(info);
    info.dstRect = box(105, 0, 100, 100);
    ZRenderRectBase *b = rects->addRenderRect(info);
    detector.addRect(a, 1, Both);
    detector.addRect(b, 1, Both);
    EXPECT_TRUE(detector.contains(a->id()));
    const QList<EdgeSnap> snaps = detector.edgeSnaps(a->id(), 8);
    ASSERT_EQ(snaps.size(), 1);
    EXPECT_EQ(snaps[0].otherRectId, b->id());

    EXPECT_TRUE(a->collisionChecked()) << "no condition";
    a->setCollisionCondition([](ZRenderRectBase *rect) { return rect->isVisible(); });
    EXPECT_TRUE(a->collisionChecked());
    a->setVisible(false);
    EXPECT_FALSE(a->collisionChecked());
    rects->removeRenderRects({a, b});
}

// A rectangle dragged in steps through a crowd (past many neighbours' edges and corners, back and
// forth) snaps after each step exactly as on a detector that registered
// every rectangle where it now is.
TEST_F(Collision, ADraggedRectangleSnapsAsIfRegisteredAfreshAfterEachStep)
{
    const auto crowd = [](ZRectCollisionDetector &d) {
        for (int i = 0; i < 60; ++i) {
            const int x = (i % 10) * 130 + (i % 3) * 7;
            const int y = (i / 10) * 140 + (i % 4) * 5;
            d.addRect(10 + i, box(x, y, 100 + (i % 5), 100), 1, i % 7 == 0 ? ZRectCollisionDetector::SnapCorners : Both);
        }
    };
    crowd(detector);
    detector.addRect(A, box(0, 0, 100, 100), 1, Both);
    for (int step = 0; step < 120; ++step) {
        const int dir = (step / 40) % 2 == 0 ? 1 : -1;
        const double x = 3 + step * 11 * dir + (dir < 0 ? 900 : 0);
        const double y = 2 + step * 6;
        const PointRect at = box(x, y, 100, 100);
        detector.updateRect(A, at);

        ZRectCollisionDetector fresh(&mapper);
        crowd(fresh);
        fresh.addRect(A, at, 1, Both);
        SCOPED_TRACE(step);
        const QList<EdgeSnap> edges = detector.edgeSnaps(A, 255);
        const QList<EdgeSnap> expectedEdges = fresh.edgeSnaps(A, 255);
        ASSERT_EQ(edges.size(), expectedEdges.size());
        for (int i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(edges[i].relation, expectedEdges[i].relation);
            EXPECT_EQ(edges[i].otherRectId, expectedEdges[i].otherRectId);
            EXPECT_TRUE(pointRectEquals(edges[i].guide, expectedEdges[i].guide));
        }
        const QList<VertexSnap> corners = detector.vertexSnaps(A, false);
        const QList<VertexSnap> expectedCorners = fresh.vertexSnaps(A, false);
        ASSERT_EQ(corners.size(), expectedCorners.size());
        for (int i = 0; i < corners.size(); ++i) {
            EXPECT_EQ(corners[i].cornerKind, expectedCorners[i].cornerKind);
            EXPECT_EQ(corners[i].target, expectedCorners[i].target);
            EXPECT_EQ(corners[i].distance, expectedCorners[i].distance);
        }
        // A neighbour sees the dragged rectangle where it now is
        const QList<EdgeSnap> seen = detector.edgeSnaps(25, 255);
        const QList<EdgeSnap> expectedSeen = fresh.edgeSnaps(25, 255);
        ASSERT_EQ(seen.size(), expectedSeen.size());
        for (int i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i].otherRectId, expectedSeen[i].otherRectId);
    }
}
