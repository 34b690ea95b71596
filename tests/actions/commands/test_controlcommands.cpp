// Time-line instruction and effect commands, on the show model.
#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdcontrolchangecontrol.h"
#include "actions/commands/cmdcontrolchangelayer.h"
#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdeffectonoff.h"
#include "actions/commands/cmdeffectupdate.h"
#include "filecommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"

using namespace filecommandtest;

namespace {
ZCMD::ZCommandPtr sentToPeer(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}

ZControlItem *controlOf(const QString &guid)
{
    return dynamic_cast<ZControlItem *>(ZSafeObjectRegistry::instance()->find(guid));
}
} // namespace

TEST_F(FileCommandTest, ControlAddKeepsItsGuidOnThePeer)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    showtest::Probe added({1268});
    auto command = QSharedPointer<CmdImpl::Control::Add>::create(layer, 1, 2500);
    ZCMD::executeCommand(sentToPeer(command));
    ZControlItem *control = controlOf(command->controlGuid());
    ASSERT_NE(control, nullptr) << "the builder's GUID";
    EXPECT_EQ(control->layer(), layer);
    EXPECT_EQ(control->type(), 1);
    EXPECT_EQ(control->offsetTime(), 2500);
    EXPECT_TRUE(control->pack().value("play").toBool());
    EXPECT_TRUE(control->pack().value("isSeekTime").toBool());
    EXPECT_EQ(layer->controls(), QList<ZControlItem *>{control});
    ASSERT_EQ(added.count(1268), 1);
    EXPECT_EQ(added.payload<ZControlItem *>(0), control);
}

TEST_F(FileCommandTest, AQueuedChangeAfterRemoveFindsNothing)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    auto add = QSharedPointer<CmdImpl::Control::Add>::create(layer, 3, 100);
    ZCMD::executeCommand(add);
    ZControlItem *control = controlOf(add->controlGuid());
    ASSERT_NE(control, nullptr);
    auto change = QSharedPointer<CmdImpl::Control::ChangeControl>::create(control);
    showtest::Probe removed({1269, 1270});
    ZCMD::postCommand(sentToPeer(QSharedPointer<CmdImpl::Control::Remove>::create(control)));
    ZCMD::postCommand(change);
    drainPosted();
    EXPECT_EQ(removed.ids(), QList<int>{1269}) << "the change fails its precondition";
    EXPECT_EQ(controlOf(add->controlGuid()), nullptr);
    EXPECT_TRUE(layer->controls().isEmpty());
}

TEST_F(FileCommandTest, ControlChangesApplyOnlyWhenReceived)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    auto add = QSharedPointer<CmdImpl::Control::Add>::create(layer, 0, 100);
    ZCMD::executeCommand(add);
    ZControlItem *control = controlOf(add->controlGuid());
    ASSERT_NE(control, nullptr);
    control->pack().setValue("name", "mark");
    control->pack().setValue("layerIndex", 7);
    auto sent = QSharedPointer<CmdImpl::Control::ChangeControl>::create(control);
    control->pack().setValue("name", "local");
    showtest::Probe changed({1270});
    ZCMD::executeCommand(sent);
    EXPECT_EQ(control->name(), "local") << "a local change applies nothing";

    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZSDNetwork::instance()->setRole(4);
    ZCMD::postCommandFromPack(329, sent->pack(), ZCMD::ZCommandOrigin{"master", 2, true});
    drainPosted();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    EXPECT_EQ(control->name(), "mark");
    EXPECT_EQ(control->layer(), layer) << "the carried layer index is not applied";
    EXPECT_EQ(changed.count(1270), 2);
}

TEST_F(FileCommandTest, ControlChangeLayerAnnouncesTheFormerLayer)
{
    ZProgramLayerItem *first = program->getLayer(0);
    ZProgramLayerItem *second = program->getLayer(1);
    auto add = QSharedPointer<CmdImpl::Control::Add>::create(first, 2, 0);
    ZCMD::executeCommand(add);
    ZControlItem *control = controlOf(add->controlGuid());
    showtest::Probe moved({1270, 1271});
    client.sent.clear();
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Control::ChangeLayer>::create(control, first));
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Control::ChangeLayer>::create(control, second));
    EXPECT_EQ(moved.ids(), (QList<int>{1271, 1270, 1271}));
    using Moved = QPair<ZControlItem *, ZProgramLayerItem *>;
    EXPECT_EQ(moved.payload<Moved>(0).second, first);
    EXPECT_EQ(moved.payload<Moved>(2).second, first);
    EXPECT_EQ(control->layer(), second);
    EXPECT_EQ(second->controls(), QList<ZControlItem *>{control});
    EXPECT_TRUE(first->controls().isEmpty());
    ASSERT_EQ(client.sent.size(), 2) << "the nested change is not forwarded";
    EXPECT_EQ(client.sent.at(1).type, 328);
}

TEST_F(FileCommandTest, EffectUpdateRefreshesOnlyForTheVolumeEffect)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    showtest::Probe refreshed({1274});
    for (int id : {5, 3}) {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), file->guid());
        pack.setValue(ZDataPack::indexedKey(1), id);
        ZCMD::executeCommand(ZCMD::createCommand(552, pack));
    }
    ASSERT_EQ(refreshed.count(1274), 1);
    EXPECT_EQ(refreshed.payload<qint64>(0), 0x20000);
}

TEST_F(FileCommandTest, EffectOnOffSwitchesTheItemsTimeEffectsAndTheVolumeRefreshesIt)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZTimeEffect *effects = file->timeEffect();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(file->timeEffect(), effects) << "one holder per item";
    QList<QPair<int, bool>> switches;
    QObject::connect(effects, &ZTimeEffect::effectSwitch, [&switches](int id, bool on) { switches.append({id, on}); });
    showtest::Probe refreshed({1274});
    struct Step
    {
        int id;
        bool on;
        QList<int> ids;       // switched on afterwards
        bool signalled;
        bool refreshes;
    };
    // Id 0 through a copy rebuilt from the pack: the file item travels by GUID
    const QList<Step> steps{{3, true, {3}, true, true},     {3, true, {3}, false, false},
                            {0, true, {0, 3}, true, false},  {3, false, {0}, true, true},
                            {3, false, {0}, false, false},   {0, false, {}, true, false}};
    for (const Step &step : steps) {
        switches.clear();
        refreshed.clear();
        auto command = QSharedPointer<CmdImpl::Effect::EffectOnOff>::create(file, step.id, step.on);
        ZCMD::executeCommand(step.id == 0 ? sentToPeer(command) : command);
        const QString what = QStringLiteral("%1 %2").arg(step.id).arg(step.on ? "on" : "off");
        EXPECT_EQ(effects->effectIds(), step.ids) << qPrintable(what);
        EXPECT_EQ(effects->pack().childCount(), step.ids.size()) << qPrintable(what) << ": one pack per effect";
        using Switches = QList<QPair<int, bool>>;
        const Switches expected = step.signalled ? Switches{{step.id, step.on}} : Switches{};
        EXPECT_EQ(switches, expected) << qPrintable(what);
        ASSERT_EQ(refreshed.count(1274), step.refreshes ? 1 : 0) << qPrintable(what);
        if (step.refreshes) {
            EXPECT_EQ(refreshed.messages.at(0).sender, file);
            EXPECT_EQ(refreshed.payload<qint64>(0), 0x20000);
        }
    }
    ASSERT_EQ(client.sent.size(), int(steps.size())) << "every switch is forwarded";
    EXPECT_EQ(client.sent.at(0).type, 551);

    // Its lines go with an effect switched off
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Effect::EffectOnOff>::create(file, 7, true));
    ASSERT_NE(effects->effectItem(7), nullptr);
    effects->effectItem(7)->line(0)->setValueAt(0, 42, false);
    EXPECT_EQ(effects->valuesAt(7, 0), QVector<double>{42});
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Effect::EffectOnOff>::create(file, 7, false));
    EXPECT_EQ(effects->valuesAt(7, 0), QVector<double>{0}) << "the catalogue's start value without a feather";
}
