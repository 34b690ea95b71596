// The effect catalogue as the launcher fills it, its readers, the effect object away from the
// engine, and the media library's effect entries.

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "model/effects/zeffectcataloguetable.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/effects/zrendereffectobj.h"
#include "base/core/zshowengine.h"

namespace {

// The catalogue's size when the library had loaded, before any test (the library's globals are
// made before this program's)
const int rowsAtLoad = int(g_EffectStringList.size() + g_EffectTimeLineMap.size());

// Restores the tables a test changes.
class CatalogueGuard
{
public:
    CatalogueGuard() : list(g_EffectStringList), map(g_EffectTimeLineMap) {}
    ~CatalogueGuard()
    {
        g_EffectStringList = list;
        g_EffectTimeLineMap = map;
    }
    const QList<EffectCatalogueEntry> list;
    const QMap<int, int> map;
};

QStringList namesOf(const RenderEffectParams &params)
{
    QStringList names;
    for (const RenderEffectParam &param : params)
        names << param.name;
    return names;
}

} // namespace

TEST(EffectCatalogue, EmptyWhenTheLibraryLoadsAndFilledWithTheLauncherRows)
{
    EXPECT_EQ(rowsAtLoad, 0) << "the library made both tables empty";
    ASSERT_EQ(g_EffectStringList.size(), 30);
    QSet<int> types;
    for (const EffectCatalogueEntry &entry : g_EffectStringList) {
        types.insert(std::get<0>(entry));
        EXPECT_FALSE(std::get<2>(entry).isEmpty()) << std::get<0>(entry);
        EXPECT_FALSE(std::get<3>(entry).isEmpty()) << std::get<0>(entry);
    }
    for (int type = 1; type <= 31; ++type)
        EXPECT_EQ(types.contains(type), type != 22) << type;
    // The cover's first two parameters, and orders the timeline and the panels count on
    EXPECT_EQ(namesOf(effectDefaultParams(RET_Cover)), QStringList({"reverse", "coverImage"}));
    EXPECT_EQ(effectDefaultParams(RET_Cover).at(1).type, 3);
    EXPECT_EQ(namesOf(effectDefaultParams(RET_Clip)), QStringList({"stretch", "up", "down", "left", "right", "mode"}));
    EXPECT_EQ(namesOf(effectDefaultParams(RET_HSLA)), QStringList({"alpha", "bright", "saturation", "contrast"}));
    EXPECT_EQ(namesOf(effectDefaultParams(RET_Kaleidoscope)),
              QStringList({"centerx", "centery", "angleIn", "offsetAngle"}));
    EXPECT_EQ(effectDefaultParams(RET_Kaleidoscope).at(2).type, 2) << "angles are integers";
    EXPECT_EQ(effectDefaultParams(RET_SeniorRGB).size(), 16);
    QString display;
    QString engine;
    ASSERT_TRUE(effectNamesByType(RET_Marquee, display, engine));
    EXPECT_EQ(engine, QStringLiteral("Horse_race_lamp"));
    EXPECT_EQ(g_EffectTimeLineMap, defaultEffectTimeLineMap());
    EXPECT_EQ(g_EffectTimeLineMap.value(RET_Clip), 4);
    EXPECT_EQ(g_EffectTimeLineMap.value(RET_Marquee), 25);
    EXPECT_EQ(g_EffectTimeLineMap.value(RET_Cover, 0), 0);
}

TEST(EffectCatalogue, ReadersTakeTheFirstRowOfAType)
{
    CatalogueGuard guard;
    g_EffectStringList = {
        EffectCatalogueEntry(7, QStringLiteral(":/a.png"), QStringLiteral("first"), QStringLiteral("Invert"),
                             {RenderEffectParam(QStringLiteral("x"), 0, 1.0f)}),
        EffectCatalogueEntry(7, QStringLiteral(":/b.png"), QStringLiteral("second"), QStringLiteral("Emboss"), {}),
    };
    QString display = QStringLiteral("untouched");
    QString engine = QStringLiteral("untouched");
    EXPECT_FALSE(effectNamesByType(8, display, engine));
    EXPECT_EQ(display, QStringLiteral("untouched"));
    EXPECT_EQ(engine, QStringLiteral("untouched"));
    ASSERT_TRUE(effectNamesByType(7, display, engine));
    EXPECT_EQ(display, QStringLiteral("first"));
    EXPECT_EQ(engine, QStringLiteral("Invert"));
    EXPECT_EQ(effectDefaultParams(7).size(), 1);
    EXPECT_EQ(_defaultEffectPixmapPath(7), QStringLiteral(":/a.png"));
    QString &none = _defaultEffectPixmapPath(99);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(&none, &_defaultEffectPixmapPath(98)) << "one shared empty text";
    EXPECT_TRUE(isEffectRegistered(7));
    EXPECT_FALSE(isEffectRegistered(8));
    EXPECT_TRUE(effectDefaultParams(8).isEmpty());
}

TEST(EffectCatalogue, ParameterListFunctions)
{
    RenderEffectParams params = {RenderEffectParam(QStringLiteral("a"), 0, 0.25f),
                                 RenderEffectParam(QStringLiteral("b"), 2, 3),
                                 RenderEffectParam(QStringLiteral("a"), 0, 9.0f),
                                 RenderEffectParam(QStringLiteral("t"), 0, QStringLiteral("text"))};
    EXPECT_FLOAT_EQ(effectParamFloat(params, QStringLiteral("a")), 0.25f) << "the first of the name";
    EXPECT_FLOAT_EQ(effectParamFloat(params, QStringLiteral("b")), 3.0f);
    EXPECT_FLOAT_EQ(effectParamFloat(params, QStringLiteral("t")), 0.0f);
    EXPECT_FLOAT_EQ(effectParamFloat(params, QStringLiteral("none")), 0.0f);
    const RenderEffectParams before = params;
    setRenderEffectParamValue(params, QStringLiteral("none"), 1);
    EXPECT_EQ(params, before);
    setRenderEffectParamValue(params, QStringLiteral("a"), 0.5f);
    EXPECT_FLOAT_EQ(params.at(0).value.toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(params.at(2).value.toFloat(), 9.0f);
}

TEST(EffectObjectWithoutEngine, HasNoInstanceAndStoresNothing)
{
    // The engine stopped, as before it starts
    struct NoEngine
    {
        IVideoPlayerCOM *saved = ZShowEngine::player();
        NoEngine() { ZShowEngine::setPlayer(nullptr); }
        ~NoEngine() { ZShowEngine::setPlayer(saved); }
    } noEngine;
    ZRenderEffectObj effect(RET_HSLA);
    EXPECT_EQ(effect.effCore(), nullptr);
    EXPECT_EQ(effect.typeName(), QStringLiteral("Hsla"));
    EXPECT_EQ(effect.getParams(), effectDefaultParams(RET_HSLA));
    RenderEffectParams changed = effectDefaultParams(RET_HSLA);
    changed[0].value = 0.1f;
    effect.setParams(changed, true);
    EXPECT_EQ(effect.getParams(), effectDefaultParams(RET_HSLA)) << "no instance: nothing stored";

    // A miss gets the fallback, fresh each time
    RenderEffectParam &miss = effect.getParam(QStringLiteral("none"));
    EXPECT_EQ(miss.name, QStringLiteral("NULL"));
    EXPECT_EQ(miss.type, 1);
    miss.value = 42;
    EXPECT_EQ(effect.getParam(QStringLiteral("other")).value.toInt(), 0);
    effect.getParam(QStringLiteral("alpha")).value = 0.75f;
    EXPECT_FLOAT_EQ(effect.getParams().at(0).value.toFloat(), 0.75f) << "a reference to the own parameter";

    // getParams is a copy
    RenderEffectParams copy = effect.getParams();
    copy[1].value = 0.0f;
    EXPECT_FLOAT_EQ(effect.getParams().at(1).value.toFloat(), 0.5f);
}

TEST(EffectObjectWithoutEngine, PacksAndBindings)
{
    ZRenderEffectObj unknown(22);
    EXPECT_TRUE(unknown.typeName().isEmpty());
    EXPECT_TRUE(unknown.getParams().isEmpty());
    EXPECT_EQ(unknown.makePack().name(), QStringLiteral("effect"));
    EXPECT_TRUE(unknown.makePack().isEmpty());

    ZRenderEffectObj clip(RET_Clip);
    ZDataPack made = clip.makePack();
    EXPECT_EQ(made.attributes().keys(),
              QStringList({"name", "type", "enable", "stretch", "up", "down", "left", "right", "mode"}));
    EXPECT_EQ(made.value(QStringLiteral("name")).toString(), QStringLiteral("Clip"));

    const ZDataPack plain = ZRenderEffectObj::getDataPackByParamPackage(RET_Clip, effectDefaultParams(RET_Clip));
    EXPECT_FALSE(plain.contains(QStringLiteral("name")));
    EXPECT_TRUE(plain.value(QStringLiteral("enable")).toBool());

    // A bound pack's values flow in; "enable" false stays false
    clip.bindRenderRect(nullptr);
    ZDataPack effects;
    effects.setName(QStringLiteral("Effects"));
    ZDataPack stored = plain.clone();
    stored.setValue(QStringLiteral("enable"), false);
    stored.setValue(QStringLiteral("left"), 0.4f);
    effects.appendChild(stored);
    clip.bind(stored);
    EXPECT_FALSE(clip.getEffectEnabled());
    EXPECT_FLOAT_EQ(effectParamFloat(clip.getParams(), QStringLiteral("left")), 0.4f);
    clip.getParam(QStringLiteral("left")).value = 0.2f;
    EXPECT_FLOAT_EQ(stored.value(QStringLiteral("left")).toFloat(), 0.2f) << "the pack reads the object";
    // Rebinding resets the parameters to the defaults
    clip.bindRenderRect(nullptr);
    EXPECT_EQ(clip.getParams(), effectDefaultParams(RET_Clip));

    // Destruction takes the pack out of "Effects"
    {
        auto other = std::make_unique<ZRenderEffectObj>(RET_Blur);
        other->bindRenderRect(nullptr);
        ZDataPack blur = ZRenderEffectObj::getDataPackByParamPackage(RET_Blur, effectDefaultParams(RET_Blur));
        effects.appendChild(blur);
        other->bind(blur);
        EXPECT_EQ(effects.childCount(), 2);
    }
    EXPECT_EQ(effects.childCount(), 1);
}

namespace {
// The edit pack of a list as setValue makes it: "enable", the parameters (never in the place of
// the effect's own keys), the kind
ZDataPack packBySetValue(int type, const RenderEffectParams &params)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("effect"));
    pack.setValue(QStringLiteral("enable"), true);
    for (const RenderEffectParam &param : params) {
        if (!isEffectOwnKey(param.name))
            pack.setValue(param.name, param.value);
    }
    pack.setValue(QStringLiteral("type"), type);
    return pack;
}
} // namespace

// The edit pack of a list is the pack setValue makes from "enable", the list and the kind, in that
// order: one pair a key, a repeated name in its first place with its later value, and looked up
// through the pack's index once there are many
TEST(EffectObjectWithoutEngine, AListsPackHasOneKeyEachInTheOrderSetValueGives)
{
    RenderEffectParams many;
    for (int i = 0; i < 15; ++i)
        many.append(RenderEffectParam(QStringLiteral("p%1").arg(i), 0, float(i) / 10.0f));
    many.insert(5, RenderEffectParam(QStringLiteral("type"), 0, 0));
    const struct
    {
        const char *what;
        int type;
        RenderEffectParams params;
    } cases[] = {
        {"none", 2, {}},
        {"a name met twice, and enable", 9, {{"a", 1}, {"enable", false}, {"b", 2}, {"a", 3}}},
        {"seventeen keys with a parameter named type", 29, many},
    };
    for (const auto &c : cases) {
        const ZDataPack made = ZRenderEffectObj::getDataPackByParamPackage(c.type, c.params);
        const ZDataPack expected = packBySetValue(c.type, c.params);
        EXPECT_EQ(made.name(), QStringLiteral("effect")) << c.what;
        EXPECT_EQ(made.attributes().keys(), expected.attributes().keys()) << c.what;
        EXPECT_TRUE(made == expected) << c.what;
        EXPECT_EQ(made.value(QStringLiteral("type")).toInt(), c.type) << c.what << ": the kind wins";
        for (const QString &key : expected.attributes().keys())
            EXPECT_EQ(made.value(key), expected.value(key)) << c.what << ": " << key.toStdString();
    }
    const ZDataPack repeated = ZRenderEffectObj::getDataPackByParamPackage(9, {{"a", 1}, {"enable", false}, {"a", 3}});
    EXPECT_EQ(repeated.attributes().keys(), QStringList({"enable", "a", "type"}));
    EXPECT_EQ(repeated.value(QStringLiteral("a")).toInt(), 3);
    EXPECT_TRUE(repeated.value(QStringLiteral("enable")).toBool()) << "a parameter named enable is not the flag";
    // Many keys: the index finds every one, and a value set later lands on its pair
    ZDataPack big = ZRenderEffectObj::getDataPackByParamPackage(29, many);
    EXPECT_TRUE(big.contains(QStringLiteral("p14")));
    big.setValue(QStringLiteral("p3"), 9.0f);
    EXPECT_EQ(big.attributes().size(), 17);
    EXPECT_FLOAT_EQ(big.value(QStringLiteral("p3")).toFloat(), 9.0f);
}

// Lists after one without twins: the same names again, one more of a name met before, or a name
// of the same text in its own string, each gives one key a name as setValue does
TEST(EffectObjectWithoutEngine, AListAfterOneWithoutTwinsStillGetsOneKeyAName)
{
    const RenderEffectParams defaults = effectDefaultParams(RET_SeniorRGB);
    ASSERT_GE(defaults.size(), 4);
    RenderEffectParams changed = defaults;
    changed[1].value = 0.5f;
    RenderEffectParams longer = defaults;
    longer.append(RenderEffectParam(defaults.at(0).name, 0, 0.75f));
    RenderEffectParams sameText = defaults;
    sameText[3].name = QString(defaults.at(2).name.constData(), defaults.at(2).name.size());
    sameText[3].value = 0.25f;
    const struct
    {
        const char *what;
        RenderEffectParams params;
    } cases[] = {
        {"the catalogue's list", defaults},   {"a value changed", changed},  {"a name again at the end", longer},
        {"a name of the same text", sameText}, {"the catalogue's list again", defaults},
    };
    for (const auto &c : cases) {
        const ZDataPack made = ZRenderEffectObj::getDataPackByParamPackage(RET_SeniorRGB, c.params);
        const ZDataPack expected = packBySetValue(RET_SeniorRGB, c.params);
        EXPECT_EQ(made.attributes().keys(), expected.attributes().keys()) << c.what;
        EXPECT_TRUE(made == expected) << c.what;
    }
    const ZDataPack again = ZRenderEffectObj::getDataPackByParamPackage(RET_SeniorRGB, longer);
    EXPECT_EQ(again.attributes().size(), defaults.size() + 2);
    EXPECT_FLOAT_EQ(again.value(defaults.at(0).name).toFloat(), 0.75f) << "the later value in the first place";
}

TEST(EffectEntries, OneEntryPerRowWithTheEffectPack)
{
    const RenderEffectParams params = {RenderEffectParam(QStringLiteral("alpha"), 0, 0.5f)};
    std::unique_ptr<ZEffectMediaItem> entry(createEffectMediaItem(nullptr, RET_HSLA, params));
    EXPECT_EQ(entry->mediaType(), 0x2000000);
    EXPECT_EQ(entry->name(), QString::fromUtf8("色度调整"));
    EXPECT_EQ(entry->mimeText(), QStringLiteral("zmedia/effect"));
    const ZDataPack pack = entry->effectPack();
    EXPECT_EQ(pack.name(), QStringLiteral("effect"));
    EXPECT_EQ(pack.attributes().keys(), QStringList({"name", "type", "enable", "alpha"}));
    EXPECT_EQ(pack.value(QStringLiteral("name")).toString(), QStringLiteral("Hsla"));
    EXPECT_TRUE(pack.value(QStringLiteral("enable")).toBool());

    std::unique_ptr<ZEffectMediaItem> stray(createEffectMediaItem(nullptr, 22, {}));
    EXPECT_TRUE(stray->name().isEmpty()) << "no row, no name";

    // The media manager's effect group: one entry per row, in catalogue order
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *group = manager->topGroup(ZMediaManager::EffectsGroupType);
    ASSERT_NE(group, nullptr);
    const QList<ZMediaNode *> children = group->children();
    ASSERT_EQ(children.size(), g_EffectStringList.size());
    for (int i = 0; i < children.size(); ++i) {
        auto *item = dynamic_cast<ZEffectMediaItem *>(children.at(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->effectType(), std::get<0>(g_EffectStringList.at(i)));
        EXPECT_EQ(item->params(), std::get<4>(g_EffectStringList.at(i)));
        // Its tile shows the effect's own picture, not the shared fallback
        const QImage picture = item->thumbnail().toImage();
        EXPECT_EQ(picture.size(), QSize(160, 90)) << std::get<3>(g_EffectStringList.at(i)).toStdString();
        if (i > 0)
            EXPECT_NE(picture, static_cast<ZMediaItemBase *>(children.at(i - 1))->thumbnail().toImage()) << i;
    }
}
