// State blobs: the header's layout, every kind rebuilt from every kind's blob, and damaged blobs
// refused into the undeformed object.
#include "warptestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace WarpTest;

namespace {

// A warp of each kind with its corners moved (the identity warp has none).
std::unique_ptr<CWarpHandle> editedWarp(CImageWarpType kind)
{
    auto warp = makeWarp(kind, kWidth, kHeight, kAspect);
    if (kind == None)
        return warp;
    const cv::Point2d corner = toWindow(*warp, undeformedOf(*warp, 0, 128));
    warp->MouseLButtonDown(int(std::lround(corner.x)), int(std::lround(corner.y)));
    EXPECT_TRUE(warp->IsPointSelect()) << kind;
    warp->MovePointDelta(-30.0f, 25.0f);
    if (kind == Linear) {
        warp->AddHorizontalPoints(); // ten points in all
        warp->AddVerticalPoints();
        warp->AddHorizontalPoints();
    }
    if (kind == Complex)
        warp->AddVerticalPoints();
    return warp;
}

TEST(WarpBlobs, HeaderLayoutAndSizes)
{
    keepSharedTables();
    const std::map<CImageWarpType, size_t> sizes = {{None, 113}, {Projection, 245}, {Linear, 245}, {Barrel, 501}};
    for (CImageWarpType kind : allKinds()) {
        auto warp = makeWarp(kind, kWidth, kHeight, kAspect);
        const Bytes blob = blobOf(*warp);
        if (kind == Complex) // 4 points, each 4 + 24 + 2 handles x 28
            EXPECT_EQ(blob.size(), 117u + 32 * 4 + 4 * (4 + 24 + 2 * 28));
        else
            EXPECT_EQ(blob.size(), sizes.at(kind));
        EXPECT_EQ(blob[0], 0x10 | kind);
        EXPECT_EQ(int32At(blob, 1), kWidth);
        EXPECT_EQ(int32At(blob, 5), kHeight);
        const Meshfold::Rect &orig = warp->implementation().originalRange();
        EXPECT_EQ(doubleAt(blob, 9), orig.x);
        EXPECT_EQ(doubleAt(blob, 17), orig.y);
        EXPECT_EQ(doubleAt(blob, 25), orig.w);
        EXPECT_EQ(doubleAt(blob, 33), orig.h);
        EXPECT_EQ(doubleAt(blob, 41), warp->implementation().viewRange().x);
        EXPECT_EQ(doubleAt(blob, 73 + 16), warp->implementation().windowRect().w);
        EXPECT_EQ(Bytes(blob.begin() + 105, blob.begin() + 113), Bytes({99, 255, 51, 255, 99, 255, 51, 255}));
        if (kind != None) {
            EXPECT_EQ(int32At(blob, 113), kind == Barrel ? 12 : 4);
            // The corners first: top-left, top-right, bottom-left, bottom-right
            EXPECT_EQ(blobAnchor(blob, 0), undeformedOf(*warp, 0, 0));
            EXPECT_EQ(blobAnchor(blob, 1), undeformedOf(*warp, 0, 128));
            EXPECT_EQ(blobAnchor(blob, 2), undeformedOf(*warp, 128, 0));
            EXPECT_EQ(blobAnchor(blob, 3), undeformedOf(*warp, 128, 128));
        }
        EXPECT_TRUE(CImageWarp::CheckStorageBulk(int(blob.size()), blob.data())) << kind;
        // The buffer stays the object's; the next call replaces it with the same bytes
        EXPECT_EQ(blobOf(*warp), blob);
    }
}

TEST(WarpBlobs, EveryKindFromEveryKindsBlob)
{
    keepSharedTables();
    for (CImageWarpType from : allKinds()) {
        auto source = editedWarp(from);
        const Bytes blob = blobOf(*source);
        ASSERT_TRUE(CImageWarp::CheckStorageBulk(int(blob.size()), blob.data())) << from;
        const cv::Point2d movedCorner = nodeOf(*source, 0, 128);
        for (CImageWarpType to : allKinds()) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            auto target = restoreWarp(to, blob);
            EXPECT_EQ(target->GetWarpType(), to);
            int w, h;
            target->GetWindowSize(&w, &h);
            EXPECT_EQ(w, kWidth);
            EXPECT_EQ(h, kHeight);
            EXPECT_TRUE(target->implementation().originalRange() == source->implementation().originalRange());
            EXPECT_FALSE(target->CanStatusUndo());
            EXPECT_FALSE(target->CanStatusRedo());
            EXPECT_FALSE(target->IsPointSelect());
            if (to == None || from == None) {
                EXPECT_LT(deformation(*target), 1e-9);
                continue;
            }
            // The moved corner travels to every kind with corners
            // (the barrel's corners follow their points through the boundary weights, nearly exactly)
            const double tolerance = to == Barrel ? 1e-3 : 1e-6;
            EXPECT_LT(cv::norm(nodeOf(*target, 0, 128) - movedCorner), tolerance);
            EXPECT_LT(cv::norm(nodeOf(*target, 128, 0) - undeformedOf(*target, 128, 0)), tolerance);
            if (to == from) {
                EXPECT_LT(mapDistance(*target, *source), 1e-6);
                // The same kind writes what it read (the complex kind's corners first as well)
                EXPECT_EQ(blobOf(*target), blob);
            }
        }
    }
}

TEST(WarpBlobs, SameKindRoundTripKeepsEverything)
{
    keepSharedTables();
    for (CImageWarpType kind : allKinds()) {
        auto source = editedWarp(kind);
        const Bytes blob = blobOf(*source);
        auto copy = restoreWarp(kind, blob);
        const Bytes again = blobOf(*copy);
        if (kind == Projection || kind == Barrel) {
            // These refit the view on restoring: same points, maybe a new view
            EXPECT_EQ(Bytes(again.begin() + 113, again.end()), Bytes(blob.begin() + 113, blob.end())) << kind;
        } else {
            EXPECT_EQ(again, blob) << kind;
        }
        EXPECT_LT(mapDistance(*copy, *source), 1e-6) << kind;
    }
}

struct Damage {
    const char *name;
    std::function<void(Bytes &)> apply;
    bool headerSound;      // the header's window survives
    bool everyKind = true; // restored into every kind (else into the light kinds and its own)
};

// Made once per kind: the edits of the complex kind are the slow part of these tests
const Bytes &blobOfKind(CImageWarpType kind)
{
    static std::map<CImageWarpType, Bytes> blobs;
    if (!blobs.count(kind))
        blobs[kind] = blobOf(*editedWarp(kind));
    return blobs[kind];
}

TEST(DamagedWarpBlobs, GiveTheUndeformedObject)
{
    keepSharedTables();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<CImageWarpType, Damage>> cases;
    const auto add = [&](CImageWarpType source, Damage d) { cases.push_back({source, d}); };
    // The header's damages do not depend on the writer: two writers suffice
    for (CImageWarpType kind : {Linear, Complex}) {
        add(kind, {"112 bytes", [](Bytes &b) { b.resize(112); }, false, kind == Complex});
        add(kind, {"empty", [](Bytes &b) { b.clear(); }, false, false});
        add(kind, {"kind 3", [](Bytes &b) { b[0] = 0x13; }, true, kind == Complex});
        add(kind, {"W 0", [](Bytes &b) { putInt32(b, 1, 0); }, false, false});
        add(kind, {"H 100000", [](Bytes &b) { putInt32(b, 5, 100000); }, false, false});
        add(kind, {"W 20", [](Bytes &b) { putInt32(b, 1, 20); }, false, false});
        add(kind, {"NaN original width", [nan](Bytes &b) { putDouble(b, 25, nan); }, false, false});
        add(kind, {"negative view height", [](Bytes &b) { putDouble(b, 65, -3); }, false, false});
        add(kind, {"infinite window x", [](Bytes &b) { putDouble(b, 73, std::numeric_limits<double>::infinity()); }, false, false});
        add(kind, {"one byte more", [](Bytes &b) { b.push_back(0); }, true, false});
    }
    for (CImageWarpType kind : {None, Projection, Barrel}) {
        add(kind, {"112 bytes", [](Bytes &b) { b.resize(112); }, false, false});
        add(kind, {"kind 3", [](Bytes &b) { b[0] = 0x13; }, true, false});
        add(kind, {"one byte more", [](Bytes &b) { b.push_back(0); }, true, kind == Barrel});
    }
    for (int k = 6; k <= 15; ++k)
        add(Projection, {"kind 6 to 15", [k](Bytes &b) { b[0] = uint8_t(0x10 | k); }, true, false});
    for (CImageWarpType kind : {Projection, Linear, Complex, Barrel}) {
        for (int n : {0, 2, 1090, -1, 5, 11})
            add(kind, {"N", [n](Bytes &b) { putInt32(b, 113, n); }, true, false});
        add(kind, {"N past size", [](Bytes &b) { putInt32(b, 113, int32At(b, 113) + 1); }, true, false});
        add(kind, {"NaN control", [nan](Bytes &b) { putDouble(b, 117 + 16 * size_t(int32At(b, 113)) + 8, nan); }, true, kind == Complex});
        add(kind, {"huge anchor", [](Bytes &b) { putDouble(b, 117 + 16 * 5, 1e300); }, true, false});
        add(kind, {"corner anchor moved", [](Bytes &b) { putDouble(b, 117, doubleAt(b, 117) + 0.5); }, true, false});
        add(kind, {"cut in the lists", [](Bytes &b) { b.resize(117 + 16 * size_t(int32At(b, 113))); }, true, false});
    }
    // Complex records: 6 points of R = 2, C = 1 (row-major), each with its size word
    const auto recordAt = [](const Bytes &b, int k) {
        size_t at = 117 + 32 * size_t(int32At(b, 113));
        for (int i = 0; i < k; ++i)
            at += 4 + size_t(int32At(b, at));
        return at;
    };
    add(Complex, {"record size wrong", [&](Bytes &b) { putInt32(b, recordAt(b, 1), 51); }, true, false});
    add(Complex, {"record size past end", [&](Bytes &b) { putInt32(b, recordAt(b, 5), 1 << 30); }, true, false});
    add(Complex, {"record out of order", [&](Bytes &b) { putInt32(b, recordAt(b, 1) + 4 + 16, 0); }, true});
    add(Complex, {"record row wrong", [&](Bytes &b) { putInt32(b, recordAt(b, 2) + 4 + 20, 63); }, true, false});
    add(Complex, {"handle code wrong", [&](Bytes &b) { putInt32(b, recordAt(b, 0) + 4 + 24 + 24, 3); }, true, false});
    add(Complex, {"NaN spacing", [&](Bytes &b) { putDouble(b, recordAt(b, 4) + 4 + 24 + 16, nan); }, true, false});
    add(Complex, {"records cut", [](Bytes &b) { b.resize(b.size() - 1); }, true, false});
    add(Barrel, {"barrel with 4 points", [](Bytes &b) {
            Bytes linear = blobOf(*makeWarp(Linear, kWidth, kHeight, kAspect));
            linear[0] = 0x15;
            b = linear;
        }, true});

    for (const auto &[source, damage] : cases) {
        Bytes blob = blobOfKind(source);
        damage.apply(blob);
        EXPECT_FALSE(CImageWarp::CheckStorageBulk(int(blob.size()), blob.data())) << damage.name << " of " << source;
        for (CImageWarpType to : allKinds()) {
            // The kinds with weight tables take a tenth of a second per restore: a selection
            if ((to == Barrel || to == Complex) && to != source && !damage.everyKind)
                continue;
            SCOPED_TRACE(testing::Message() << damage.name << " of kind " << source << " into " << to);
            auto warp = restoreWarp(to, blob);
            EXPECT_EQ(warp->GetWarpType(), to);
            EXPECT_LT(deformation(*warp), 1e-6);
            EXPECT_FALSE(warp->CanStatusUndo());
            int w, h;
            warp->GetWindowSize(&w, &h);
            EXPECT_EQ(w, damage.headerSound ? kWidth : 1920);
            EXPECT_EQ(h, damage.headerSound ? kHeight : 1080);
            const float *map = warp->GetWarpMap();
            for (int n = 0; n < 129 * 129 * 2; ++n)
                ASSERT_TRUE(std::isfinite(map[n]));
            // The refused object edits like any other
            if (to == Projection || to == Linear) {
                warp->StatusReset();
                EXPECT_TRUE(warp->CanStatusUndo());
            }
        }
    }
}

TEST(WarpBlobs, CheckStorageBulkRefusesNullAndNegativeSizes)
{
    EXPECT_FALSE(CImageWarp::CheckStorageBulk(0, nullptr));
    EXPECT_FALSE(CImageWarp::CheckStorageBulk(-113, nullptr));
    CImageNoneWarp warp(640, 480, 1.77f);
    Bytes blob = blobOf(warp);
    EXPECT_TRUE(CImageWarp::CheckStorageBulk(113, blob.data()));
    EXPECT_FALSE(CImageWarp::CheckStorageBulk(112, blob.data()));
    CImageNoneWarp fresh(-1, nullptr);
    int w, h;
    fresh.GetWindowSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

} // namespace
