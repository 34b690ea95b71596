// Catalogue actions on a show: effect parameters and switches of the current main program's file
// items, the file traverse, and pre-plan calls by colour key, group position and neighbour.

#include "showfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiout.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

using namespace showtest;

namespace {

float paramOf(ZProgramFileItemBase *file, int type, const char *name)
{
    ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(type);
    for (const RenderEffectParam &param : effect->getParams()) {
        if (param.name == QLatin1String(name))
            return param.value.toFloat();
    }
    return -1.0f;
}

class CatalogueOnShow : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        catalogue = ZExternalControlDatas::instance();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        ZStageManager::instance()->setCurrentStage(output);
        ASSERT_EQ(output->mainProgram(), program);
        for (int i = 0; i < 2; ++i) {
            files << place(program->getLayer(0), makeMedia(MT_Video, QStringLiteral("v%1").arg(i)));
            ASSERT_NE(files.last()->renderRect(), nullptr);
        }
    }
    // The render effect as the effect library leaves it on a file item (types 19-21 wait for it).
    void addEffect(ZProgramFileItemBase *file, int type, const QVariant &period)
    {
        auto *effect = new ZRenderEffectObj(
            EffectCatalogueEntry(type, QString(), QString(), QString(), {{QStringLiteral("period"), period}}));
        effect->setEffectEnabled(false);
        file->renderRect()->addRenderEffectObj(effect);
        // A catalogue type takes its defaults when bound; the test's period is set again
        file->renderRect()->renderEffectObj(type)->getParam(QStringLiteral("period")).value = period;
    }
    int state(ExternalControlID id) { return catalogue->stateGetter(id)(id); }
    void run(ExternalControlID id, int value) { catalogue->executor(id)(id, value); }

    ZExternalControlDatas *catalogue = nullptr;
    ZProgramItem *program = nullptr;
    QList<ZProgramFileItemBase *> files;
};

} // namespace

TEST_F(CatalogueOnShow, FrequenciesMapToPeriodsOnEveryItemOfTheEffect)
{
    addEffect(files[0], 21, 5500.0f);
    addEffect(files[1], 21, 3000.0f);
    EXPECT_EQ(state(ECID_AutoScaleFrequency), 0) << "the first item's period 5500 reads 0";
    run(ECID_AutoScaleFrequency, 50);
    EXPECT_FLOAT_EQ(paramOf(files[0], 21, "period"), 500.0f);
    EXPECT_FLOAT_EQ(paramOf(files[1], 21, "period"), 500.0f);
    EXPECT_EQ(state(ECID_AutoScaleFrequency), 50);
    run(ECID_AutoScaleFrequency, 0);
    EXPECT_FLOAT_EQ(paramOf(files[1], 21, "period"), 5500.0f);
    // Held to 0-50: no negative period
    run(ECID_AutoScaleFrequency, 120);
    EXPECT_FLOAT_EQ(paramOf(files[0], 21, "period"), 500.0f);
    run(ECID_AutoScaleFrequency, -3);
    EXPECT_FLOAT_EQ(paramOf(files[0], 21, "period"), 5500.0f);
    // The strobe stores the value itself; no item with automatic movement: -1 and nothing done
    addEffect(files[1], 19, 40);
    run(ECID_StrobeFrequency, 30);
    EXPECT_EQ(state(ECID_StrobeFrequency), 30);
    EXPECT_EQ(state(ECID_AutoMoveFrequency), -1);
    run(ECID_AutoMoveFrequency, 10);
    EXPECT_EQ(state(ECID_AutoMoveFrequency), -1);
}

TEST_F(CatalogueOnShow, SwitchesEnableTheEffectOfTheType)
{
    addEffect(files[1], 20, 5500.0f);
    EXPECT_EQ(state(ECID_AutoMoveSwitch), 0);
    run(ECID_AutoMoveSwitch, 1);
    EXPECT_TRUE(files[1]->renderRect()->renderEffectObj(20)->getEffectEnabled());
    EXPECT_EQ(state(ECID_AutoMoveSwitch), 1);
    run(ECID_AutoMoveSwitch, 0);
    EXPECT_EQ(state(ECID_AutoMoveSwitch), 0);
    EXPECT_EQ(state(ECID_StrobeSwitch), -1);
}

TEST_F(CatalogueOnShow, TheTraverseSelectsTheNextFileAndWraps)
{
    ZProgramManager *programs = ZProgramManager::instance();
    programs->setCurSelectFile(nullptr);
    run(ECID_FileTraverse, 0);
    EXPECT_EQ(programs->curSelectFile(), files[0]);
    run(ECID_FileTraverse, 0);
    EXPECT_EQ(programs->curSelectFile(), files[1]);
    run(ECID_FileTraverse, 0);
    EXPECT_EQ(programs->curSelectFile(), files[0]) << "after the last comes the first";
    EXPECT_EQ(state(ECID_CurrentFilePlay), files[0]->playState() == 9 ? 1 : 0);
    programs->setCurSelectFile(nullptr);
}

TEST_F(CatalogueOnShow, PreplanKeysCallByPositionColourAndNeighbour)
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("组"),
                                            ZMediaManager::PrePlanGroupType, media->root(), -1, true, true);
    ASSERT_NE(group, nullptr);
    QList<ZPrePlanMediaItem *> plans;
    for (int i = 0; i < 3; ++i) {
        plans << makePreplan({storedPack(QStringLiteral("s%1").arg(i), {})});
        group->addChild(plans.last(), -1, false);
    }
    media->setCurrentGroup(group);
    const auto called = [media] { return media->currentRealPrePlan(); };

    // Key 2 calls the group's second child on the real side
    run(ExternalControlID(ECID_Plan1 + 1), 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return called() == plans[1]; }, 5000));
    // Next and previous go from the side's last called pre-plan
    run(ECID_NextPlan, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return called() == plans[2]; }, 5000));
    run(ECID_PrePlan, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return called() == plans[1]; }, 5000));
    // The red key calls the pre-plan holding Alt+1
    plans[0]->bindKvShortcut(0);
    run(ECID_CallRed, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return called() == plans[0]; }, 5000));
    // A key past the group's children calls nothing
    run(ExternalControlID(ECID_Plan1 + 5), 0);
    zvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(called(), plans[0]);
    plans[0]->bindKvShortcut(-1);
    media->setCurrentGroup(nullptr);
}

TEST_F(CatalogueOnShow, PlayAndStopPadsFollowTheStageOfTheirBinding)
{
    QList<QByteArray> sent;
    ZMidiOut *out = ZMidiOut::instance();
    out->addPort(QStringLiteral("pads"), QStringLiteral("pads"), [&sent](const QByteArray &message, QString *) {
        sent.append(message);
        return true;
    });
    out->open(QStringLiteral("pads"));
    ZMidiExtrnalControlManager *midi = ZMidiExtrnalControlManager::instance();
    const st_MidiInvokeConfStru playDefault = midi->invokeConf(ECID_GlobalPlay);
    st_MidiInvokeConfStru play = playDefault;
    play.chno = {0, 1, 20};
    play.mode = 2; // the pre-edit stage
    output->setPlayState(1);
    preedit->setPlayState(1);
    zvtest::waitUntil([] { return false; }, 50);
    midi->setInvokeConf(ECID_GlobalPlay, play);
    ASSERT_EQ(midi->lastStatus(ECID_GlobalPlay), 7) << "bound: the pre-edit stage's actual state, paused";
    sent.clear();
    // The real stage plays: not this pad's stage
    output->setPlayState(0);
    zvtest::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(sent.isEmpty());
    preedit->setPlayState(0);
    ASSERT_TRUE(zvtest::waitUntil([&sent] { return !sent.isEmpty(); }, 2000));
    EXPECT_EQ(sent, QList<QByteArray>{QByteArray("\x90\x14\x5f", 3)}) << "playing: colour 95";
    // A status without a colour switches the pad off when the key is bound
    play.statusClr.remove(6);
    sent.clear();
    midi->setInvokeConf(ECID_GlobalPlay, play);
    EXPECT_EQ(sent, (QList<QByteArray>{QByteArray("\x80\x14\x00", 3), QByteArray("\x90\x14\x00", 3)}));
    midi->setInvokeConf(ECID_GlobalPlay, playDefault);
    out->removePort(QStringLiteral("pads"));
}
