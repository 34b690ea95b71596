// The warp and blend manager's stored streams and helpers: CRC-32, warp and blend streams read
// and written for every kind, damaged and foreign input refused, blend sizes, the window layout
// and destination helpers, the entries' texts and the page map on project close.

#include <gtest/gtest.h>

#include <QDataStream>
#include <cstring>
#include <QDialog>
#include <QPointer>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/stage/zscreenitem.h"

namespace {

QByteArray decoded(const QString &text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

QString encoded(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// A warp stream built by hand: version, kind, checksum, length, the state bytes.
QString warpStream(qint32 version, qint32 kind, const QByteArray &state, quint32 checksum, qint32 length)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << version << kind << checksum << length;
    out.writeRawData(state.constData(), state.size());
    return encoded(bytes);
}

QByteArray stateOf(CImageWarp &warp)
{
    int size = 0;
    unsigned char *bytes = nullptr;
    warp.OutputStorageBulk(&size, &bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

quint32 crc(const QByteArray &bytes)
{
    return ZDeforMergeManager::crcUpdate(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.constData()));
}

class Streams : public ::testing::Test
{
protected:
    void TearDown() override
    {
        manager->removeWatchData(&screen);
        manager->removeWatchData(&other);
    }
    ZDeforMergeManager *manager = DeforMergeManagerGetter();
    ZScreenItem screen{"{7A1D0000-0000-4000-8000-0000000000A1}"};
    ZScreenItem other{"{7A1D0000-0000-4000-8000-0000000000A2}"};
};

} // namespace

TEST(StreamChecksum, IsTheIeeeCrc)
{
    EXPECT_EQ(ZDeforMergeManager::crcUpdate(9, reinterpret_cast<const unsigned char *>("123456789")), 0xCBF43926u);
    EXPECT_EQ(ZDeforMergeManager::crcUpdate(0, nullptr), 0u);
    EXPECT_EQ(ZDeforMergeManager::crcUpdate(1, reinterpret_cast<const unsigned char *>("a")), 0xE8B7BE43u);
}

TEST_F(Streams, EveryWarpKindReadsBackAsItsKind)
{
    CImageLinearWarp linear(640, 360, 1.77f);
    CImageProjectionWarp projection(640, 360, 1.77f);
    CImageComplexWarp complex(640, 360, 1.77f);
    CImageBarrelWarp barrel(640, 360, 1.77f);
    const struct {
        CImageWarp *warp;
        qint32 streamKind;
        CImageWarpType type;
    } cases[] = {{&linear, 0, Linear}, {&projection, 1, Projection}, {&complex, 2, Complex}, {&barrel, 3, Barrel}};
    for (const auto &c : cases) {
        const QString text = ZDeforMergeManager::deforStreamOf(c.warp);
        EXPECT_FALSE(text.contains('\n'));
        const QByteArray bytes = decoded(text);
        QDataStream in(bytes);
        qint32 version = 0, kind = -1, length = -1;
        quint32 checksum = 0;
        in >> version >> kind >> checksum >> length;
        EXPECT_EQ(version, 1001);
        EXPECT_EQ(kind, c.streamKind) << "the stream's own number, not the library's " << int(c.type);
        const QByteArray state = stateOf(*c.warp);
        EXPECT_EQ(length, state.size());
        EXPECT_EQ(bytes.mid(16), state);
        EXPECT_EQ(checksum, crc(state)) << "the checksum covers the state only";
        const std::shared_ptr<CImageWarp> back = ZDeforMergeManager::createDeforByStream(text);
        ASSERT_TRUE(back) << c.streamKind;
        EXPECT_EQ(back->GetWarpType(), c.type);
        EXPECT_EQ(std::memcmp(back->GetWarpMap(), c.warp->GetWarpMap(), 129 * 129 * 8), 0) << "the same map";
    }
}

TEST_F(Streams, DamagedOrForeignWarpStreamsAreRefused)
{
    CImageProjectionWarp warp(640, 360, 1.77f);
    const QByteArray state = stateOf(warp);
    const quint32 sum = crc(state);
    QByteArray flipped = state;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x01);
    QByteArray garbage(state.size(), 'x');
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"not Base64 of a stream", QStringLiteral("hello")},
        {"version 1000", warpStream(1000, 1, state, sum, state.size())},
        {"version 1002", warpStream(1002, 1, state, sum, state.size())},
        {"one bit of the state", warpStream(1001, 1, flipped, sum, flipped.size())},
        {"unknown kind", warpStream(1001, 4, state, sum, state.size())},
        {"negative length", warpStream(1001, 1, state, sum, -1)},
        {"length past the data", warpStream(1001, 1, state, sum, state.size() + 1)},
        {"a checksummed blob that is no warp", warpStream(1001, 1, garbage, crc(garbage), garbage.size())},
        {"over 16 MiB of text", QString(16 * 1024 * 1024 + 4, QLatin1Char('A'))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(ZDeforMergeManager::createDeforByStream(c.text)) << c.what;
    EXPECT_TRUE(ZDeforMergeManager::createDeforByStream(warpStream(1001, 1, state, sum, state.size())));
}

TEST_F(Streams, BlendStreamsCarryTheirSizeAndAreChecked)
{
    EXPECT_EQ(manager->getMergeSize(&screen), QSize(1920, 1080)) << "never seen";
    CColorAdjust blend(1280, 720, 1920, 1080);
    blend.AddLeftRegion();
    const QString text = ZDeforMergeManager::mergeStreamOf(&blend);
    const QByteArray bytes = decoded(text);
    QDataStream in(bytes);
    qint32 version = 0, length = 0, width = 0, height = 0;
    quint32 checksum = 0;
    in >> version >> checksum >> length >> width >> height;
    EXPECT_EQ(version, 1001);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(length, bytes.size() - 20);
    EXPECT_EQ(checksum, crc(bytes.mid(20)));

    const std::shared_ptr<CColorAdjust> back = manager->createMergeByStream(text, &screen);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RegionCount(), 1);
    EXPECT_EQ(manager->getMergeSize(&screen), QSize(1280, 720));
    manager->watchDeforMergeTuple(&screen, nullptr, back);
    EXPECT_EQ(manager->getMergeStream(&screen), text) << "written with 1280 x 720 again";
    EXPECT_EQ(screen.getInfo().merge, text);
    EXPECT_TRUE(screen.getInfo().deformation.isEmpty());

    // A stream whose size is not its record's, a flipped bit, a wrong version: refused
    auto rewritten = [&](qint32 v, qint32 w, const QByteArray &record) {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << v << crc(record) << qint32(record.size()) << w << qint32(720);
        s.writeRawData(record.constData(), record.size());
        return encoded(out);
    };
    const QByteArray record = bytes.mid(20);
    QByteArray stale(bytes);
    stale[30] = char(stale[30] ^ 0x10);
    EXPECT_TRUE(manager->createMergeByStream(rewritten(1001, 1280, record), &other));
    EXPECT_FALSE(manager->createMergeByStream(rewritten(1001, 1920, record), &other)) << "size differs from the record";
    EXPECT_FALSE(manager->createMergeByStream(rewritten(1000, 1280, record), &other));
    EXPECT_FALSE(manager->createMergeByStream(encoded(stale), &other)) << "checksum mismatch";
    EXPECT_FALSE(manager->createMergeByStream(QString(), &other));
    QByteArray huge = record;
    const qint32 tooWide = 20000;
    std::memcpy(huge.data(), &tooWide, 4);
    EXPECT_FALSE(manager->createMergeByStream(rewritten(1001, 20000, huge), &other)) << "sizes past 16384";
}

TEST_F(Streams, EntriesWriteTheRecordAndKeepTheirObjectsForTheSameTexts)
{
    auto warp = std::make_shared<CImageComplexWarp>(640, 360, 1.77f);
    auto blend = std::make_shared<CColorAdjust>(640, 360, 1920, 1080);
    blend->AddTopRegion();
    manager->watchDeforMergeTuple(&screen, warp, blend);
    const st_MonitorInfoStru info = screen.getInfo();
    EXPECT_EQ(info.deformation, ZDeforMergeManager::deforStreamOf(warp.get()));
    EXPECT_EQ(info.merge, ZDeforMergeManager::mergeStreamOf(blend.get()));
    // The same texts set again (a record sent back) keep the page's objects
    manager->watchDeforMergeTuple(&screen, info.deformation, info.merge);
    EXPECT_EQ(manager->warpOf(&screen), warp);
    EXPECT_EQ(manager->blendOf(&screen), blend);
    // The texts read into another monitor give equal objects
    manager->watchDeforMergeTuple(&other, info.deformation, info.merge);
    ASSERT_TRUE(manager->warpOf(&other));
    EXPECT_EQ(manager->warpOf(&other)->GetWarpType(), Complex);
    EXPECT_EQ(std::memcmp(manager->warpOf(&other)->GetWarpMap(), warp->GetWarpMap(), 129 * 129 * 8), 0);
    EXPECT_EQ(manager->getMergeSize(&other), QSize(640, 360));
    // An unknown monitor has empty streams
    ZScreenItem unseen("{7A1D0000-0000-4000-8000-0000000000A3}");
    EXPECT_TRUE(manager->getDeforStream(&unseen).isEmpty());
    EXPECT_TRUE(manager->getMergeStream(&unseen).isEmpty());
}

TEST(StreamHelpers, TheBlendWindowLayout)
{
    const struct {
        float w, h;
        QRectF area, inner;
    } cases[] = {
        {2000, 1000, QRectF(QPointF(115, 0), QPointF(1885, 1000)), QRectF(QPointF(262.5, 83.333), QPointF(1737.5, 916.667))},
        {1770, 1000, QRectF(0, 0, 1770, 1000), QRectF(QPointF(147.5, 83.333), QPointF(1622.5, 916.667))},
        {1000, 1000, QRectF(QPointF(0, 217.514), QPointF(1000, 782.486)), QRectF(QPointF(83.333, 264.595), QPointF(916.667, 735.405))},
        {1770, 500, QRectF(QPointF(442.5, 0), QPointF(1327.5, 500)), QRectF(QPointF(516.25, 41.667), QPointF(1253.75, 458.333))},
    };
    for (const auto &c : cases) {
        const QVector<PointRect> rects = ZDeforMergeManager::adaptePointRectWithSacale(c.w, c.h);
        ASSERT_EQ(rects.size(), 2);
        const QRectF area = pointRectToRectF(rects[0]);
        const QRectF inner = pointRectToRectF(rects[1]);
        for (auto pair : {std::make_pair(area, c.area), std::make_pair(inner, c.inner)}) {
            EXPECT_NEAR(pair.first.left(), pair.second.left(), 0.01) << c.w << "x" << c.h;
            EXPECT_NEAR(pair.first.top(), pair.second.top(), 0.01) << c.w << "x" << c.h;
            EXPECT_NEAR(pair.first.right(), pair.second.right(), 0.01) << c.w << "x" << c.h;
            EXPECT_NEAR(pair.first.bottom(), pair.second.bottom(), 0.01) << c.w << "x" << c.h;
        }
    }
}

TEST(StreamHelpers, DestinationAndBlendPoints)
{
    const PointRect dst = pointRectFromRect(QRectF(100, 50, 400, 200));
    EXPECT_TRUE(pointRectEquals(ZDeforMergeManager::adapteDstRect(0, 0, 1, 1, dst), dst));
    // The picture inside the middle half of the window: the window is twice its size
    const QRectF whole = pointRectToRectF(ZDeforMergeManager::adapteDstRect(0.25f, 0.25f, 0.5f, 0.5f, dst));
    EXPECT_EQ(whole, QRectF(-100, -50, 800, 400));
    const PointRect area = pointRectFromRect(QRectF(100, 100, 200, 100));
    EXPECT_EQ(ZDeforMergeManager::adapteMergePoint(area, 1920, 1080, QPoint(200, 150)), QPoint(960, 540));
    EXPECT_EQ(ZDeforMergeManager::adapteMergePoint(area, 1920, 1080, QPoint(100, 100)), QPoint(0, 0));
    EXPECT_EQ(ZDeforMergeManager::adapteMergePoint(area, 1920, 1080, QPoint(99, 150)), QPoint(-9, 540));
}

TEST(PageMap, ProjectCloseDeletesEveryOpenPageAndClearLeavesThem)
{
    ZDeforMergeManager *manager = DeforMergeManagerGetter();
    ZScreenItem a("{7A1D0000-0000-4000-8000-0000000000B1}");
    ZScreenItem b("{7A1D0000-0000-4000-8000-0000000000B2}");
    QPointer<ZDeforMergePage> first = new ZDeforMergePage;
    QPointer<ZDeforMergePage> second = new ZDeforMergePage;
    manager->getPageMap().insert(&a, first.data());
    manager->getPageMap().insert(&b, second.data());
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(manager->getPageMap().isEmpty());
    manager->clear();
    EXPECT_TRUE(manager->getPageMap().isEmpty());

    // A page still in the map is deleted with its monitor's data, before the entry goes
    QPointer<ZDeforMergePage> third = new ZDeforMergePage;
    third->setMonitor(&a);
    manager->getPageMap().insert(&a, third.data());
    manager->removeWatchData(&a);
    EXPECT_TRUE(third.isNull());
    EXPECT_FALSE(manager->getPageMap().contains(&a));
}
