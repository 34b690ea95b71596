#include "drivers/devices/omnimanager.h"

#include "base/core/zmenucommands.h"
#include "base/core/zmessageids.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitormanager.h"
#include "drivers/devices/zomnicfgdlg.h"

OmniManager::OmniManager()
{
    autoRelease = true;
    ZMenuCommands::registerCommand(ZMenuId::OmniSettings, this, [this] { showOmniCfgDlg(); });
}

void OmniManager::showOmniCfgDlg()
{
    QWidget *parent = ZMonitorManager::dialogParent();
    ZFrameDialog dialog(tr("Omni配置"), new ZOmniCfgDlg, ZFrameDialog::StandardButtons(ZFrameDialog::Close), parent);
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
