#include "model/show/zfileitemcores.h"

#include "engine/core/izorvanemedia.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zshowengine.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/istagedirectory.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zfileitemsound.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"

int ZFileItemCores::previewModeFor(const PointRect &corners) const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = stageDirectory()->onOutputScreens(corners);
    int mode = 0;
    if (setting == 1)
        mode = onOutput ? 0 : 2;
    else if (setting == 2)
        mode = onOutput ? 0 : 1;
    if ((m_shared.record().type & MT_Audio) && mode == 1)
        mode = 2;
    return mode;
}

int ZFileItemCores::previewMode() const
{
    const int setting = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    const bool onOutput = stageDirectory()->onOutputScreens(m_shared.record().position);
    if (setting == 1)
        return onOutput ? 0 : 2;
    if (setting == 2)
        return onOutput ? 0 : 1;
    return 0;
}

void ZFileItemCores::applyPreviewMode()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    if (!ops)
        return;
    const QList<ZProgramFileItemBase *> users = m_file.fileUsersOfCore(true);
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
    if ((m_shared.record().type & MT_Audio) && mode == 1)
        mode = 2;
    ops->SetVideoPreviewMode(tagVideoPreviewMode(mode));
    m_file.refreshLabel();
}

void ZFileItemCores::updatePreviewMode()
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    if (!ops)
        return;
    int32_t current = 0;
    ops->GetVideoPreviewMode(&current);
    const int wanted = m_file.previewMode();
    if (current != 0 && current != wanted)
        ops->SetVideoPreviewMode(tagVideoPreviewMode(wanted));
    for (ZProgramFileItemBase *user : m_file.fileUsersOfCore(true))
        user->refreshLabel();
}

QList<ZProgramFileItemBase *> ZFileItemCores::fileUsersOfCore(bool includeSelf) const
{
    QList<ZProgramFileItemBase *> files;
    if (!m_shared.media())
        return files;
    for (ZCoreMediaUser *user : m_shared.media()->usersOfCore(m_shared.core())) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (file && (includeSelf || file != &m_file))
            files.append(file);
    }
    return files;
}

bool ZFileItemCores::isCoreShared(bool ignoreSameProgramClones) const
{
    if (!m_shared.media() || !m_shared.core())
        return false;
    const QString group = m_file.cloneID();
    for (ZCoreMediaUser *user : m_shared.media()->usersOfCore(m_shared.core())) {
        if (user == static_cast<const ZCoreMediaUser *>(&m_file))
            continue;
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (ignoreSameProgramClones && file && group != File::NullCloneId && file->cloneID() == group
            && file->program() == m_file.program())
            continue;
        return true;
    }
    return false;
}

bool ZFileItemCores::replaceNewCore(int mode)
{
    ZMediaItemBase *media = m_shared.media();
    if (!media || !m_shared.core() || dynamic_cast<ZCoreSingleCoreMediaItemBase *>(media))
        return false;
    IZorvaneMedia *old = m_shared.core();
    IZorvaneMedia *fresh = m_file.ZCoreMediaUser::createCore(media, mode);
    if (!fresh)
        return false;
    if (fresh == old)
        return false;
    ZFileItemSound::dropAudioBinding(&m_file);
    m_shared.setCore(fresh);
    for (ZRenderRectBase *rect : m_file.getRenderRectList()) {
        rect->setSource(fresh);
        if (rect->fpsSource() == old)
            rect->setFPSSource(fresh);
    }
    m_file.ZCoreMediaUser::releaseCore(media, old);
    m_shared.setCore(fresh);
    int32_t status = 0;
    if (ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(fresh)) {
        if (ops->GetPlayStatus(&status) >= 0)
            m_shared.storePlayState(status);
    }
    return true;
}

bool ZFileItemCores::fadesInOnCut() const
{
    if (!m_shared.media())
        return true;
    QList<ZCoreMediaUser *> users;
    m_shared.media()->allCoreUsers(users);
    ZProgramItem *owner = m_file.program();
    ZStageItem *stage = owner ? owner->renderStage() : nullptr;
    for (ZCoreMediaUser *user : users) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
        if (!file || file == &m_file || !file->program() || file->program() == owner)
            continue;
        if (file->program()->renderStage() != stage)
            return false;
        if (m_shared.record().continueProgress)
            return false;
    }
    return true;
}
