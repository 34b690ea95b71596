#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "model/show/st_programfileinfostru.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/effects/zpicturehandletable.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"

using namespace showtest;

// Render effects on file items, always through the effect commands.
class FileEffects : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->renderRect(), nullptr);
    }
    QList<int> rectTypes() const
    {
        QList<int> types;
        for (const auto &effect : file->renderRect()->effectObjList(true))
            types << effect->type();
        return types;
    }
    QList<int> recordTypes() const
    {
        QList<int> types;
        for (const ZDataPack &effect : file->fileInfo()->Effects.children())
            types << effect.value("type").toInt();
        return types;
    }
    static QVariant param(const RenderEffectParams &params, const QString &name)
    {
        for (const RenderEffectParam &p : params) {
            if (p.name == name)
                return p.value;
        }
        return QVariant();
    }
    QImage pictureOf(const QVariant &handle) const { return ZPictureHandleTable::instance()->picture(handle.toString()); }

    ZProgramItem *program = nullptr;
    ZProgramFileItemBase *file = nullptr;
};

TEST_F(FileEffects, EffectsAreAddedChangedSwitchedAndRemovedThroughCommands)
{
    Probe probe({1297});
    file->addEffectToFile(999, {{"x", 1}});
    ZDataPack untyped;
    untyped.setName("effect");
    file->addEffectFromPack(untyped);
    EXPECT_TRUE(rectTypes().isEmpty()) << "types the catalogue lacks (also type 0) are not added";
    EXPECT_EQ(probe.count(1297), 0);

    file->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    file->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.1}});
    EXPECT_EQ(rectTypes(), (QList<int>{ZRenderEffects::HSLA, ZRenderEffects::Clip}));
    EXPECT_EQ(recordTypes(), rectTypes());
    const ZDataPack stored = file->fileInfo()->Effects.child(0);
    EXPECT_EQ(stored.name(), "effect");
    EXPECT_EQ(stored.value("name").toString(), "Hsla") << "the engine effect name";
    EXPECT_TRUE(stored.value("enable").toBool());
    EXPECT_FLOAT_EQ(stored.value("alpha").toFloat(), 0.5f);
    EXPECT_EQ(probe.count(1297), 2);

    RenderEffectParams params;
    file->effectParamsOf(ZRenderEffects::HSLA, params);
    EXPECT_FLOAT_EQ(effectParamFloat(params, "alpha"), 0.5f);
    EXPECT_FLOAT_EQ(effectParamFloat(params, "bright"), 0.5f) << "missing values take the defaults";
    for (RenderEffectParam &p : params) {
        if (p.name == "alpha")
            p.value = 0.25f;
    }
    file->modifyEffectParams(ZRenderEffects::HSLA, params);
    file->effectParamsOf(ZRenderEffects::HSLA, params);
    EXPECT_FLOAT_EQ(effectParamFloat(params, "alpha"), 0.25f);
    EXPECT_FLOAT_EQ(file->fileInfo()->Effects.child(0).value("alpha").toFloat(), 0.25f);

    file->enableFileEffect(ZRenderEffects::Clip, false);
    EXPECT_FALSE(file->renderRect()->renderEffectObj(ZRenderEffects::Clip)->getEffectEnabled());
    EXPECT_FALSE(file->fileInfo()->Effects.child(1).value("enable").toBool());
    file->setEffectLineEdit(ZRenderEffects::Clip, true);
    EXPECT_TRUE(file->renderRect()->renderEffectObj(ZRenderEffects::Clip)->getEffectLineEdit());

    file->removeFileEffect(ZRenderEffects::HSLA);
    EXPECT_EQ(rectTypes(), QList<int>{ZRenderEffects::Clip});
    EXPECT_EQ(recordTypes(), QList<int>{ZRenderEffects::Clip});
    RenderEffectParams untouched{{"keep", 1}};
    file->effectParamsOf(ZRenderEffects::HSLA, untouched);
    EXPECT_EQ(untouched.size(), 1) << "no such effect leaves the list alone";
    const int before = probe.count(1297);
    file->removeFileEffect(ZRenderEffects::HSLA);
    EXPECT_EQ(probe.count(1297), before) << "removing a missing effect changes nothing";
}

TEST_F(FileEffects, ReapplyingARecordModifiesWhatIsThereAndAddsTheRest)
{
    file->addEffectToFile(ZRenderEffects::Mask, {});
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.Effects.clearChildren();
    record.position = rectAt(5, 6, 70, 80);
    record.hMirror = true;
    record.enableYCStretch = false;
    record.mask.kind = 12;
    ZDataPack clip = ZRenderEffectObj::getDataPackByParamPackage(ZRenderEffects::Clip, {{"up", 0.2f}});
    ZDataPack mask = ZRenderEffectObj::getDataPackByParamPackage(ZRenderEffects::Mask, {});
    record.Effects.appendChild(clip);
    record.Effects.appendChild(mask);

    file->applyEffectsOf(record);
    EXPECT_EQ(rectTypes(), (QList<int>{ZRenderEffects::Mask, ZRenderEffects::Clip}))
        << "the mask is changed in place, the clip is added";
    RenderEffectParams params;
    file->effectParamsOf(ZRenderEffects::Mask, params);
    EXPECT_EQ(param(params, "coverImage").toInt(), 0) << "the record's mask text reached the cover effect";
    EXPECT_EQ(file->fileInfo()->mask.kind, 12);
    EXPECT_TRUE(file->fileInfo()->hMirror);
    EXPECT_FALSE(file->renderRect()->isYCStretch());
    EXPECT_TRUE(pointRectEquals(file->renderRect()->dstRect(), rectAt(5, 6, 70, 80)));
    EXPECT_TRUE(pointRectEquals(file->renderRect()->info().srcRect, file->mediaItem()->region()));
}

TEST_F(FileEffects, CoverMasksAreDrawnFromTheStoredOrGivenMask)
{
    st_CoverMaskStru &mask = zvtest::changeRecord(file)->mask;
    mask.kind = 10;
    mask.size = QSize(64, 32);
    mask.reversed = true;
    mask.points = {QPointF(0, 0), QPointF(64, 0), QPointF(32, 32)};
    RenderEffectParams params;
    file->coverMaskParams(params, QString());
    ASSERT_EQ(params.size(), 2);
    EXPECT_TRUE(params.at(0).value.toBool()) << "\"reverse\" follows the mask";
    QImage picture = pictureOf(params.at(1).value);
    ASSERT_FALSE(picture.isNull()) << "the parameter names the item's mask picture";
    EXPECT_EQ(picture.size(), QSize(64, 32));
    EXPECT_EQ(qAlpha(picture.pixel(32, 4)), 0) << "transparent inside the polygon";
    EXPECT_EQ(picture.pixel(2, 30), qRgba(0, 0, 0, 255)) << "black outside the polygon";

    QTemporaryDir folder;
    const QString path = folder.filePath("mask.png");
    QImage source(20, 10, QImage::Format_ARGB32);
    source.fill(Qt::white);
    ASSERT_TRUE(source.save(path));
    st_CoverMaskStru pictureMask;
    pictureMask.kind = 11;
    pictureMask.path = path;
    file->coverMaskParams(params, maskToString(pictureMask));
    EXPECT_EQ(file->fileInfo()->mask.path, path) << "a given mask text replaces the stored mask";
    EXPECT_EQ(pictureOf(params.at(1).value).size(), QSize(20, 10));
    QFile::remove(path);
    file->coverMaskParams(params, QString());
    const QImage lost = pictureOf(params.at(1).value);
    EXPECT_EQ(lost.size(), QSize(512, 512)) << "a lost picture file shows the transparent mask";
    EXPECT_EQ(qAlpha(lost.pixel(5, 5)), 0);
    // A built-in shape: the circle shows its middle, not its corners
    file->coverMaskParams(params, QStringLiteral("9|0"));
    const QImage circle = pictureOf(params.at(1).value);
    EXPECT_EQ(qAlpha(circle.pixel(256, 256)), 0);
    EXPECT_EQ(qAlpha(circle.pixel(2, 2)), 255);
}

TEST_F(FileEffects, MaskTextsRoundTripAndBadTextsAreRefused)
{
    st_CoverMaskStru polygon;
    ASSERT_TRUE(parseMaskString(QStringLiteral("10|1920_1080,0_0,960.5_540|1"), polygon));
    EXPECT_EQ(polygon.kind, 10);
    EXPECT_EQ(polygon.size, QSize(1920, 1080));
    EXPECT_EQ(polygon.points, (QVector<QPointF>{QPointF(0, 0), QPointF(960.5, 540)}));
    EXPECT_TRUE(polygon.reversed);
    EXPECT_EQ(maskToString(polygon), QStringLiteral("10|1920_1080,0_0,960.5_540|1"));

    st_CoverMaskStru picture;
    ASSERT_TRUE(parseMaskString(QStringLiteral("11|C:/m.png|0"), picture));
    EXPECT_EQ(picture.kind, 11);
    EXPECT_EQ(picture.path, QStringLiteral("C:/m.png"));
    EXPECT_FALSE(picture.reversed);
    EXPECT_EQ(maskToString(picture), QStringLiteral("11|C:/m.png|0"));

    // Reading a kind 3 clears the points and the path
    st_CoverMaskStru shape = polygon;
    ASSERT_TRUE(parseMaskString(QStringLiteral("3|1"), shape));
    EXPECT_EQ(shape.kind, 3);
    EXPECT_TRUE(shape.reversed);
    EXPECT_TRUE(shape.points.isEmpty());
    EXPECT_EQ(shape.size, QSize(-1, -1));
    EXPECT_EQ(maskToString(shape), QStringLiteral("3|1"));
    ASSERT_TRUE(parseMaskString(QStringLiteral("7"), shape));
    EXPECT_EQ(shape.kind, 7);
    EXPECT_FALSE(shape.reversed);
    ASSERT_TRUE(parseMaskString(QStringLiteral("x|1"), shape));
    EXPECT_EQ(shape.kind, 0) << "not a number";
    st_CoverMaskStru none;
    none.kind = 12;
    EXPECT_EQ(maskToString(none), QStringLiteral("12"));

    st_CoverMaskStru kept = polygon;
    EXPECT_TRUE(parseMaskString(QString(), kept));
    EXPECT_EQ(kept, polygon) << "an empty text changes nothing";
    QString many = QStringLiteral("10|100_100");
    for (int i = 0; i < 4097; ++i)
        many += QStringLiteral(",1_1");
    for (const QString &bad : {QStringLiteral("10|0_1080|1"), QStringLiteral("10|20000_10|0"), many}) {
        EXPECT_FALSE(parseMaskString(bad, kept)) << qPrintable(bad.left(40));
        EXPECT_EQ(kept, polygon);
    }
}

TEST_F(FileEffects, MarqueeStripsCycleTheirColours)
{
    RenderEffectParams params = effectDefaultParams(ZRenderEffects::Marquee);
    for (RenderEffectParam &p : params) {
        if (p.name == "singleLength")
            p.value = 100.0f;
        if (p.name == "colorList")
            p.value = QStringLiteral("#ff0000,#0000ff");
    }
    file->marqueeStripParams(params);
    const QImage strip = pictureOf(params.at(3).value);
    ASSERT_EQ(strip.size(), QSize(6000, 1));
    // A gradient through the colours that repeats every singleLength pixels: red rises through
    // the middle once per period (the painter's gradient table steps a few pixels, so the phase is
    // not exact), and each period holds blends of the two, not bands
    int rises = 0;
    for (int x = 1; x < strip.width(); ++x)
        rises += strip.pixelColor(x - 1, 0).red() < 128 && strip.pixelColor(x, 0).red() >= 128 ? 1 : 0;
    EXPECT_GE(rises, 59);
    EXPECT_LE(rises, 61);
    for (int start = 0; start < strip.width(); start += 100) {
        bool blend = false;
        for (int x = start; x < start + 100 && !blend; ++x) {
            const QColor c = strip.pixelColor(x, 0);
            blend = c.red() > 60 && c.red() < 200 && c.blue() > 60 && c.blue() < 200;
        }
        EXPECT_TRUE(blend) << start;
    }

    RenderEffectParams none = effectDefaultParams(ZRenderEffects::Marquee);
    for (RenderEffectParam &p : none) {
        if (p.name == "colorList")
            p.value = QStringLiteral("not a colour");
    }
    file->marqueeStripParams(none);
    EXPECT_TRUE(none.at(3).value.toString().isEmpty()) << "no picture, the default stays";
}

// The file's pack is what a show is saved with: the effects placed and changed later are under it,
// also after a record was applied, and a file bound to a stored pack places them again
TEST_F(FileEffects, TheFilesPackKeepsItsEffectsAndAStoredPackPlacesThemAgain)
{
    const auto packedEffects = [](ZProgramFileItemBase *item) {
        const ZDataPack effects = item->pack().childByName("Effects");
        return effects.parent().isSameNode(item->pack()) ? effects : ZDataPack::nullPack();
    };
    ASSERT_TRUE(packedEffects(file).isValid()) << "a new file's pack holds an (empty) effect list";
    file->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    file->modifyEffectParams(ZRenderEffects::HSLA, {RenderEffectParam("alpha", 0, 0.25f)});
    ZDataPack effects = packedEffects(file);
    ASSERT_EQ(effects.childCount(), 1);
    EXPECT_EQ(effects.child(0).value("type").toInt(), int(ZRenderEffects::HSLA));
    EXPECT_FLOAT_EQ(effects.child(0).value("alpha").toFloat(), 0.25f) << "the change reached the saved pack";

    st_ProgramFileInfoStru record = *file->fileInfo();
    record.Effects.appendChild(ZRenderEffectObj::getDataPackByParamPackage(ZRenderEffects::Clip, {{"up", 0.2f}}));
    file->applyFileInfo(record, false);
    effects = packedEffects(file);
    ASSERT_TRUE(effects.isValid());
    EXPECT_TRUE(effects.isSameNode(file->fileInfo()->Effects)) << "an applied record leaves the pack's list shared";
    EXPECT_EQ(effects.childCount(), 2);
    file->removeFileEffect(ZRenderEffects::Clip);
    EXPECT_EQ(packedEffects(file).childCount(), 1) << "a removed effect leaves the saved pack";

    // A second file bound to a copy of the stored pack, as a show read again
    ZProgramFileItemBase *again = place(program->getLayer(0), makeMedia(MT_Video, "w"));
    ASSERT_NE(again, nullptr);
    ZDataPack stored = file->pack().clone();
    stored.setValue("guid", again->guid());
    again->bind(stored);
    again->placeStoredEffects();
    QList<int> types;
    for (const auto &effect : again->renderRect()->effectObjList(true))
        types << effect->type();
    EXPECT_EQ(types, QList<int>{ZRenderEffects::HSLA});
    RenderEffectParams params;
    again->effectParamsOf(ZRenderEffects::HSLA, params);
    EXPECT_FLOAT_EQ(param(params, "alpha").toFloat(), 0.25f);
    EXPECT_EQ(packedEffects(again).childCount(), 1) << "placing keeps one stored pack per effect";
}
