// Render effects on a rectangle's engine item, and time effects setting their parameters from
// key-frame curves.

#include <QCoreApplication>
#include <memory>

#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"

using namespace rectstest;

namespace renderrecteffectstest {

constexpr int Mosaic = 9;
constexpr int Blur = 18;
constexpr int Wave = 20;
constexpr int Hsla = 25;
constexpr int Clip = 26;

RenderEffectParams numbers(int count, double value = 0)
{
    RenderEffectParams params;
    for (int i = 0; i < count; ++i)
        params.append(RenderEffectParam{QStringLiteral("p%1").arg(i), value});
    return params;
}

// Time-effect ids of the kinds the tests drive
constexpr int BlurId = 20;
constexpr int WaveId = 10;
constexpr int MosaicId = 17;
constexpr int ChromaId = 5;

// Switches the id on and makes each of its lines flat at the value.
void flatLines(ZTimeEffect &curves, int id, const QVector<double> &values)
{
    ZEffectItem *item = curves.addEffect(id, false);
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < values.size() && i < item->lineCount(); ++i)
        item->line(i)->setValueAt(0, values.at(i), false);
}

class Effects : public RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        saved = g_EffectTimeLineMap;
        g_EffectTimeLineMap = {{Blur, BlurId}, {Wave, WaveId}, {Mosaic, MosaicId}, {Hsla, ChromaId}, {Clip, 0}};
    }
    void TearDown() override
    {
        RectsEngine::TearDown();
        g_EffectTimeLineMap = saved;
        file = nullptr;
    }

    // A rectangle owned by a program file item, as the program layer makes them.
    ZRenderRectBase *fileRect()
    {
        ZRenderRectBase *rect = placeFileRect(picture, box(100, 60, 64, 64));
        file = placedFile();
        return rect;
    }

    // The canvas shown on a window through a rectangle that takes the effects
    ZRenderRectBase *showCanvas()
    {
        window = newWindow(320, 180);
        return showCanvasOn(window);
    }

    int redPixels()
    {
        const QImage image = capture(static_cast<IZorvaneRenderTarget *>(window->coreObject()));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += (image.pixel(x, y) & 0xffffff) == 0xff0000u ? 1 : 0;
        return red;
    }

    QMap<int, int> saved;
    ZAbstractRenderObject *window = nullptr;
    ZProgramFileItemBase *file = nullptr;
};

} // namespace renderrecteffectstest

using namespace renderrecteffectstest;

TEST_F(Effects, AnEffectOnTheItemChangesThePictureUntilDetached)
{
    placePicture(box(100, 60, 64, 64));
    ZRenderRectBase *rect = showCanvas();
    ASSERT_EQ(redPixels(), 64 * 64);
    RenderEffectParams clip = effectDefaultParams(Clip);
    setRenderEffectParamValue(clip, QStringLiteral("left"), 0.5f); // cut the left half of the canvas
    ZRenderEffectObj *effect = rect->addRenderEffectObj(Clip, clip);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effCore(), nullptr) << "the engine made the instance";
    rect->setRenderEffectEnabled(Clip, true);
    EXPECT_TRUE(effect->getEffectEnabled());
    const int clipped = redPixels();
    EXPECT_NEAR(clipped, 4 * 64, 64) << "only the columns right of the canvas middle stay";

    // A type already present: the same object, parameters unchanged
    EXPECT_EQ(rect->addRenderEffectObj(Clip, numbers(6, 0.9)), effect);
    EXPECT_FLOAT_EQ(effectParamFloat(effect->getParams(), QStringLiteral("left")), 0.5f);

    // Detached from the item but still listed
    rect->removeAllRenderEffectObj();
    EXPECT_EQ(rect->renderEffectObj(Clip), effect);
    EXPECT_EQ(redPixels(), 64 * 64);
    rect->removeRenderEffectObj(Clip);
    EXPECT_EQ(rect->renderEffectObj(Clip), nullptr);
    rect->removeRenderEffectObj(Clip);
    rect->setRenderEffectEnabled(Clip, true);
}

TEST_F(Effects, LineEditAndParametersGoOnlyToAttachedEffects)
{
    ZRenderRectBase *rect = placePicture(box(0, 0, 10, 10));
    rect->setRenderEffectLineEdit(Clip, true);
    EXPECT_EQ(rect->renderEffectObj(Clip), nullptr);
    ZRenderEffectObj *effect = rect->addRenderEffectObj(Clip, numbers(4));
    rect->setRenderEffectLineEdit(Clip, true);
    EXPECT_TRUE(effect->getEffectLineEdit());
    rect->setRenderEffectParams(Clip, numbers(4, 0.25), true);
    EXPECT_EQ(effect->getParams().at(3).value.toDouble(), 0.25);
    EXPECT_EQ(rect->effectObjList(true).size(), 1);
}

TEST_F(Effects, TimeEffectsSetParametersByTheTableAndAnnounceChangedTypes)
{
    ZRenderRectBase *rect = fileRect();
    ZRenderEffectObj *blur = rect->addRenderEffectObj(Blur, numbers(1));
    ZRenderEffectObj *wave = rect->addRenderEffectObj(Wave, numbers(3));
    ZRenderEffectObj *hsla = rect->addRenderEffectObj(Hsla, numbers(4));
    ZTimeEffect curves;
    ZEffectItem *blurCurve = curves.addEffect(BlurId, false);
    blurCurve->line(0)->setValueAt(0, 0, false);
    blurCurve->line(0)->setValueAt(1000, 70, true);
    blurCurve->line(0)->setValueAt(0, 0, true);
    flatLines(curves, WaveId, {20, 50, 300});
    flatLines(curves, ChromaId, {0, 100, -100});
    Probe probe({1274}, file);
    rect->setTimeEffectParams(&curves, 500);
    EXPECT_DOUBLE_EQ(blur->getParams().at(0).value.toDouble(), 3.5) << "35 / 10";
    EXPECT_DOUBLE_EQ(wave->getParams().at(0).value.toDouble(), 3500) << "5500 - 20 x 100";
    EXPECT_DOUBLE_EQ(wave->getParams().at(1).value.toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(wave->getParams().at(2).value.toDouble(), 3);
    const RenderEffectParams h = hsla->getParams();
    EXPECT_DOUBLE_EQ(h.at(0).value.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(h.at(1).value.toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(h.at(2).value.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(h.at(3).value.toDouble(), 0.0);
    ASSERT_TRUE(probe.waitFor(1274, 1));
    EXPECT_EQ(std::any_cast<qint64>(probe.messages.at(0).payload),
              (qint64(1) << 39) | (qint64(1) << 41) | (qint64(1) << 46));
    EXPECT_EQ(probe.messages.at(0).sender, file);

    // The same time again: nothing changed, nothing announced
    rect->setTimeEffectParams(&curves, 500);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1274), 1);
}

TEST_F(Effects, AMosaicOnlyChangeAnnouncesItsBitAndZeroDivisorsKeepTheParameter)
{
    ZRenderRectBase *rect = fileRect();
    ZRenderEffectObj *mosaic = rect->addRenderEffectObj(Mosaic, numbers(6, 7.0));
    rect->addRenderEffectObj(Blur, numbers(1, 0.0));
    ZTimeEffect curves;
    flatLines(curves, BlurId, {0});
    flatLines(curves, MosaicId, {50, 25, 10, 100, 0, 4});
    Probe probe({1274}, file);
    rect->setTimeEffectParams(&curves, 0);
    const RenderEffectParams p = mosaic->getParams();
    EXPECT_DOUBLE_EQ(p.at(1).value.toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(p.at(0).value.toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(p.at(4).value.toDouble(), 7.0) << "1 / 0 keeps the parameter";
    EXPECT_DOUBLE_EQ(p.at(5).value.toDouble(), 0.25);
    ASSERT_TRUE(probe.waitFor(1274, 1));
    EXPECT_EQ(std::any_cast<qint64>(probe.messages.at(0).payload), qint64(1) << 25);
}

TEST_F(Effects, UnsetLinesStartAtZeroAndEffectsWithoutTimelineIdsChangeNothing)
{
    ZRenderRectBase *rect = fileRect();
    ZRenderEffectObj *clip = rect->addRenderEffectObj(Clip, numbers(4, 0.5));
    ZRenderEffectObj *wave = rect->addRenderEffectObj(Wave, numbers(3, 1.0));
    ZTimeEffect curves;
    flatLines(curves, WaveId, {20});
    Probe probe({1274}, file);
    rect->setTimeEffectParams(&curves, 0);
    EXPECT_DOUBLE_EQ(clip->getParams().at(0).value.toDouble(), 0.5) << "timeline id 0";
    EXPECT_DOUBLE_EQ(wave->getParams().at(0).value.toDouble(), 3500);
    EXPECT_DOUBLE_EQ(wave->getParams().at(1).value.toDouble(), 0.0) << "its other lines start at 0";
    ASSERT_TRUE(probe.waitFor(1274, 1));

    // A timeline id without lines takes the registered defaults
    g_EffectTimeLineMap = {{Clip, 0}};
    rect->setTimeEffectParams(&curves, 0);
    // An id that is off takes the catalogue's start values (no owner: zeros)
    curves.removeEffect(WaveId, false);
    g_EffectTimeLineMap = {{Wave, WaveId}};
    rect->setTimeEffectParams(&curves, 0);
    EXPECT_DOUBLE_EQ(wave->getParams().at(0).value.toDouble(), 5500);
}

TEST_F(Effects, RectanglesOwnedByOthersAnnounceNothing)
{
    ZRenderRectBase *rect = placePicture(box(0, 0, 10, 10));
    ZRenderEffectObj *blur = rect->addRenderEffectObj(Blur, numbers(1));
    ZTimeEffect curves;
    flatLines(curves, BlurId, {35});
    Probe probe({1274});
    rect->setTimeEffectParams(&curves, 0);
    EXPECT_DOUBLE_EQ(blur->getParams().at(0).value.toDouble(), 3.5);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1274), 0);
}
