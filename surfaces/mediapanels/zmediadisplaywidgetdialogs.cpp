#include "surfaces/dialogs/media/zavpropertydlg.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zkindsettingdialogs.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "surfaces/dialogs/media/zmediaerrordialog.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int FailedState = 4;
constexpr int PowerPointType = MT_PPT;
constexpr int PlayListType = MT_Playlist;
// Items whose properties are the file view: none, video, audio, picture and the office kinds
int fileViewTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::PlainFile);
}

using Buttons = ZFrameDialog::StandardButtons;

} // namespace

void ZMediaDisplayWidget::showErrorDialog(ZMediaItemBase *item)
{
    runContentFrameFor(tr("属性"), new ZMediaErrorDialog, Buttons(ZFrameDialog::Ok), this, item, item);
}

void ZMediaDisplayWidget::showProperties()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (item->initState() == FailedState) {
        showErrorDialog(item);
        return;
    }
    const int type = menuMediaType();
    if (type == PlayListType) {
        ZKindSettingDialogs::openPlayListDialog(item, this);
        return;
    }
    // PDF items show the file view too, as the other office kinds do
    if (type == 0 || (type & ~fileViewTypes()) == 0)
        runContentFrameFor(tr("属性"), new ZAVPropertyDlg, Buttons(ZFrameDialog::NoButton), this, item, item);
}

void ZMediaDisplayWidget::openSettingDialog()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int type = menuMediaType();
    // A capture whose device failed to open is edited to choose another one
    if (item->initState() == FailedState && type != PowerPointType && type != MT_CaptureCard) {
        showErrorDialog(item);
        return;
    }
    // A file of no known type shows its file view; every kind opens the dialog it registered
    if (type == MT_None) {
        runContentFrameFor(tr("属性"), new ZAVPropertyDlg, Buttons(ZFrameDialog::NoButton), this, item, item);
        return;
    }
    const ZMediaKindInfo *kind = ZMediaKinds::find(type);
    if (kind && *kind->settingsDialog)
        (*kind->settingsDialog)(item, this);
}
