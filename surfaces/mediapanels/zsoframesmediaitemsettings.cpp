// The image sequence's own settings: its folder and frame rate.
#include <QPointer>

#include "actions/commands/cmdglobalstop.h"
#include "kinds/items/soframes/cmdsoframessetting.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/mediapanels/zkindsettingdialogs.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zshowengine.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "actions/user/zusercallerimpl.h"

namespace {
// Whether a program switch is allowed now, asked of this host and the related hosts.
constexpr int SwitchAllowedRequest = 10006;
constexpr int RelatedHostBits = 28;
} // namespace

// Another folder replaces the medium; only another rate stops the programs showing the sequence
// and runs one SOFramesSetting.
void ZKindSettingDialogs::changeImageSequence(ZSOFramesMediaItem *item, const QString &folder, int fps, int before)
{
    if (folder != item->path()) {
        // The answers do not change what follows
        ZUserCallerImpl::syncRequestOnMainEmpty(SwitchAllowedRequest, 5000);
        ZUserCallerImpl::syncRequestEmpty(RelatedHostBits, SwitchAllowedRequest, 2000);
        ZUserCallerImpl::instance()->replaceMedia(item->guid(), folder);
        return;
    }
    if (fps == before)
        return;
    // The programs showing the sequence stop before it plays at the new rate
    const qint64 clock = ZShowEngine::correctClock(2);
    for (ZProgramFileItemBase *file : item->programFileHolders()) {
        ZCMD::ZCommandPtr stop(new CmdImpl::GlobalCtrl::Stop(file->guid(), clock));
        ZCMD::executeCommand(stop);
    }
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::SOFramesSetting(item, item->settings())));
}

void ZSOFramesMediaItem::editSettings(QWidget *parent)
{
    // The folder dialog opens over the active window, which the parent is part of
    Q_UNUSED(parent)
    QPointer<ZSOFramesMediaItem> self(this);
    folderDialog(tr("设置序列帧"), path(), m_fps, [self](const QString &folder, int fps) {
        if (self)
            self->changeSettings(folder, fps);
    });
}
