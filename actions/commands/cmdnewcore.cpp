#include "actions/commands/cmdnewcore.h"

#include "engine/core/izorvanemedia.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zshowengine.h"

namespace CmdImpl {

namespace {
constexpr int PlayComplete = 11;
}

NewCoreState NewCoreState::of(ZProgramFileItemBase *file)
{
    return NewCoreState{file->playState(), file->soundCard(), file->soundChannels()};
}

IZorvaneMedia *renewEngineObject(ZProgramFileItemBase *file, int previewMode)
{
    if (!file->replaceNewCore(previewMode))
        return nullptr;
    file->pause(0);
    for (ZRenderRectBase *rect : file->getRenderRectList())
        rect->update(true);
    return file->coreObj();
}

void finishRenewal(ZProgramFileItemBase *file, const NewCoreState &state)
{
    file->setSoundCard(state.soundCard, false);
    file->setSoundChannels(state.channels, false);
    IZorvaneMedia *core = file->coreObj();
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(core))
        ops->EnableStream(1, file->isAudioEnabled() ? 1 : 0); // the sound follows the item's switch
    ZMediaItemBase *media = file->mediaItem();
    if (core && media && file->cloneID() != ZProgramFileItemBase::NullCloneId) {
        QList<ZCoreMediaUser *> users;
        media->allCoreUsers(users);
        for (ZCoreMediaUser *user : users) {
            auto *clone = dynamic_cast<ZProgramFileItemBase *>(user);
            if (!clone || clone == file || clone->cloneID() != file->cloneID() || clone->coreObj() == core
                || clone->program() != file->program())
                continue;
            clone->releaseAllCores();
            clone->attachCore(media, core, false);
            for (ZRenderRectBase *rect : clone->getRenderRectList()) {
                rect->setSource(core);
                rect->update(true);
            }
            file->setSoundCard(state.soundCard, false);
            file->setSoundChannels(state.channels, false);
        }
    }
    if (state.playState == PlayComplete)
        file->setPlayState(PlayComplete);
}

} // namespace CmdImpl
