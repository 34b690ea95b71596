// The operator flows of file items, layers and control items: what the show's items announce
// runs the same commands as the flows called directly.
#include "actions/commands/cmdaddeffectex.h"
#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdcontrolchangecontrol.h"
#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdenableeffect.h"
#include "actions/commands/cmdlayerchange.h"
#include "actions/commands/cmdlineediteffect.h"
#include "actions/commands/cmdmodifyeffectex.h"
#include "actions/commands/cmdremoveeffect.h"
#include "filecommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "actions/user/zfileflows.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zshowflowevents.h"

using namespace filecommandtest;

namespace {
QList<int> sentTypes(const commandtest::RecordingClient &client)
{
    QList<int> types;
    for (const auto &sent : client.sent)
        types << sent.type;
    return types;
}

QList<int> rectTypes(ZProgramFileItemBase *file)
{
    QList<int> types;
    for (const auto &effect : file->renderRect()->effectObjList(true))
        types << effect->type();
    return types;
}
} // namespace

TEST_F(FileCommandTest, AFileItemsEffectAnnouncementsRunTheEffectCommands)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ASSERT_TRUE(file && file->renderRect());
    client.sent.clear();
    file->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    EXPECT_EQ(rectTypes(file), QList<int>{ZRenderEffects::HSLA});
    file->enableFileEffect(ZRenderEffects::HSLA, false);
    EXPECT_FALSE(file->renderRect()->renderEffectObj(ZRenderEffects::HSLA)->getEffectEnabled());
    file->setEffectLineEdit(ZRenderEffects::HSLA, true);
    EXPECT_TRUE(file->renderRect()->renderEffectObj(ZRenderEffects::HSLA)->getEffectLineEdit());
    file->modifyEffectParams(ZRenderEffects::HSLA, {RenderEffectParam("alpha", 0, 0.25f)});
    EXPECT_FLOAT_EQ(file->fileInfo()->Effects.child(0).value("alpha").toFloat(), 0.25f);
    file->removeFileEffect(ZRenderEffects::HSLA);
    EXPECT_TRUE(rectTypes(file).isEmpty());
    EXPECT_EQ(sentTypes(client),
              (QList<int>{CmdImpl::ProgramFile::AddEffectEx::TypeId, CmdImpl::ProgramFile::EnableEffect::TypeId,
                          CmdImpl::ProgramFile::LineEditEffect::TypeId, CmdImpl::ProgramFile::ModifyEffectEx::TypeId,
                          CmdImpl::ProgramFile::RemoveEffect::TypeId}))
        << "each announcement ran (and forwarded) its command once";
}

TEST_F(FileCommandTest, TheEffectFlowsCalledDirectlyRunTheSameCommands)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ASSERT_TRUE(file && file->renderRect());
    client.sent.clear();
    ZFileFlows::addEffect(file, 999, {{"x", 1}});
    ZDataPack untyped;
    untyped.setName("effect");
    ZFileFlows::addEffectFromPack(file, untyped);
    EXPECT_TRUE(client.sent.isEmpty()) << "types the catalogue lacks run nothing";
    ZFileFlows::addEffect(file, ZRenderEffects::Clip, {{"left", 0.1}});
    ZFileFlows::enableEffect(file, ZRenderEffects::Clip, false);
    ZFileFlows::setEffectLineEdit(file, ZRenderEffects::Clip, true);
    ZFileFlows::modifyEffectParams(file, ZRenderEffects::Clip, {RenderEffectParam("left", 0, 0.5f)});
    EXPECT_EQ(rectTypes(file), QList<int>{ZRenderEffects::Clip});
    EXPECT_FALSE(file->renderRect()->renderEffectObj(ZRenderEffects::Clip)->getEffectEnabled());
    EXPECT_TRUE(file->renderRect()->renderEffectObj(ZRenderEffects::Clip)->getEffectLineEdit());
    EXPECT_FLOAT_EQ(file->fileInfo()->Effects.child(0).value("left").toFloat(), 0.5f);
    ZFileFlows::removeEffect(file, ZRenderEffects::Clip);
    EXPECT_TRUE(rectTypes(file).isEmpty());
    EXPECT_EQ(sentTypes(client),
              (QList<int>{CmdImpl::ProgramFile::AddEffectEx::TypeId, CmdImpl::ProgramFile::EnableEffect::TypeId,
                          CmdImpl::ProgramFile::LineEditEffect::TypeId, CmdImpl::ProgramFile::ModifyEffectEx::TypeId,
                          CmdImpl::ProgramFile::RemoveEffect::TypeId}));
}

TEST_F(FileCommandTest, LayerAndControlAnnouncementsRunTheirCommands)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    auto add = QSharedPointer<CmdImpl::Control::Add>::create(layer, 1, 100);
    ZCMD::executeCommand(add);
    auto *control = dynamic_cast<ZControlItem *>(ZSafeObjectRegistry::instance()->find(add->controlGuid()));
    ASSERT_NE(control, nullptr);
    client.sent.clear();

    layer->setName(QStringLiteral("renamed"));
    EXPECT_EQ(layer->name(), QStringLiteral("renamed"));
    ASSERT_FALSE(client.sent.isEmpty());
    EXPECT_EQ(client.sent.last().type, CmdImpl::Layer::Change::TypeId);

    control->setName(QStringLiteral("cue"));
    ASSERT_FALSE(client.sent.isEmpty());
    EXPECT_EQ(client.sent.last().type, CmdImpl::Control::ChangeControl::TypeId);

    layer->removeAllControls();
    EXPECT_TRUE(layer->controls().isEmpty());
    ASSERT_FALSE(client.sent.isEmpty());
    EXPECT_EQ(client.sent.last().type, CmdImpl::Control::Remove::TypeId);
}

TEST_F(FileCommandTest, AnEndActionForAMissingPreplanRunsNothing)
{
    client.sent.clear();
    emit ZShowFlowEvents::instance()->endActionPreplanRequested(false, ZSafeObjectRegistry::createGuid(), true);
    emit ZShowFlowEvents::instance()->endActionPreplanRequested(true, QString(), false);
    EXPECT_TRUE(client.sent.isEmpty()) << "no pre-plan of the GUID, no current library pre-plan";
    EXPECT_EQ(ZCMD::ZCommandManager::instance()->currentCommand(), nullptr);
}
