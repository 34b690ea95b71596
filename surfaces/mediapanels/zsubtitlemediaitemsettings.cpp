// The scrolling-text item's own settings dialog.
#include <QApplication>

#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zsubtitle.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"

void ZSubtitleMediaItem::editSettings()
{
    ZFrameDialog frame(tr("字幕"), new ZSubtitle,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply),
                       QApplication::activeWindow(), false);
    frame.initDialog(this);
    // This item may go while the dialog runs: then nothing more of it is read
    if (execFrameFor(frame, this) != ZFrameDialog::Ok)
        return;
    st_SubtitleMediaStru record;
    frame.getResult(&record);
    if (record.text.simplified().isEmpty())
        return;
    ZPanelCommands::postRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::SubtitleSetting(this, record)));
}
