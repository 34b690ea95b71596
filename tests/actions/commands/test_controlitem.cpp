// Time-line instructions on the show model: bound pack, setters, snapshots and moves.
#include "actions/commands/cmdcontroladd.h"
#include "filecommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace filecommandtest;

namespace {
ZControlItem *addControl(ZProgramLayerItem *layer, int type, int offset)
{
    auto add = QSharedPointer<CmdImpl::Control::Add>::create(layer, type, offset);
    ZCMD::executeCommand(add);
    return dynamic_cast<ZControlItem *>(ZSafeObjectRegistry::instance()->find(add->controlGuid()));
}

QStringList keysOf(const ZDataPack &pack)
{
    QStringList keys;
    pack.forEachValue([&keys](const QString &key, const QVariant &) { keys.append(key); });
    return keys;
}

int ctrlChildren(const ZDataPack &pack)
{
    int count = 0;
    for (const ZDataPack &child : pack.children())
        count += child.name() == QLatin1String("ctrl") ? 1 : 0;
    return count;
}
} // namespace

TEST_F(FileCommandTest, ControlPackBindsItsKeysInOrderAndTheSnapshotAddsTheLayer)
{
    ZProgramLayerItem *layer = program->getLayer(1);
    ZControlItem *control = addControl(layer, 0, 1500);
    ASSERT_NE(control, nullptr);
    ZDataPack bound = control->pack();
    EXPECT_EQ(bound.name(), "ctrl");
    bound.updateBoundValues();
    EXPECT_EQ(keysOf(bound), (QStringList{"guid", "type", "offsettime", "name", "play", "isSeekTime", "seekTime",
                                         "seekLabel"}));
    EXPECT_EQ(bound.value("guid").toString(), control->guid());
    EXPECT_TRUE(bound.parent().isSameNode(layer->pack())) << "hangs under its layer's pack";
    EXPECT_EQ(ctrlChildren(layer->pack()), 1);
    // A fresh item plays after a jump to 0
    EXPECT_TRUE(control->play());
    EXPECT_TRUE(control->isSeekTime());
    EXPECT_EQ(control->seekTime(), 0);
    const ZDataPack snapshot = control->toPack();
    EXPECT_EQ(keysOf(snapshot).last(), "layerIndex");
    EXPECT_EQ(snapshot.value("layerIndex").toInt(), layer->layerIndex());
    EXPECT_EQ(snapshot.value("offsettime").toInt(), 1500);
    EXPECT_FALSE(snapshot.parent().isValid()) << "a snapshot is a new pack";
}

TEST_F(FileCommandTest, ControlSettersRunACommandOnlyForAChange)
{
    ZControlItem *control = addControl(program->getLayer(0), 1, 100);
    ASSERT_NE(control, nullptr);
    struct Step
    {
        const char *what;
        std::function<void()> act;
        int changes;
    };
    const QList<Step> steps{
        {"name", [&] { control->setName("cue"); }, 1},
        {"same name", [&] { control->setName("cue"); }, 0},
        {"type", [&] { control->setType(0); }, 1},
        {"same type", [&] { control->setType(0); }, 0},
        {"offset", [&] { control->setOffsetTime(200); }, 1},
        {"same offset", [&] { control->setOffsetTime(200); }, 0},
        {"same seek time", [&] { control->setSeekTime(true, 0); }, 0},
        {"label with current play flag", [&] { control->setSeekLabel(true, QString()); }, 1},
        {"same label", [&] { control->setSeekLabel(true, QString()); }, 0},
        {"label and pause", [&] { control->setSeekLabel(false, "end"); }, 1},
        {"time again", [&] { control->setSeekTime(false, 900); }, 1},
    };
    for (const Step &step : steps) {
        showtest::Probe changed({1270});
        step.act();
        EXPECT_EQ(changed.count(1270), step.changes) << step.what;
    }
    EXPECT_EQ(control->name(), "cue");
    EXPECT_EQ(control->offsetTime(), 200);
    EXPECT_TRUE(control->isSeekTime());
    EXPECT_EQ(control->seekTime(), 900);
    EXPECT_EQ(control->seekLabel(), "end") << "a time jump keeps the label";
    EXPECT_EQ(control->pack().value("seekTime").toInt(), 900) << "the bound pack shows the field";
}

TEST_F(FileCommandTest, ControlFromPackStoresZeroesForMissingKeys)
{
    ZControlItem *control = addControl(program->getLayer(0), 3, 100);
    ASSERT_NE(control, nullptr);
    const QString guid = control->guid();
    control->setSeekLabel(true, "intro");
    ZDataPack pack;
    pack.setName("ctrl");
    pack.setValue("guid", "{other}");
    pack.setValue("type", 2);
    pack.setValue("offsettime", 40);
    pack.setValue("layerIndex", 5);
    control->fromPack(pack);
    EXPECT_EQ(control->type(), 2);
    EXPECT_EQ(control->offsetTime(), 40);
    EXPECT_EQ(control->seekLabel(), QString());
    EXPECT_FALSE(control->play());
    EXPECT_FALSE(control->isSeekTime());
    EXPECT_EQ(control->guid(), guid);
    EXPECT_EQ(control->layer(), program->getLayer(0));
}

TEST_F(FileCommandTest, ControlMovesLeaveOneCtrlPackUnderTheNewLayer)
{
    ZProgramLayerItem *first = program->getLayer(0);
    ZProgramLayerItem *second = program->getLayer(1);
    ZControlItem *control = addControl(first, 2, 300);
    ASSERT_NE(control, nullptr);
    showtest::Probe changed({1270});
    EXPECT_FALSE(control->changeLayer(first));
    EXPECT_EQ(changed.count(1270), 0);
    EXPECT_TRUE(control->changeLayer(second));
    EXPECT_EQ(changed.count(1270), 1);
    EXPECT_EQ(ctrlChildren(first->pack()), 0);
    EXPECT_EQ(ctrlChildren(second->pack()), 1);
    EXPECT_EQ(program->labels(), QList<ZControlItem *>{control}) << "labels unchanged";
    // Removing takes the pack off the layer
    delete control;
    EXPECT_EQ(ctrlChildren(second->pack()), 0);
    EXPECT_TRUE(program->labels().isEmpty());
}

TEST_F(FileCommandTest, ControlItemsTravelWithTheirLayerPack)
{
    ZProgramLayerItem *layer = program->getLayer(1);
    ZControlItem *control = addControl(layer, 0, 2500);
    ASSERT_NE(control, nullptr);
    control->setName("chorus");
    control->setSeekTime(false, 700);
    const QString guid = control->guid();
    // Written and read back in binary, as the project file and the peers carry it
    ZDataPack bound = layer->pack();
    bound.updateBoundValuesRecursive();
    ZDataPack written = ZDataPack::fromByteArray(bound.toByteArray());
    EXPECT_EQ(ctrlChildren(written), 1);
    delete control;
    ASSERT_EQ(ZSafeObjectRegistry::instance()->find(guid), nullptr);
    written.setValue("guid", ZSafeObjectRegistry::createGuid());
    ZProgramLayerItem *copy = program->addLayer(written, true);
    ASSERT_NE(copy, nullptr);
    const QList<ZControlItem *> controls = copy->controls();
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls.first()->guid(), guid);
    EXPECT_EQ(controls.first()->name(), "chorus");
    EXPECT_EQ(controls.first()->offsetTime(), 2500);
    EXPECT_FALSE(controls.first()->play());
    EXPECT_EQ(controls.first()->seekTime(), 700);
    EXPECT_EQ(ctrlChildren(copy->pack()), 1) << "read once, not doubled";
    EXPECT_TRUE(program->hasLabel("chorus"));
}
