// The art-text item's own editor.
#include "cmdmodifycolorfulword.h"
#include "zcolofulwordmediaitem.h"
#include "zcolorfulwordsetter.h"
#include "zcommandmanager.h"
#include "zcommandrebuild.h"
#include "zframedialog.h"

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
    if (frame.exec() != ZFrameDialog::Ok)
        return;
    executeModify(setter->settings());
    m_settingsChanged = true;
}

void ZColofulWordMediaItem::executeModify(const ColorfulWord::ZColorfulWordParam &settings)
{
    ZCMD::executeRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::ModifyColorfulWord(this, settings)));
}
