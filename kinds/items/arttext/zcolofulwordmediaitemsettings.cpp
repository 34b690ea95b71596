// The art-text item's own editor.
#include "kinds/items/arttext/cmdmodifycolorfulword.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/arttext/zcolorfulwordsetter.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zcommandrebuild.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

void ZColofulWordMediaItem::openSettings(QWidget *parent)
{
    auto *setter = new ZColorfulWordSetter(m_settings);
    ZFrameDialog frame(tr("幻彩字设置"), setter, parent,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply),
                       ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    // Apply applies at once and keeps the dialog open; the other buttons close it
    frame.setStandardGuardian([this, setter](ZFrameDialog::StandardButton which) {
        if (which != ZFrameDialog::Apply)
            return false;
        executeModify(setter->settings());
        return true;
    });
    // The item may go while the dialog is open (a peer's command, a project closed)
    if (execFrameFor(frame, this) != ZFrameDialog::Ok)
        return;
    executeModify(setter->settings());
    m_settingsChanged = true;
}

void ZColofulWordMediaItem::executeModify(const ColorfulWord::ZColorfulWordParam &settings)
{
    ZCMD::executeRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::ModifyColorfulWord(this, settings)));
}
