// Render effects on the real engine: parameters reach the shader as the effect object sends them,
// the cover picture by its handle, and an effect entry of the library given to a program file the
// way the canvas's drop gives it changes what the canvas shows.

#include <QCoreApplication>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "model/media/st_mediainfostru.h"
#include "model/rects/zabstractrenderobject.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "model/effects/zpicturehandletable.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace rectstest;

namespace {

// The red pixels of one half of the canvas, nothing cut
constexpr int Half = 160 * 180;

class EffectEngine : public RectsEngine
{
protected:
    void TearDown() override
    {
        RectsEngine::TearDown();
        file = nullptr;
        for (IZorvaneFile **held : {&pictureFile, &earlierFile}) {
            if (*held) {
                engine()->RemoveFile(*held);
                (*held)->Release();
                *held = nullptr;
            }
        }
    }

    // The canvas, wholly red, shown on a window through a rectangle that takes the effects.
    ZRenderRectBase *showRedCanvas()
    {
        placePicture(box(0, 0, 320, 180));
        window = newWindow(320, 180);
        return showCanvasOn(window);
    }

    // Red pixels of the window in the left and the right half.
    std::pair<int, int> redHalves()
    {
        const QImage image = capture(static_cast<IZorvaneRenderTarget *>(window->coreObject()));
        int left = 0;
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == 0xff0000u)
                    (x < image.width() / 2 ? left : right) += 1;
        return {left, right};
    }

    // A clip effect of the defaults, switched on, on the red canvas's rectangle (null when none).
    ZRenderEffectObj *clipOnRedCanvas()
    {
        ZRenderRectBase *rect = showRedCanvas();
        ZRenderEffectObj *clip = rect ? rect->addRenderEffectObj(RET_Clip, effectDefaultParams(RET_Clip)) : nullptr;
        if (clip)
            rect->setRenderEffectEnabled(RET_Clip, true);
        return clip;
    }

    // The clip effect on the red canvas with its engine object, pushed and cutting nothing yet;
    // null (and a failure) without an engine object
    ZRenderEffectObj *pushedClip()
    {
        ZRenderEffectObj *clip = clipOnRedCanvas();
        if (!clip || !clip->effCore()) {
            ADD_FAILURE() << "no clip effect with an engine object";
            return nullptr;
        }
        clip->pushParams();
        EXPECT_EQ(redHalves(), std::make_pair(Half, Half));
        return clip;
    }

    // A program file item owning a rectangle of a red picture file on the canvas, as the program
    // places media (the engine draws a file's effects).
    ZRenderRectBase *fileRect(const PointRect &destination)
    {
        const QString path = folder.filePath(QStringLiteral("red.png"));
        QImage red(64, 64, QImage::Format_ARGB32);
        red.fill(0xffff0000u);
        EXPECT_TRUE(red.save(path));
        EXPECT_EQ(engine()->CreateFileW(&pictureFile), S_OK);
        if (!pictureFile)
            return nullptr;
        EXPECT_EQ(pictureFile->OpenFile(path.toStdU16String().c_str()), S_OK);
        ZRenderRectBase *rect = placeFileRect(pictureFile, destination);
        file = placedFile();
        return rect;
    }

    int redOnCanvas() { return pixelsOf(view(canvas), 0xffff0000u); }

    QTemporaryDir folder;
    IZorvaneFile *pictureFile = nullptr;
    // A picture file of an earlier placement in the test, given back with the other
    IZorvaneFile *earlierFile = nullptr;
    ZAbstractRenderObject *window = nullptr;
    ZProgramFileItemBase *file = nullptr;
};

} // namespace

TEST_F(EffectEngine, SetParamSendsTheObjectsOwnTypeCode)
{
    ZRenderEffectObj *clip = clipOnRedCanvas();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->effCore(), nullptr);
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half));
    // Sent as an integer, "0.5" would cut nothing; the own code (float) cuts the left half
    clip->setParam(RenderEffectParam(QStringLiteral("left"), 2, 0.5));
    const auto [left, right] = redHalves();
    EXPECT_LT(left, 180 * 2);
    EXPECT_EQ(right, Half);
    EXPECT_FLOAT_EQ(effectParamFloat(clip->getParams(), QStringLiteral("left")), 0.0f) << "the list is not changed";

    // setParams copies by position and pushes; a longer list stores only the common positions
    RenderEffectParams values = effectDefaultParams(RET_Clip);
    values[4].value = 0.5f; // "right"
    values.append(RenderEffectParam(QStringLiteral("extra"), 0, 1.0f));
    clip->setParams(values, true);
    EXPECT_EQ(clip->getParams().size(), effectDefaultParams(RET_Clip).size());
    EXPECT_FLOAT_EQ(effectParamFloat(clip->getParams(), QStringLiteral("right")), 0.5f);
    EXPECT_EQ(redHalves(), std::make_pair(Half, 0)) << "left back to 0 by the push, right cut";
}

// A push brings the engine in step with the list: a value stored without a push goes at the next
// push, and one the engine was given apart from the list is sent again, though the list kept it
TEST_F(EffectEngine, APushSendsWhatTheEngineDoesNotHold)
{
    ZRenderEffectObj *clip = pushedClip();
    ASSERT_NE(clip, nullptr);

    RenderEffectParams values = effectDefaultParams(RET_Clip);
    setRenderEffectParamValue(values, QStringLiteral("left"), 0.5f);
    clip->setParams(values, false);
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half)) << "stored, not sent";
    clip->pushParams();
    EXPECT_LT(redHalves().first, 180 * 2) << "the stored value went at the push";
    EXPECT_EQ(redHalves().second, Half);

    // The engine told 0 directly; the list still says 0.5, which the push sends again
    clip->setParam(RenderEffectParam(QStringLiteral("left"), 0, 0.0f));
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half));
    clip->pushParams();
    EXPECT_LT(redHalves().first, 180 * 2);

    // Stored straight from a pack, a changed value of another type goes too
    ZDataPack::ValueMap stored;
    stored.insert(QStringLiteral("left"), 0.0);
    stored.insert(QStringLiteral("right"), 0.5);
    clip->setParamValues(stored);
    EXPECT_EQ(clip->getParams().at(effectParamIndex(clip->getParams(), QStringLiteral("right"))).value.userType(),
              int(QMetaType::Double));
    clip->pushParams();
    EXPECT_EQ(redHalves(), std::make_pair(Half, 0)) << "left back to 0, right cut";
}

// The direct setter sends as the push does: only the values the engine does not hold as the object
// last handed them; a changed value, or the same value of another type, goes
TEST_F(EffectEngine, TheSetterSendsOnlyWhatTheEngineDoesNotHold)
{
    ZRenderEffectObj *clip = clipOnRedCanvas();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->effCore(), nullptr);
    RenderEffectParams values = effectDefaultParams(RET_Clip);
    clip->setParams(values, true);
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half));

    // Told apart from the object, the engine keeps its cut: the same list again sends nothing
    ASSERT_GE(clip->effCore()->SetParam(u"left", 0, u"0.5"), 0);
    clip->setParams(values, true);
    EXPECT_LT(redHalves().first, 180 * 2) << "a held value went again";

    setRenderEffectParamValue(values, QStringLiteral("right"), 0.5f);
    clip->setParams(values, true);
    auto halves = redHalves();
    EXPECT_LT(halves.first, 180 * 2) << "only the changed value goes";
    EXPECT_EQ(halves.second, 0);

    setRenderEffectParamValue(values, QStringLiteral("left"), 0.0);
    clip->setParams(values, true);
    EXPECT_EQ(redHalves(), std::make_pair(Half, 0)) << "a double 0 is not the float the engine was handed";
}

// A value written through the effect's bound pack, or through a parameter handed out, is stored
// without a send and goes at the next push
TEST_F(EffectEngine, AValueWrittenThroughThePackOrAHandedOutParameterGoesAtTheNextPush)
{
    ZRenderEffectObj *clip = pushedClip();
    ASSERT_NE(clip, nullptr);

    RenderEffectParams values = effectDefaultParams(RET_Clip);
    setRenderEffectParamValue(values, QStringLiteral("left"), 0.5f);
    ZDataPack pack = ZRenderEffectObj::getDataPackByParamPackage(RET_Clip, values);
    clip->bind(pack);
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half)) << "stored, not sent";
    clip->pushParams();
    EXPECT_LT(redHalves().first, 180 * 2) << "the pack's value went at the push";

    pack.setValue(QStringLiteral("left"), 0.0f);
    clip->pushParams();
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half)) << "the value written through the pack went";

    clip->getParam(QStringLiteral("right")).value = 0.5f;
    clip->pushParams();
    EXPECT_EQ(redHalves(), std::make_pair(Half, 0)) << "the handed-out parameter's value went";
    clip->getParam(QStringLiteral("right")).value = 0.0f;
    clip->pushParams();
    EXPECT_EQ(redHalves(), std::make_pair(Half, Half)) << "and again after a later write";
}

// Values stored from a pack find their names however the pack holds them: in the list's order,
// with a name twice (the later pair counts), or the other way round
TEST_F(EffectEngine, StoredPackValuesFindTheirNamesInAnyOrder)
{
    ZRenderEffectObj *clip = clipOnRedCanvas();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->effCore(), nullptr);
    RenderEffectParams values = effectDefaultParams(RET_Clip);
    setRenderEffectParamValue(values, QStringLiteral("left"), 0.25f);
    const ZDataPack pack = ZRenderEffectObj::getDataPackByParamPackage(RET_Clip, values);
    clip->setParamValues(pack.attributes());
    EXPECT_FLOAT_EQ(effectParamFloat(clip->getParams(), QStringLiteral("left")), 0.25f);

    ZDataPack::ValueMap twins = pack.attributes();
    twins.append(values.at(effectParamIndex(values, QStringLiteral("left"))).name, QVariant(0.5f));
    clip->setParamValues(twins);
    EXPECT_FLOAT_EQ(effectParamFloat(clip->getParams(), QStringLiteral("left")), 0.5f) << "the later pair counts";

    setRenderEffectParamValue(values, QStringLiteral("left"), 0.0f);
    setRenderEffectParamValue(values, QStringLiteral("right"), 0.5f);
    const ZDataPack next = ZRenderEffectObj::getDataPackByParamPackage(RET_Clip, values);
    ZDataPack::ValueMap reversed;
    for (auto pair = next.attributes().end(); pair != next.attributes().begin();) {
        --pair;
        reversed.append(pair->first, pair->second);
    }
    clip->setParamValues(reversed);
    EXPECT_EQ(clip->getParams(), values);
    clip->pushParams();
    EXPECT_EQ(redHalves(), std::make_pair(Half, 0)) << "left back to 0, right cut";
}

TEST_F(EffectEngine, TheCoverTakesItsPictureByHandleAndReverseGoesNegated)
{
    ZRenderRectBase *rect = showRedCanvas();
    ZRenderEffectObj *cover = rect->addRenderEffectObj(RET_Cover, effectDefaultParams(RET_Cover));
    ASSERT_NE(cover, nullptr);
    rect->setRenderEffectEnabled(RET_Cover, true);
    // Mask: left half opaque black, right half transparent
    QImage mask(320, 180, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter(&mask).fillRect(0, 0, 160, 180, Qt::black);
    const QString handle = ZPictureHandleTable::instance()->add(mask);
    RenderEffectParams params = effectDefaultParams(RET_Cover);
    params[1].value = handle;
    cover->setParams(params, true);
    // "reverse" false goes as "true": the picture shows where the mask is transparent
    auto halves = redHalves();
    EXPECT_EQ(halves.first, 0);
    EXPECT_EQ(halves.second, Half);

    params[0].value = true;
    cover->setParams(params, true);
    halves = redHalves();
    EXPECT_EQ(halves.first, Half) << "reverse true goes as false: shown where the mask is opaque";
    EXPECT_EQ(halves.second, 0);
    EXPECT_TRUE(cover->getParams().at(0).value.toBool()) << "the list keeps true";
    EXPECT_TRUE(cover->makePack().value(QStringLiteral("reverse")).toBool());
    ZPictureHandleTable::instance()->remove(handle);
}

TEST_F(EffectEngine, TwoRectanglesHoldTwoInstancesAndASecondAddKeepsTheFirst)
{
    ZRenderRectBase *a = placePicture(box(0, 0, 10, 10));
    ZRenderRectBase *b = placePicture(box(20, 0, 10, 10));
    ZRenderEffectObj *first = a->addRenderEffectObj(RET_Blur, {RenderEffectParam(QStringLiteral("sampleSpeed"), 0, 4.0f)});
    ZRenderEffectObj *second = b->addRenderEffectObj(RET_Blur, effectDefaultParams(RET_Blur));
    ASSERT_NE(first, second);
    EXPECT_NE(first->effCore(), second->effCore());
    EXPECT_EQ(a->addRenderEffectObj(RET_Blur, {RenderEffectParam(QStringLiteral("sampleSpeed"), 0, 9.0f)}), first);
    EXPECT_FLOAT_EQ(effectParamFloat(first->getParams(), QStringLiteral("sampleSpeed")), 4.0f);
}

TEST_F(EffectEngine, AnEntryGivenToAFileAsTheDropGivesItAppliesOnTheCanvas)
{
    ZRenderRectBase *rect = fileRect(box(0, 0, 64, 64));
    ASSERT_NE(rect, nullptr);
    // The file opens on its own thread
    for (int i = 0; i < 100 && redOnCanvas() != 64 * 64; ++i)
        runFrames(2);
    ASSERT_EQ(redOnCanvas(), 64 * 64);
    RenderEffectParams params = effectDefaultParams(RET_Clip);
    setRenderEffectParamValue(params, QStringLiteral("left"), 0.5f);
    std::unique_ptr<ZEffectMediaItem> entry(createEffectMediaItem(nullptr, RET_Clip, params));
    file->addEffectFromPack(entry->effectPack());
    file->enableFileEffect(RET_Clip, true);
    ZRenderEffectObj *effect = rect->renderEffectObj(RET_Clip);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effCore(), nullptr) << "the effect reached the engine";
    EXPECT_TRUE(effect->getEffectEnabled());
    EXPECT_FLOAT_EQ(effectParamFloat(effect->getParams(), QStringLiteral("left")), 0.5f);
    EXPECT_NEAR(redOnCanvas(), 32 * 64, 64);

    // The record's "Effects" pack is the live effect
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1);
    ZDataPack stored = file->fileInfo()->Effects.child(0);
    EXPECT_EQ(stored.value(QStringLiteral("name")).toString(), QStringLiteral("Clip"));
    EXPECT_FLOAT_EQ(stored.value(QStringLiteral("left")).toFloat(), 0.5f);
    setRenderEffectParamValue(params, QStringLiteral("left"), 0.0f);
    file->modifyEffectParams(RET_Clip, params);
    EXPECT_FLOAT_EQ(stored.value(QStringLiteral("left")).toFloat(), 0.0f);
    EXPECT_EQ(redOnCanvas(), 64 * 64);

    // A type the catalogue does not list is refused
    ZDataPack stray = entry->effectPack();
    stray.setValue(QStringLiteral("type"), 22);
    file->addEffectFromPack(stray);
    EXPECT_EQ(rect->renderEffectObj(22), nullptr);

    // Switched off, then removed: the pack leaves "Effects"
    file->enableFileEffect(RET_Clip, false);
    EXPECT_FALSE(stored.value(QStringLiteral("enable")).toBool());
    file->removeFileEffect(RET_Clip);
    EXPECT_EQ(rect->renderEffectObj(RET_Clip), nullptr);
    EXPECT_EQ(file->fileInfo()->Effects.childCount(), 0);
}

// Every catalogue row's library entry given to a real file item as the canvas drop gives it: the
// effect of that type is on the engine, the record's "Effects" holds it under its own type with
// the entry's values, and a record saved to a file and read back places the same effects again.
TEST_F(EffectEngine, EveryCatalogueEntryDroppedOnAFileComesBackFromTheSavedRecord)
{
    ASSERT_NE(fileRect(box(0, 0, 64, 64)), nullptr);
    const QList<EffectCatalogueEntry> catalogue = g_EffectStringList;
    ASSERT_GE(catalogue.size(), 25);
    QSet<int> types;
    for (const EffectCatalogueEntry &row : catalogue) {
        const int type = std::get<0>(row);
        const QString what = std::get<2>(row);
        SCOPED_TRACE(what.toStdString());
        if (types.contains(type))
            continue;
        types.insert(type);
        std::unique_ptr<ZEffectMediaItem> entry(createEffectMediaItem(nullptr, type, std::get<4>(row)));
        const ZDataPack dropped = entry->effectPack();
        EXPECT_EQ(dropped.value(QStringLiteral("type")).toInt(), type) << "the entry's pack names its own kind";
        EXPECT_EQ(dropped.value(QStringLiteral("name")).toString(), std::get<3>(row));
        EXPECT_TRUE(dropped.value(QStringLiteral("enable")).toBool());
        file->addEffectFromPack(dropped);
        file->enableFileEffect(type, true);
        ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(type);
        ASSERT_NE(effect, nullptr) << "the drop placed the effect";
        EXPECT_NE(effect->effCore(), nullptr) << "the effect reached the engine";
        EXPECT_EQ(effect->type(), type);
        EXPECT_TRUE(effect->getEffectEnabled());
    }
    ZDataPack effects = file->fileInfo()->Effects;
    ASSERT_EQ(effects.childCount(), types.size());
    QSet<int> stored;
    for (const ZDataPack &child : effects.children()) {
        const int type = child.value(QStringLiteral("type")).toInt();
        stored.insert(type);
        EXPECT_TRUE(child.value(QStringLiteral("enable")).toBool()) << type;
        EXPECT_FALSE(child.value(QStringLiteral("name")).toString().isEmpty()) << type;
    }
    EXPECT_EQ(stored, types) << "the record's \"Effects\" name every kind dropped";

    // Saved with the record and read back onto a new file item
    ZDataPack record;
    record.setName(QStringLiteral("file"));
    file->fileInfo()->pack(record);
    const QString path = folder.filePath(QStringLiteral("record.xml"));
    ASSERT_TRUE(record.saveXmlFile(path));
    bool ok = false;
    const ZDataPack loaded = ZDataPack::loadXmlFile(path, &ok);
    ASSERT_TRUE(ok);
    earlierFile = pictureFile;
    pictureFile = nullptr;
    ZRenderRectBase *again = fileRect(box(0, 0, 64, 64));
    ASSERT_NE(again, nullptr);
    file->bind(loaded);
    file->placeStoredEffects();
    for (int type : qAsConst(types)) {
        ZRenderEffectObj *effect = again->renderEffectObj(type);
        ASSERT_NE(effect, nullptr) << "kind " << type << " came back";
        EXPECT_EQ(effect->type(), type);
        EXPECT_TRUE(effect->getEffectEnabled()) << type;
    }
    EXPECT_EQ(file->fileInfo()->Effects.childCount(), types.size());
}
