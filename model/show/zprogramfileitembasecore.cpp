#include "model/show/zprogramfileitembase.h"

#include "model/show/istagedirectory.h"
#include "izorvanemedia.h"
#include "zconfiger.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"

// ZProgramFileItemBase: the engine media object it holds, shares with other items and previews.

int ZProgramFileItemBase::previewModeFor(const PointRect &corners) const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = stageDirectory()->onOutputScreens(corners);
    int mode = 0;
    if (setting == 1)
        mode = onOutput ? 0 : 2;
    else if (setting == 2)
        mode = onOutput ? 0 : 1;
    if ((m_record->type & MT_Audio) && mode == 1)
        mode = 2;
    return mode;
}

int ZProgramFileItemBase::previewMode() const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = stageDirectory()->onOutputScreens(m_record->position);
    if (setting == 1)
        return onOutput ? 0 : 2;
    if (setting == 2)
        return onOutput ? 0 : 1;
    return 0;
}

void ZProgramFileItemBase::applyPreviewMode()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return;
    const QList<ZProgramFileItemBase *> users = fileUsersOfCore(true);
    int mode = 0;
    bool first = true;
    for (ZProgramFileItemBase *user : users) {
        const int userMode = user->previewMode();
        if (userMode == 0) {
            mode = 0;
            break;
        }
        if (first)
            mode = userMode;
        first = false;
    }
    if ((m_record->type & MT_Audio) && mode == 1)
        mode = 2;
    ops->SetVideoPreviewMode(tagVideoPreviewMode(mode));
    refreshLabel();
}

void ZProgramFileItemBase::updatePreviewMode()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core);
    if (!ops)
        return;
    int32_t current = 0;
    ops->GetVideoPreviewMode(&current);
    const int wanted = previewMode();
    if (current != 0 && current != wanted)
        ops->SetVideoPreviewMode(tagVideoPreviewMode(wanted));
    for (ZProgramFileItemBase *user : fileUsersOfCore(true))
        user->refreshLabel();
}

bool ZProgramFileItemBase::addRenderRect(ZRenderRectBase *rect)
{
    const bool added = ZRenderRectOwner::addRenderRect(rect);
    if (added) {
        connect(rect, &ZRenderRectBase::frameCreateSignal, this, &ZProgramFileItemBase::refreshLabel);
        ZMsgEngine::instance()->subscribe(this, ZMsg::RectChanged, rect);
    }
    return added;
}

bool ZProgramFileItemBase::removeRenderRect(ZRenderRectBase *rect)
{
    const bool removed = ZRenderRectOwner::removeRenderRect(rect);
    if (removed)
        ZMsgEngine::instance()->unsubscribe(this, ZMsg::RectChanged, rect);
    return removed;
}

IZorvaneMedia *ZProgramFileItemBase::attachCore(ZCoreMediaCreator *media, IZorvaneMedia *core, int previewMode)
{
    dropAudioBinding(this);
    m_core = ZCoreMediaUser::attachCore(media, core, previewMode);
    int32_t status = m_playState;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_playState = status;
    }
    return m_core;
}

IZorvaneMedia *ZProgramFileItemBase::createCore(ZCoreMediaCreator *media, int previewMode)
{
    dropAudioBinding(this);
    m_core = ZCoreMediaUser::createCore(media, previewMode);
    return m_core;
}

void ZProgramFileItemBase::releaseCore(ZCoreMediaCreator *media, IZorvaneMedia *core)
{
    dropAudioBinding(this);
    ZCoreMediaUser::releaseCore(media, core);
    const auto held = holdings();
    m_core = held.isEmpty() || held.last().isEmpty() ? nullptr : held.last().first();
}

void ZProgramFileItemBase::releaseAllCores()
{
    dropAudioBinding(this);
    ZCoreMediaUser::releaseAllCores();
    m_core = nullptr;
}

void ZProgramFileItemBase::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    if (ZSafeObjectRegistry::instance()->isAlive(this) && core && core == m_core && state)
        setPlayState(*state);
}

QList<ZProgramFileItemBase *> ZProgramFileItemBase::fileUsersOfCore(bool includeSelf) const
{
    QList<ZProgramFileItemBase *> files;
    if (!m_media)
        return files;
    for (ZCoreMediaUser *user : m_media->usersOfCore(m_core)) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (file && (includeSelf || file != this))
            files.append(file);
    }
    return files;
}

bool ZProgramFileItemBase::isCoreShared(bool ignoreSameProgramClones) const
{
    if (!m_media || !m_core)
        return false;
    const QString group = cloneID();
    for (ZCoreMediaUser *user : m_media->usersOfCore(m_core)) {
        if (user == static_cast<const ZCoreMediaUser *>(this))
            continue;
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (ignoreSameProgramClones && file && group != NullCloneId && file->cloneID() == group
            && file->program() == program())
            continue;
        return true;
    }
    return false;
}

bool ZProgramFileItemBase::replaceNewCore()
{
    return replaceNewCore(previewMode());
}

bool ZProgramFileItemBase::replaceNewCore(int mode)
{
    if (!m_media || !m_core || dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_media))
        return false;
    IZorvaneMedia *old = m_core;
    IZorvaneMedia *fresh = ZCoreMediaUser::createCore(m_media, mode);
    if (!fresh)
        return false;
    if (fresh == old)
        return false;
    dropAudioBinding(this);
    m_core = fresh;
    for (ZRenderRectBase *rect : getRenderRectList()) {
        rect->setSource(fresh);
        if (rect->fpsSource() == old)
            rect->setFPSSource(fresh);
    }
    ZCoreMediaUser::releaseCore(m_media, old);
    m_core = fresh;
    int32_t status = 0;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_core)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_playState = status;
    }
    return true;
}

bool ZProgramFileItemBase::fadesInOnCut() const
{
    if (!m_media)
        return true;
    QList<ZCoreMediaUser *> users;
    m_media->allCoreUsers(users);
    ZProgramItem *owner = program();
    ZStageItem *stage = owner ? owner->renderStage() : nullptr;
    for (ZCoreMediaUser *user : users) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (!file || file == this || !file->program() || file->program() == owner)
            continue;
        if (file->program()->renderStage() != stage)
            return false;
        if (m_record->continueProgress)
            return false;
    }
    return true;
}
