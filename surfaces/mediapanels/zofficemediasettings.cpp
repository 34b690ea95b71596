// The office document's own settings dialog.
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zofficepropertydialog.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int OfficeOpenState = 3;
constexpr int OfficePowerPointKind = MT_PPT;
constexpr int OfficeWordKind = MT_Word;
constexpr int OfficePdfKind = MT_PDF;
} // namespace

void ZOfficeMedia::openSettings(QWidget *parent)
{
    const int type = mediaType();
    if (auto *sheet = qobject_cast<ZExcelMediaItem *>(this)) {
        sheet->showSettingsDialog(parent);
        return;
    }
    if (initState() != OfficeOpenState || (type != OfficePowerPointKind && type != OfficeWordKind && type != OfficePdfKind))
        return;
    auto *content = new ZOfficePropertyDialog(this);
    ZFrameDialog frame(tr("设置"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                       parent, false);
    if (type == OfficePowerPointKind)
        frame.setMargin(22, 18, 22, 18);
    // The document may go while the dialog is open (a peer's command, a project closed)
    if (execFrameFor(frame, this) != ZFrameDialog::Ok)
        return;
    if (type == OfficePowerPointKind)
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::PptSetting(
            this, content->isAutoPlay(), content->timeInterval(), content->preferredMode(), content->resolution())));
    else
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(
            new CmdImpl::Media::WordSetting(this, content->isAutoPlay(), content->timeInterval(), content->isInverted())));
}
