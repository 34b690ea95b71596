#include "showfixture.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace showtest;

class FileCopies : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    ZMediaItemBase *video = nullptr;
    ZProgramFileItemBase *source = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p", 2);
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
        video = makeMedia(MT_Video, "v", 40000);
        source = place(layer, video);
    }
    ZDataPack clonePack() const
    {
        ZDataPack pack = source->pack().clone();
        pack.setValue("guid", ZSafeObjectRegistry::createGuid());
        return pack;
    }
};

TEST_F(FileCopies, CloneSharesTheObjectAndTakesTheSettings)
{
    source->setLocked(true, false);
    source->setKeepAspect(true, false);
    source->setPlayMode(2, false, false);
    source->setPlayCount(4, false);
    source->setEndMode(1, false, false, false);
    source->setContinueProgress(true, false);
    source->setLostSignalState(2, false);
    VIDEO_PROPERTY look = source->videoProperty();
    look.alpha = 0.5f;
    look.brightness = 0.25f;
    source->setVideoProperty(look);

    Probe probe({1259});
    ZProgramFileItemBase *copy = source->clone(clonePack(), program->getLayer(1), false, "invalid");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->coreObj(), source->coreObj());
    EXPECT_EQ(copy->layer(), program->getLayer(1));
    EXPECT_TRUE(copy->isLocked());
    EXPECT_TRUE(copy->isKeepAspect());
    EXPECT_EQ(copy->playMode(), 2);
    EXPECT_EQ(copy->playCount(), 4);
    EXPECT_EQ(copy->endMode(), 1);
    EXPECT_TRUE(copy->fileInfo()->continueProgress);
    EXPECT_EQ(copy->lostSignalState(), 2);
    EXPECT_FLOAT_EQ(copy->videoProperty().alpha, 0.5f);
    EXPECT_FLOAT_EQ(copy->videoProperty().brightness, 0.25f);
    EXPECT_TRUE(copy->isSyncEnabled());
    ASSERT_EQ(probe.ids(), QList<int>({1259}));
    EXPECT_EQ(probe.payload<ZProgramFileItemBase *>(0), copy);
}

TEST_F(FileCopies, CloneGroups)
{
    ASSERT_EQ(source->cloneID(), ZProgramFileItemBase::NullCloneId);
    ZProgramFileItemBase *first = source->clone(clonePack(), nullptr, false, "invalid");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(source->cloneID(), ZProgramFileItemBase::NullCloneId) << "the source starts a group";
    EXPECT_EQ(first->cloneID(), source->cloneID());
    EXPECT_EQ(first->layer(), layer);
    ZProgramFileItemBase *second = first->clone(clonePack(), nullptr, false, "invalid");
    EXPECT_EQ(second->cloneID(), source->cloneID()) << "cloning again keeps the group";

    const QString before = source->cloneID();
    ZProgramFileItemBase *named = source->clone(clonePack(), nullptr, false, "{own}");
    EXPECT_EQ(named->cloneID(), "{own}");
    EXPECT_EQ(source->cloneID(), before) << "an explicit group leaves the source alone";

    // The clone's setting changes now reach the source.
    first->setLocked(true, true);
    EXPECT_TRUE(source->isLocked());
}

TEST_F(FileCopies, CloneOfAPlayingSourcePlaysAndRefusalChangesNothing)
{
    reportFileState(source, PS_PLAYING);
    ZProgramFileItemBase *copy = source->clone(clonePack(), nullptr, false, "invalid");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->playState(), PS_PLAYING);

    container.refuseFileItems = true;
    const int files = program->fileCount(-1);
    const QString group = source->cloneID();
    EXPECT_EQ(source->clone(clonePack(), nullptr, false, "invalid"), nullptr);
    EXPECT_EQ(program->fileCount(-1), files);
    EXPECT_EQ(source->cloneID(), group);
    container.refuseFileItems = false;
}

TEST_F(FileCopies, ApplyingARecordKeepsIdentityAndCopiesEffects)
{
    ZProgramFileItemBase *target = place(layer, makeMedia(MT_Video, "t", 20000));
    st_ProgramFileInfoStru record = *source->fileInfo();
    record.guid = "{someone-else}";
    record.width = 99;
    record.locked = true;
    record.fAlpha = 0.75f;
    record.playMode = 1;
    record.endMode = 0;
    record.continueProgress = true;
    ZDataPack effect;
    effect.setName("effect");
    record.Effects.appendChild(effect);
    target->applyFileInfo(record, false);
    const st_ProgramFileInfoStru *r = target->fileInfo();
    EXPECT_EQ(r->guid, target->guid());
    EXPECT_NE(r->width, 99);
    EXPECT_TRUE(r->locked);
    EXPECT_EQ(target->playMode(), 1);
    EXPECT_EQ(target->endMode(), 0);
    EXPECT_TRUE(r->continueProgress);
    EXPECT_FLOAT_EQ(target->videoProperty().alpha, 0.75f);
    EXPECT_EQ(r->Effects.childCount(), 1);
    ZDataPack extra;
    extra.setName("effect");
    record.Effects.appendChild(extra);
    EXPECT_EQ(r->Effects.childCount(), 1) << "the applied effects are a copy";
}

TEST_F(FileCopies, ReplacementTakesTheReplacedFilesSettings)
{
    ZConfiger::instance()->setConfigValue("ReplaceCopyPlayModeEndMode", true);
    source->setPlayMode(2, false, false);
    source->setPlayCount(3, false);
    source->setLocked(true, false);
    ZProgramFileItemBase *picture = place(layer, makeMedia(MT_Picture, "pic"));
    picture->copySettingsFrom(source, false, false, false);
    EXPECT_EQ(picture->playMode(), 0) << "a picture has no natural end: it loops";
    EXPECT_EQ(picture->endMode(), 4);
    EXPECT_TRUE(picture->isLocked());

    ZProgramFileItemBase *other = place(layer, makeMedia(MT_Video, "o"));
    other->copySettingsFrom(source, false, false, false);
    EXPECT_EQ(other->playMode(), 2);
    EXPECT_EQ(other->playCount(), 3);

    ZConfiger::instance()->setConfigValue("ReplaceCopyPlayModeEndMode", false);
    ZProgramFileItemBase *plain = place(layer, makeMedia(MT_Video, "p"));
    plain->copySettingsFrom(source, false, false, false);
    EXPECT_EQ(plain->playMode(), 0) << "modes stay without the setting or the flag";
    source->setCloneID("{grp}");
    plain->copySettingsFrom(source, true, false, false);
    EXPECT_EQ(plain->playMode(), 2);
    EXPECT_EQ(plain->cloneID(), "{grp}");
    plain->copySettingsFrom(nullptr, true, true, true);
}

TEST_F(FileCopies, AReplacementTakesTheReplacedFilesEffects)
{
    source->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    source->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.25}});
    ZProgramFileItemBase *replacement = place(layer, makeMedia(MT_Video, "new"));
    replacement->copySettingsFrom(source, false, false, false);
    ZRenderRectBase *rect = replacement->renderRect();
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(rect->effectObjList(true).size(), 2);
    EXPECT_EQ(rect->effectObjList(true).at(0)->type(), ZRenderEffects::HSLA);
    EXPECT_EQ(rect->effectObjList(true).at(1)->type(), ZRenderEffects::Clip);
    EXPECT_FLOAT_EQ(effectParamFloat(rect->renderEffectObj(ZRenderEffects::Clip)->getParams(), "left"), 0.25f);
    EXPECT_EQ(replacement->fileInfo()->Effects.childCount(), 2);

    // The copies are the replacement's own.
    source->removeFileEffect(ZRenderEffects::HSLA);
    EXPECT_NE(rect->renderEffectObj(ZRenderEffects::HSLA), nullptr);
}

TEST_F(FileCopies, ASecondPlacementKeepsOneSoundPerProgram)
{
    ZConfiger::instance()->setConfigValue("AudioMode", 0);
    ASSERT_TRUE(source->isAudioEnabled());
    st_ProgramFileInfoStru record = *source->fileInfo();
    record.position = rectAt(200, 0, 100, 100);
    ZProgramFileItemBase *copy = source->copyTo(ZSafeObjectRegistry::createGuid(), program->getLayer(1), record);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->program(), program);
    EXPECT_FALSE(copy->isAudioEnabled()) << "the program's first file keeps the sound";
    EXPECT_TRUE(source->isAudioEnabled());

    ZConfiger::instance()->setConfigValue("AudioMode", 1);
    ZProgramFileItemBase *heard = source->copyTo(ZSafeObjectRegistry::createGuid(), layer, record);
    ASSERT_NE(heard, nullptr);
    EXPECT_TRUE(heard->isAudioEnabled()) << "multiple audio";
    ZConfiger::instance()->setConfigValue("AudioMode", 0);
}

// A file that names a layer without being listed in it (a replacement's file before it is placed)
// and is held past the layer's program names no layer and no program once they are gone
TEST_F(FileCopies, AFileHeldPastItsLayerNamesNoLayerOrProgram)
{
    const ZProgramLayerItem::FilePtr held = layer->takeFileItem(source);
    ASSERT_EQ(held.data(), source);
    held->setLayer(layer);
    ASSERT_EQ(held->program(), program);
    ASSERT_TRUE(ZProgramManager::instance()->removeProgram(program));
    program = nullptr;
    layer = nullptr;
    EXPECT_EQ(held->layer(), nullptr);
    EXPECT_EQ(held->program(), nullptr);
}
