// The scrolling-text item's own settings dialog.
#include <QApplication>

#include "cmdsubtitlesetting.h"
#include "zcommandmanager.h"
#include "zpanelcommands.h"
#include "zframedialog.h"
#include "zframedialogfor.h"
#include "zsubtitle.h"
#include "zsubtitlemediaitem.h"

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
