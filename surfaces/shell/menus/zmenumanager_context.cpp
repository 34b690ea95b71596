#include "surfaces/shell/menus/zmenurows.h"

#include "base/core/zmessageids.h"

void saveAsPrePlanRows(bool mainKV, ZMenuRow rows[2])
{
    rows[0] = mainKV ? ZMenuRow{-1, ZMenuId::SaveAsMainKv, 1, "另存为主KV", "Ctrl+D", "icon_tianjiazijiemu.png", false}
                     : ZMenuRow{-1, ZMenuId::SaveAsPreplan, 1, "另存为播放预案", "Ctrl+D", "icon_tianjiazijiemu.png", false};
    rows[1] = ZMenuRow{-1, ZMenuId::UpdatePreplan, 1, mainKV ? "更新主KV" : "更新播放预案", "Shift+D", "icon_gengxinjiemu.png", false};
}
