#include "drivers/devices/omnimanager.h"

#include "base/core/zinstalledhook.h"
#include "base/core/zmenucommands.h"
#include "base/core/zmessageids.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitormanager.h"

OmniManager::OmniManager()
{
    autoRelease = true;
    ZMenuCommands::declare(this,
                           {ZMenuEntry::action(ZMenuId::SettingMenu, ZMenuId::OmniSettings, "Omni配置", [this] { showOmniCfgDlg(); })
                                .withPicture("icon_omni.png")},
                           ZMenuId::OscMapping);
}

namespace {
// Tagged: the port list's maker has the same type
struct OmniPageTag;
using OmniPageHook = ZInstalledHook<OmniManager::PageMaker, OmniPageTag>;
} // namespace

void OmniManager::installPageMaker(PageMaker maker)
{
    OmniPageHook::install(maker);
}

void OmniManager::showOmniCfgDlg()
{
    const PageMaker maker = OmniPageHook::get();
    ZDialogContentBase *page = maker ? maker() : nullptr;
    if (!page)
        return;
    QWidget *parent = ZMonitorManager::dialogParent();
    ZFrameDialog dialog(tr("Omni配置"), page, ZFrameDialog::StandardButtons(ZFrameDialog::Close), parent);
    dialog.setMargin(19, 19, 19, 10);
    dialog.exec(parent);
}

QList<OmniRegion> OmniManager::splitRegions(const QSize &size) const
{
    return ZOmniSplit::splitRegions(size);
}

bool OmniManager::isOmniEdid(const unsigned char *edid, int length)
{
    return ZOmniSplit::isOmniEdid(edid, length);
}

QString OmniManager::omniEdidName(const unsigned char *edid, int length)
{
    return ZOmniSplit::omniEdidName(edid, length);
}

int OmniManager::omniEdidIndex(const unsigned char *edid, int length)
{
    return ZOmniSplit::omniEdidIndex(edid, length);
}
