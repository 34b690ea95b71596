// The Excel item's page settings dialog.
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "surfaces/mediapanels/zexcelclipper.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zpanelcommands.h"

void ZExcelMediaItem::showSettingsDialog(QWidget *parent)
{
    if (initState() != 3)
        return;
    auto *editor = new ZExcelClipper(sheet(), pageSetting(), this);
    ZFrameDialog frame(tr("Excel设置"), editor, parent,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::Ok,
                       ZFrameDialog::ResizeFlags(ZFrameDialog::ResizeRight | ZFrameDialog::ResizeBottom), false,
                       QMargins(20, 26, 20, 10));
    // This item may go while the dialog runs: then nothing more of it is read
    if (execFrameFor(frame, this) != ZFrameDialog::Ok)
        return;
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::ExcelSetting(
        this, editor->isAutoPlay(), editor->interval(), editor->isInverted(), editor->pageSettings())));
}
