// Effect items and the catalogue of their kinds.
#include <gtest/gtest.h>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectitemcatalogue.h"
#include "model/effects/zrendereffectobj.h"
#include "surfaces/timeline/effects/ztimeline.h"

TEST(EffectItemCatalogue, HoldsTheTwentySixKindsWithTheirTables)
{
    ASSERT_EQ(effectItemCatalogue().size(), 26);
    EXPECT_EQ(effectItemCatalogue().firstKey(), 0);
    EXPECT_EQ(effectItemCatalogue().lastKey(), 25);
    struct Case
    {
        int id;
        const char *name;
        int attributes;
        const char *first;
    };
    const Case cases[] = {{0, "位置", 2, "X"},        {3, "音量", 1, "音量"},   {5, "色度调整", 3, "亮度"},
                          {6, "透明度", 1, "透明度"}, {17, "马赛克", 6, "X"},   {18, "放大", 5, "中心点X"},
                          {23, "阴影", 8, "红"},      {24, "高级RGB校色", 15, "中心点-红"}, {25, "跑马灯", 3, "灯带长度"}};
    for (const Case &c : cases) {
        std::unique_ptr<ZEffectItem> item(createEffectItem(c.id, nullptr));
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->type(), c.id);
        EXPECT_EQ(item->name(), QString::fromUtf8(c.name));
        ASSERT_EQ(item->lineCount(), c.attributes) << c.id;
        EXPECT_EQ(item->line(0)->attribute().name, QString::fromUtf8(c.first));
        EXPECT_EQ(item->valuesAt(123).size(), c.attributes);
    }
    const QVector<_Attribute> &senior = effectItemCatalogue().value(24).attributes();
    EXPECT_EQ(senior.at(3).name, QString::fromUtf8("左上角-红"));
    EXPECT_EQ(senior.at(14).name, QString::fromUtf8("右下点-蓝"));
    for (int id : {-1, 26, 100})
        EXPECT_EQ(createEffectItem(id, nullptr), nullptr) << id;
}

TEST(EffectItemCatalogue, FormatsShowTheValueAndGiveTheSuffix)
{
    const _Attribute plain{"a", "%1", 3, 0, 100, true};
    const _Attribute bare{"b", "%2", 3, 0, 100, true};
    const _Attribute pixels{"c", "%1px", 1, 1, 1000, true};
    const _Attribute twoPlaces{"d", "%1%", 3, 0, 100, false};
    EXPECT_EQ(plain.text(12), bare.text(12));
    EXPECT_EQ(pixels.text(12), "12px");
    EXPECT_EQ(pixels.suffix(), "px");
    EXPECT_EQ(plain.suffix(), "");
    EXPECT_EQ(twoPlaces.text(50), "50.00%");
}

TEST(EffectItem, AKindWithoutItsRenderEffectStartsAtZeroAndPacksItsLines)
{
    std::unique_ptr<ZEffectItem> feather(createEffectItem(7, nullptr));
    ASSERT_NE(feather, nullptr);
    ASSERT_EQ(feather->lineCount(), 1);
    EXPECT_EQ(feather->valuesAt(0), QVector<double>{0});
    std::unique_ptr<ZEffectItem> chroma(createEffectItemWithValues(5, nullptr, {}));
    const ZDataPack pack = chroma->pack();
    EXPECT_EQ(pack.name(), "effectItem");
    EXPECT_EQ(pack.value("type").toInt(), 5);
    ASSERT_EQ(pack.childCount(), 3);
    EXPECT_EQ(pack.child(2).name(), "effectLine");
}

TEST(EffectItem, FadeInLaysZeroAtTheStartAndHundredAfterTheLength)
{
    std::unique_ptr<ZEffectItem> trans(createEffectItemWithValues(6, nullptr, {40}));
    trans->fadeIn(1000);
    EXPECT_DOUBLE_EQ(trans->valuesAt(0).at(0), 0);
    EXPECT_DOUBLE_EQ(trans->valuesAt(500).at(0), 50);
    EXPECT_DOUBLE_EQ(trans->valuesAt(1000).at(0), 100);
    EXPECT_EQ(trans->line(0)->points().size(), 4u);
}

TEST(EffectItem, SetValueWithoutKeyFramesMakesTheLineFlat)
{
    std::unique_ptr<ZEffectItem> volume(createEffectItemWithValues(3, nullptr, {50}));
    volume->setValue(0, 80, true);
    EXPECT_FALSE(volume->line(0)->hasKeyFrames());
    EXPECT_DOUBLE_EQ(volume->valuesAt(99999).at(0), 80);
    volume->setValue(0, 20, false);
    EXPECT_TRUE(volume->line(0)->hasKeyFrames()) << "keyed at the pointer";
}

TEST(EffectItem, PointsNearFindsKeyFramesWithinFivePixels)
{
    std::unique_ptr<ZEffectItem> item(createEffectItemWithValues(0, nullptr, {0, 0}));
    item->line(1)->setValueAt(1000, 50, true);
    ZTimeLine scale(nullptr);
    scale.setSpacing(10); // 10 ms per pixel: 1000 ms at x 100
    const ZEffectItem::Near near = item->pointsNear(&scale, 104);
    ASSERT_EQ(near.points.size(), 2);
    EXPECT_TRUE(near.points.at(0).empty());
    EXPECT_EQ(near.points.at(1).size(), 1u);
    EXPECT_TRUE(near.anyUnselected);
    EXPECT_TRUE(item->hasPointsNear(&scale, 96));
    EXPECT_FALSE(item->hasPointsNear(&scale, 110));
    EXPECT_TRUE(item->pointsNear(&scale, 300).points.at(1).empty());
}

TEST(EffectItemCatalogue, RenderTypesPairOnlyWithTheIdsTheMapNames)
{
    const QMap<int, int> saved = g_EffectTimeLineMap;
    g_EffectTimeLineMap = {{26, 0}, {18, 20}, {30, 20}};
    EXPECT_EQ(renderEffectTypeOf(0), 0) << "a type mapped to 0 has no time effect";
    EXPECT_EQ(renderEffectTypeOf(20), 18) << "the lowest type";
    EXPECT_EQ(renderEffectTypeOf(7), 0);
    g_EffectTimeLineMap = saved;
}
