#include "surfaces/mediapanels/zsurfacesmediapanelsinit.h"

#include "surfaces/mediapanels/zkindsettingdialogs.h"

void initSurfacesMediaPanels()
{
    ZKindSettingDialogs::attachKindSettingDialogs();
}
