// The LED special shape of a screen: its text form and the map of output pixels to canvas points.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "model/stage/zscreenitem.h"

namespace stagetest {

namespace {
SpecialLayerData layer(int startRow, int repeat, int rows, QList<qint32> widths, int alignment, int spacing = 0)
{
    SpecialLayerData made;
    made.startRow = startRow;
    made.repeatCount = repeat;
    made.rowCount = rows;
    made.rowWidths = widths;
    made.alignment = alignment;
    made.spacing = spacing;
    return made;
}

// A screen of w x h.
std::unique_ptr<ZScreenItem> screenOf(int w, int h)
{
    auto screen = std::make_unique<ZScreenItem>(QStringLiteral("{5C2E0000-0000-4000-8000-00000000A001}"));
    screen->setWdith(w);
    screen->setHeight(h);
    return screen;
}

QPointF texel(const ZScreenItem &screen, int x, int y)
{
    const int i = (y * screen.specialMapSize().width() + x) * 2;
    return QPointF(screen.specialMap().at(i), screen.specialMap().at(i + 1));
}
} // namespace

TEST(LedShape, TheTextFormReadsBack)
{
    const QList<SpecialLayerData> layers{layer(0, 2, 2, {4, 2}, 1, 3), layer(5, 1, 1, {7}, 0)};
    const QString text = ZScreenItem::LEDSpecialDataToString(layers, 9);
    const auto back = ZScreenItem::LEDSpecialDataFromString(text);
    EXPECT_EQ(back.first, layers);
    EXPECT_EQ(back.second, 9);

    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    bytes[3] = char(0xE8); // 1000
    EXPECT_TRUE(ZScreenItem::LEDSpecialDataFromString(QString::fromLatin1(bytes.toBase64())).first.isEmpty());
}

// Counts are checked against the data, so a cut or lying text reads nothing past its end.
TEST(LedShape, TruncatedOrLyingTextsReadAsNoShape)
{
    const QString text = ZScreenItem::LEDSpecialDataToString({layer(0, 1, 2, {4, 2}, 1)}, 3);
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    for (int cut : {4, 12, 20, bytes.size() - 1}) {
        const auto read = ZScreenItem::LEDSpecialDataFromString(QString::fromLatin1(bytes.left(cut).toBase64()));
        EXPECT_TRUE(read.first.isEmpty()) << cut;
        EXPECT_EQ(read.second, 0) << cut;
    }
    QByteArray lying = bytes;
    lying[8] = char(0x7F); // layer count near 2^31
    EXPECT_TRUE(ZScreenItem::LEDSpecialDataFromString(QString::fromLatin1(lying.toBase64())).first.isEmpty());
    lying = bytes;
    lying[12 + 28] = char(0x7F); // width count near 2^31
    EXPECT_TRUE(ZScreenItem::LEDSpecialDataFromString(QString::fromLatin1(lying.toBase64())).first.isEmpty());
    EXPECT_TRUE(ZScreenItem::LEDSpecialDataFromString(QStringLiteral("not base64 !")).first.isEmpty());
}

TEST(LedShape, ANewScreenOrOneWithoutLayersHasNoMap)
{
    auto screen = screenOf(4, 2);
    ASSERT_EQ(screen->LEDSpecialData().size(), 1);
    EXPECT_EQ(screen->LEDSpecialData().first().repeatCount, -1);
    screen->updateLEDSpcialMap();
    EXPECT_TRUE(screen->specialMap().isEmpty());
    screen->setLEDSpecialData(QList<SpecialLayerData>{});
    screen->updateLEDSpcialMap();
    EXPECT_TRUE(screen->specialMap().isEmpty());
}

struct MapCase
{
    int alignment;
    QList<QPointF> row0;
    QList<QPointF> row1;
};

TEST(LedShape, RowsMapAcrossTheCanvasRegionByAlignment)
{
    const QList<MapCase> cases{
        {1, {{0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}}, {{0, 0}, {0, 0}, {0, 0.5}, {0.5, 0.5}}},
        {0, {{0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}}, {{0, 0.5}, {0.5, 0.5}, {0, 0}, {0, 0}}},
    };
    for (const MapCase &c : cases) {
        auto screen = screenOf(4, 2);
        screen->setLEDSpecialData({layer(0, 1, 2, {4, 2}, c.alignment)});
        screen->updateLEDSpcialMap();
        ASSERT_EQ(screen->specialMapSize(), QSize(4, 2));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(texel(*screen, x, 0), c.row0.at(x)) << c.alignment << " x " << x;
            EXPECT_EQ(texel(*screen, x, 1), c.row1.at(x)) << c.alignment << " x " << x;
        }
    }
}

TEST(LedShape, LayersOutsideTheMapOrWithoutRowsWriteNothingOutside)
{
    auto screen = screenOf(4, 2);
    screen->setLEDSpecialData({layer(-1, 3, 2, {4, 2}, 0), layer(1, 1, 3, {4}, 0), layer(0, 1, 0, {}, 0)});
    screen->updateLEDSpcialMap();
    ASSERT_EQ(screen->specialMapSize(), QSize(4, 2));
    // Row 1 of the first layer lands on y 0; repetitions past x 3 are dropped
    EXPECT_EQ(texel(*screen, 0, 0), QPointF(0, 0));
    EXPECT_EQ(texel(*screen, 1, 0), QPointF(1.0 / 4, 0));
    EXPECT_EQ(texel(*screen, 0, 1), QPointF(0, 0)) << "the second layer has too few widths";
}

TEST(LedShape, MapsAboveTheSizeLimitAreRefused)
{
    auto screen = screenOf(8193, 2);
    screen->setLEDSpecialData({layer(0, 1, 1, {4}, 0)});
    screen->updateLEDSpcialMap();
    EXPECT_TRUE(screen->specialMap().isEmpty());
    EXPECT_EQ(screen->specialMapSize(), QSize());
}

TEST(LedShape, SettingTheLayersWritesTheRecordAndInfoReadsIt)
{
    auto screen = screenOf(4, 2);
    QList<SpecialLayerData> layers{layer(0, 1, 2, {4, 2}, 1)};
    const QString expected = ZScreenItem::LEDSpecialDataToString(layers, 0);
    screen->setLEDSpecialData(std::move(layers));
    EXPECT_EQ(screen->getInfo().spcialShaped, expected);

    st_MonitorInfoStru record = screen->getInfo();
    record.spcialShaped = ZScreenItem::LEDSpecialDataToString({layer(1, 1, 1, {3}, 0)}, 7);
    screen->setInfo(record);
    EXPECT_EQ(screen->specialType(), 7);
    EXPECT_EQ(screen->LEDSpecialData(), (QList<SpecialLayerData>{layer(1, 1, 1, {3}, 0)}));
    EXPECT_EQ(screen->getInfo().spcialShaped, record.spcialShaped);
}

} // namespace stagetest

namespace stagetest {

namespace {
// The map as every repetition of every row writes it, one after another (small shapes only).
QVector<float> ledReferenceMap(int W, int H, const QList<SpecialLayerData> &layers)
{
    QVector<float> map(W * H * 2, 0.0f);
    for (const SpecialLayerData &l : layers) {
        if (l.rowCount <= 0 || l.repeatCount <= 0 || l.rowWidths.size() < l.rowCount)
            continue;
        const qint64 maxW = *std::max_element(l.rowWidths.cbegin(), l.rowWidths.cbegin() + l.rowCount);
        for (qint64 i = 0; i < l.repeatCount; ++i) {
            for (qint64 j = 0; j < l.rowCount; ++j) {
                const qint64 w = l.rowWidths.at(int(j));
                const qint64 y = l.startRow + j;
                if (w <= 0 || y < 0 || y >= H)
                    continue;
                const qint64 base = (maxW + l.spacing) * i + (l.alignment == 1 ? maxW - w : 0);
                const double N = double(qMin<qint64>(W, w * l.repeatCount));
                for (qint64 k = 0; k < w; ++k) {
                    const qint64 x = base + k;
                    if (x < 0 || x >= W)
                        continue;
                    const double f = W;
                    const double e = 0;
                    map[int((y * W + x) * 2)] = float(double(w * i + k) / N * f / W + e / W);
                    map[int((y * W + x) * 2 + 1)] = float(double(y) / H);
                }
            }
        }
    }
    return map;
}
} // namespace

TEST(LedShape, OverlappingAndSpreadRepetitionsMapAsWrittenOneAfterAnother)
{
    // Later repetitions overwrite earlier ones wherever they overlap, whatever the spacing's sign
    std::mt19937 random(58);
    for (int round = 0; round < 400; ++round) {
        const int W = 1 + int(random() % 12);
        const int H = 1 + int(random() % 4);
        QList<SpecialLayerData> layers;
        for (int n = 1 + int(random() % 2); n > 0; --n) {
            const int rows = 1 + int(random() % 3);
            QList<qint32> widths;
            for (int r = 0; r < rows; ++r)
                widths << qint32(random() % 7);
            layers << layer(int(random() % 3) - 1, 1 + int(random() % 6), rows, widths, int(random() % 2),
                            int(random() % 13) - 8);
        }
        auto screen = screenOf(W, H);
        screen->setLEDSpecialData(layers);
        screen->updateLEDSpcialMap();
        ASSERT_EQ(screen->specialMapSize(), QSize(W, H));
        ASSERT_EQ(screen->specialMap(), ledReferenceMap(W, H, layers))
            << "round " << round << ": " << qPrintable(ZScreenItem::LEDSpecialDataToString(layers, 0));
    }
}

TEST(LedShape, HostileCountsAndSpacingsEndAtOnce)
{
    // 2^31 - 1 repetitions with spacings that keep them on the map, or far from it
    const QList<SpecialLayerData> hostile{
        layer(0, INT_MAX, 1, {1}, 0, INT_MIN),
        layer(0, INT_MAX, 1, {INT_MAX}, 0, INT_MIN),
        layer(0, INT_MAX, 1, {INT_MAX}, 0, 1 - INT_MAX),
        layer(0, INT_MAX, 2, {INT_MAX, 1}, 1, -INT_MAX),
        layer(0, INT_MAX, 1, {1}, 0, INT_MAX),
        layer(0, INT_MAX, 1, {5}, 0, -5),
    };
    for (const SpecialLayerData &l : hostile) {
        auto screen = screenOf(1920, 4);
        screen->setLEDSpecialData({l});
        screen->updateLEDSpcialMap();
        EXPECT_EQ(screen->specialMapSize(), QSize(1920, 4));
        // The text form that carries such a shape in a project reads back to the same layer
        const auto back = ZScreenItem::LEDSpecialDataFromString(ZScreenItem::LEDSpecialDataToString({l}, 0));
        EXPECT_EQ(back.first, (QList<SpecialLayerData>{l}));
    }
}

} // namespace stagetest
