// Time effects of file items: switching, menu, fade, and travelling with the file's pack.
#include <QDoubleSpinBox>
#include <QLineF>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "filecommandfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectobj.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/rects/zrenderrectbase.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/effects/ztimeeffecttsetdlg.h"
#include "zvdialoganswer.h"
#include "surfaces/timeline/effects/ztimeline.h"

using namespace filecommandtest;

namespace {
QList<QAction *> entries(QMenu *menu)
{
    QList<QAction *> list;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            list.append(action);
    }
    return list;
}
} // namespace

TEST_F(FileCommandTest, TimeEffectMenuOffersItsEntriesWithTheirKeys)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZTimeEffect *effects = file->timeEffect();
    effects->addEffect(ZTimeEffect::OpacityEffect, false);
    std::unique_ptr<QMenu> menu(effects->createMenu());
    const QList<QAction *> top = entries(menu.get());
    ASSERT_EQ(top.size(), 9);
    const QStringList keys{"Alt+P", "Alt+S", "Alt+R", "Alt+N", "Alt+C", "Alt+H", "Alt+O"};
    for (int id = 0; id < 7; ++id) {
        EXPECT_EQ(top.at(id)->text(), ZTimeEffect::effectName(id));
        EXPECT_EQ(top.at(id)->shortcut().toString(), keys.at(id));
        EXPECT_EQ(top.at(id)->property("__effect_on").toBool(), id == 6) << id;
    }
    ASSERT_NE(top.at(7)->menu(), nullptr);
    EXPECT_EQ(top.at(7)->text(), QString::fromUtf8("更多"));
    QList<int> more;
    for (QAction *action : top.at(7)->menu()->actions())
        more.append(action->data().toInt());
    EXPECT_EQ(more, (QList<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24}));
    EXPECT_EQ(top.at(8)->text(), QString::fromUtf8("淡入淡出"));
    EXPECT_EQ(top.at(8)->shortcut().toString(), "Alt+Z");
    EXPECT_EQ(ZTimeEffect::effectName(26), QString());

    // Without a file the entries are off
    QMenu none;
    ZTimeEffect::fillMenu(&none, nullptr);
    EXPECT_FALSE(entries(&none).at(0)->isEnabled());
}

TEST_F(FileCommandTest, TheVolumeEntrySwitchesItsTimeEffectAndRefreshesTheFile)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZTimeEffect *effects = file->timeEffect();
    const QMap<int, int> saved = g_EffectTimeLineMap;
    g_EffectTimeLineMap.clear();
    QList<QPair<int, bool>> switches;
    QObject::connect(effects, &ZTimeEffect::effectSwitch, [&](int id, bool on) { switches.append({id, on}); });
    showtest::Probe refreshed({1274});
    std::unique_ptr<QMenu> menu(effects->createMenu());
    entries(menu.get()).at(3)->trigger();
    ASSERT_TRUE(effects->hasEffect(3));
    EXPECT_EQ(effects->pack().childCount(), 1);
    EXPECT_EQ(refreshed.count(1274), 1);
    EXPECT_EQ(refreshed.payload<qint64>(0), 0x20000);
    menu.reset(effects->createMenu());
    entries(menu.get()).at(3)->trigger();
    EXPECT_FALSE(effects->hasEffect(3));
    EXPECT_EQ(effects->pack().childCount(), 0);
    EXPECT_EQ(switches, (QList<QPair<int, bool>>{{3, true}, {3, false}}));
    g_EffectTimeLineMap = saved;
}

TEST_F(FileCommandTest, FadeReusesTheOpacityEffectAndSwitchesVolumeOn)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZTimeEffect *effects = file->timeEffect();
    effects->setFadeLengthSource([] { return 1000; });
    ZEffectItem *opacity = effects->addEffect(ZTimeEffect::OpacityEffect, false);
    const QPair<int, int> range = opacity->timeRange();
    ASSERT_GT(range.second - range.first, 2000);
    effects->slot_fade();
    EXPECT_EQ(effects->effectItem(ZTimeEffect::OpacityEffect), opacity);
    ASSERT_TRUE(effects->hasEffect(ZTimeEffect::VolumeEffect));
    for (int id : {ZTimeEffect::OpacityEffect, ZTimeEffect::VolumeEffect}) {
        EXPECT_DOUBLE_EQ(effects->valuesAt(id, range.first).at(0), 0) << id;
        EXPECT_DOUBLE_EQ(effects->valuesAt(id, range.first + 1000).at(0), 100) << id;
        EXPECT_DOUBLE_EQ(effects->valuesAt(id, range.second - 1000).at(0), 100) << id;
        EXPECT_DOUBLE_EQ(effects->valuesAt(id, range.second).at(0), 0) << id;
    }
}

TEST_F(FileCommandTest, TimeEffectsTravelUnderTheFilePackAfterItsEffects)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZTimeEffect *effects = file->timeEffect();
    ZEffectItem *blur = effects->addEffect(20, false);
    blur->line(0)->setValueAt(file->playProperty().offset + 500, 60, true);
    ZDataPack filePack = file->pack();
    const ZDataPack held = filePack.childByName("TimeEffects");
    ASSERT_TRUE(held.isSameNode(effects->pack()));
    const ZDataPack others = filePack.childByName("Effects");
    if (others.isValid())
        EXPECT_EQ(held.indexInParent(), others.indexInParent() + 1);
    filePack.updateBoundValuesRecursive();
    ZDataPack written = ZDataPack::fromByteArray(filePack.toByteArray());
    ASSERT_EQ(written.childByName("TimeEffects").childCount(), 1);
    written.setValue("guid", ZSafeObjectRegistry::createGuid());
    ZProgramFileItemBase *copy = program->getLayer(1)->createFileItem(written, nullptr, true);
    ASSERT_NE(copy, nullptr);
    ZTimeEffect *read = copy->timeEffect();
    ASSERT_EQ(read->effectIds(), QList<int>{20});
    EXPECT_NEAR(read->valuesAt(20, copy->playProperty().offset + 500).at(0), 60, 1e-9);
    EXPECT_EQ(copy->pack().childByName("TimeEffects").childCount(), 1) << "read once";
}

TEST_F(FileCommandTest, ThePlayingProgramsScaleDrivesTheRenderEffectsOfItsFiles)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZRenderRectBase *rect = file->renderRect();
    ASSERT_NE(rect, nullptr);
    constexpr int BlurType = 18;
    const QMap<int, int> saved = g_EffectTimeLineMap;
    g_EffectTimeLineMap = {{BlurType, 20}};
    ZRenderEffectObj *blur = rect->addRenderEffectObj(BlurType, {RenderEffectParam{"p0", 9.0}});
    ASSERT_NE(blur, nullptr);
    ZEffectItem *curve = file->timeEffect()->addEffect(20, false);
    const int start = curve->timeRange().first;
    curve->line(0)->setValueAt(start + 1000, 100, true);
    curve->line(0)->setValueAt(start, 0, true);

    ZTimeLine *scale = program->timeLine();
    ASSERT_NE(scale, nullptr) << "every program has its scale";
    qint64 playTime = start;
    scale->setPlayTimeSource([&playTime] { return playTime; });
    QList<QPair<int, int>> moves;
    QObject::connect(scale, &ZTimeLine::pointTimeChanged, [&moves](int a, int b) { moves.append({a, b}); });
    scale->slot_refreshPointTime();
    EXPECT_TRUE(moves.isEmpty()) << "a stopped program leaves the pointer";
    program->setProgramPlaying(true);
    playTime = start + 1000;
    scale->slot_refreshPointTime();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_DOUBLE_EQ(blur->getParams().at(0).value.toDouble(), 10.0);
    playTime = start + 500;
    scale->slot_refreshPointTime();
    EXPECT_DOUBLE_EQ(blur->getParams().at(0).value.toDouble(), 5.0) << "50 on the curve is 5 for the engine";
    scale->slot_refreshPointTime();
    EXPECT_EQ(moves.size(), 2) << "an unchanged play time signals nothing";
    EXPECT_EQ(moves.last(), qMakePair(start + 1000, start + 500)) << "a step back is no jump";
    // Moving the pointer by hand applies them too
    program->setProgramPlaying(false);
    scale->setPointTime(start);
    EXPECT_DOUBLE_EQ(blur->getParams().at(0).value.toDouble(), 0.0);
    g_EffectTimeLineMap = saved;
}

TEST_F(FileCommandTest, TheProgramsScaleClampsThePointerAndZoomToTheProgram)
{
    place(program->getLayer(0), makeMedia(MT_Video, "v", 1000));
    ZTimeLine *scale = program->timeLine();
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->duration(), int(program->duration()));
    scale->setRange(1000);
    scale->setSpacing(50);
    EXPECT_DOUBLE_EQ(scale->spacing(), double(scale->duration()) / 1000) << "no further out than the program";
    QList<QPair<int, int>> moves;
    QObject::connect(scale, &ZTimeLine::pointTimeChanged, [&moves](int a, int b) { moves.append({a, b}); });
    scale->setPointTime(-50);
    scale->setPointTime(-50);
    EXPECT_EQ(moves, (QList<QPair<int, int>>{{0, 0}, {0, 0}})) << "signals even unchanged";
    const int target = scale->duration();
    ASSERT_GT(target, 0);
    ZConfiger::instance()->setConfigValue("TimeLineFollow", false);
    scale->followTime(target);
    EXPECT_EQ(scale->pointTime(), 0);
    ZConfiger::instance()->setConfigValue("TimeLineFollow", true);
    scale->followTime(target + 500);
    EXPECT_EQ(scale->pointTime(), target) << "clamped to the program";
}

namespace {
// Once the time-effect dialog is up: types the value into its first box, confirms it, then ends
// the dialog with the button.
void typeIntoValueDialog(const QString &value, int button)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, value, button] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        ZTimeEffecttSetDlg *content = frame ? frame->findChild<ZTimeEffecttSetDlg *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        QDoubleSpinBox *box = content->valueBox(0);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, value);
        QTest::keyClick(box, Qt::Key_Return);
        frame->button(ZFrameDialog::StandardButton(button))->click();
    });
    timer->start();
}
} // namespace

TEST_F(FileCommandTest, TheValueDialogKeysTheEffectAtTheProgramsPointer)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v", 8000));
    ZEffectItem *opacity = file->timeEffect()->addEffect(ZTimeEffect::OpacityEffect, false);
    const int start = opacity->timeRange().first;
    program->setDuration(start + 8000);
    program->timeLine()->setPointTime(start + 2000);
    ASSERT_EQ(program->timeLine()->pointTime(), start + 2000);
    typeIntoValueDialog("35", ZFrameDialog::Ok);
    EXPECT_EQ(ZTimeEffecttSetDlg::edit(opacity, nullptr), int(ZFrameDialog::Ok));
    ASSERT_TRUE(opacity->line(0)->hasKeyFrames());
    EXPECT_DOUBLE_EQ(opacity->valuesAt(start + 2000).at(0), 35) << "keyed at the pointer";
    const QVariant kept = opacity->line(0)->pack().value("points");
    EXPECT_EQ(file->timeEffect()->pack().child(0).child(0).value("points"), kept) << "in the file's saved data";

    typeIntoValueDialog("80", ZFrameDialog::Cancel);
    EXPECT_EQ(ZTimeEffecttSetDlg::edit(opacity, nullptr), int(ZFrameDialog::Cancel));
    EXPECT_DOUBLE_EQ(opacity->valuesAt(start + 2000).at(0), 35) << "Cancel puts the curve back";
    EXPECT_EQ(file->timeEffect()->pack().child(0).child(0).value("points"), kept);
}

TEST_F(FileCommandTest, CurvesStartAtTheValuesOfTheFilesRenderEffects)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v", 8000));
    ZRenderRectBase *rect = file->renderRect();
    ASSERT_NE(rect, nullptr);
    constexpr int MosaicType = 9;
    constexpr int MagnifyType = 15;
    const QMap<int, int> saved = g_EffectTimeLineMap;
    g_EffectTimeLineMap = {{MosaicType, 17}, {MagnifyType, 18}};
    ASSERT_NE(rect->addRenderEffectObj(MagnifyType, {{"p0", 0.25}, {"p1", 2.0}, {"p2", 0.5}, {"p3", 0.75}, {"p4", 0.015625}}),
              nullptr);
    ASSERT_NE(rect->addRenderEffectObj(MosaicType, {{"p0", 0.1}, {"p1", 0.2}, {"p2", 0.3}, {"p3", 0.4}, {"p4", 0.125}, {"p5", 0.0}}),
              nullptr);
    ZEffectItem *magnify = file->timeEffect()->addEffect(18, false);
    ASSERT_NE(magnify, nullptr);
    const QVector<double> starts = magnify->valuesAt(magnify->timeRange().first);
    const QVector<double> expected{50, 75, 25, 2, 31.25};
    ASSERT_EQ(starts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(starts.at(i), expected.at(i), 1e-4) << i;
    // Mosaic block counts are the inverse of the block sizes; a zero size starts at 0
    const QVector<double> mosaic = file->timeEffect()->valuesAt(17, 0);
    ASSERT_EQ(mosaic.size(), 6) << "an off id gives the catalogue's start values";
    EXPECT_NEAR(mosaic.at(4), 8, 1e-4);
    EXPECT_EQ(mosaic.at(5), 0);
    EXPECT_NEAR(mosaic.at(0), 20, 1e-4) << "X from the second parameter";
    g_EffectTimeLineMap = saved;
}

TEST_F(FileCommandTest, ThePointerShowsOpacityVolumeAndPlacementWithoutTouchingTheRecord)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v", 8000));
    ZRenderRectBase *rect = file->renderRect();
    ASSERT_NE(rect, nullptr);
    const float recordedAlpha = file->fileInfo()->fAlpha;
    const PointRect before = rect->dstRect();
    const double width = before.pt[1].x - before.pt[0].x;
    ASSERT_GT(width, 0);
    ZTimeEffect *effects = file->timeEffect();
    effects->setFadeLengthSource([] { return 1000; });
    effects->slot_fade(); // opacity and volume 0 -> 100 over the first second
    ZEffectItem *position = effects->addEffect(0, false);
    const int start = position->timeRange().first;
    position->line(0)->setValueAt(start, 100, true);
    position->line(0)->setValueAt(start + 1000, 300, true);
    program->setDuration(start + 8000);
    ZTimeLine *scale = program->timeLine();

    scale->setPointTime(start + 500);
    EXPECT_NEAR(rect->videoProperty().alpha, 0.5, 1e-6);
    EXPECT_EQ(file->volume(), 50);
    const PointRect &moved = rect->dstRect();
    EXPECT_NEAR((moved.pt[0].x + moved.pt[3].x) / 2, 200, 1e-6) << "centred where the curve says";
    EXPECT_NEAR(moved.pt[1].x - moved.pt[0].x, width, 1e-6) << "same size";

    scale->setPointTime(start + 4000);
    EXPECT_NEAR(rect->videoProperty().alpha, 1.0, 1e-6);
    EXPECT_EQ(file->volume(), 100);
    // (past the last key frame the curve runs on towards the end point's value, a day away)
    EXPECT_NEAR((rect->dstRect().pt[0].x + rect->dstRect().pt[3].x) / 2, 300, 0.1);
    EXPECT_EQ(file->fileInfo()->fAlpha, recordedAlpha) << "shown, not recorded";

    // Size about the centre, then a quarter turn
    ZEffectItem *size = effects->addEffect(1, false);
    size->line(0)->setValueAt(start + 4000, 200, false);
    size->line(1)->setValueAt(start + 4000, 100, false);
    ZEffectItem *turn = effects->addEffect(2, false);
    turn->line(0)->setValueAt(start + 4000, 90, false);
    scale->setPointTime(start + 4000);
    const PointRect &turned = rect->dstRect();
    EXPECT_NEAR(rect->angle(), 90, 1e-6);
    EXPECT_NEAR((turned.pt[0].x + turned.pt[3].x) / 2, 300, 0.1) << "turned in place";
    EXPECT_NEAR(QLineF(turned.pt[0].x, turned.pt[0].y, turned.pt[1].x, turned.pt[1].y).length(), 200, 1e-3);
    EXPECT_NEAR(qAbs(turned.pt[1].y - turned.pt[0].y), 200, 1e-3) << "the top edge stands upright";
}

// Switching a placement, opacity or volume curve off shows the file's stored values again
TEST_F(FileCommandTest, SwitchingACurveOffPutsBackTheStoredValues)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v", 8000));
    ZRenderRectBase *rect = file->renderRect();
    ASSERT_NE(rect, nullptr);
    const PointRect stored = file->fileInfo()->position;
    const float storedAngle = file->fileInfo()->angle;
    const float storedAlpha = file->videoProperty().alpha;
    const int storedVolume = qRound(file->fileInfo()->iVolume);
    ZTimeEffect *effects = file->timeEffect();
    effects->setFadeLengthSource([] { return 1000; });
    effects->slot_fade();
    ZEffectItem *position = effects->addEffect(0, false);
    const int start = position->timeRange().first;
    position->line(0)->setValueAt(start, 100, true);
    ZEffectItem *turn = effects->addEffect(2, false);
    turn->line(0)->setValueAt(start, 45, false);
    program->setDuration(start + 8000);
    program->timeLine()->setPointTime(start);
    ASSERT_NEAR(rect->videoProperty().alpha, 0.0, 1e-6) << "faded in from nothing";
    ASSERT_NEAR(rect->angle(), 45, 1e-6);

    effects->removeEffect(ZTimeEffect::OpacityEffect, false);
    EXPECT_FLOAT_EQ(rect->videoProperty().alpha, storedAlpha);
    effects->removeEffect(ZTimeEffect::VolumeEffect, false);
    EXPECT_EQ(file->volume(), storedVolume);
    effects->removeEffect(0, false);
    effects->removeEffect(2, false);
    EXPECT_FLOAT_EQ(rect->angle(), storedAngle);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_DOUBLE_EQ(rect->dstRect().pt[corner].x, stored.pt[corner].x) << corner;
        EXPECT_DOUBLE_EQ(rect->dstRect().pt[corner].y, stored.pt[corner].y) << corner;
    }
}
