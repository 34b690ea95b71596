#include "surfaces/shell/menus/zmenumanager.h"

#include <QCoreApplication>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessageids.h"

namespace zmenucontext {

const ZMenuRow kSeparator = {-1, 0, 0, nullptr, nullptr, nullptr, false};

template <int N>
constexpr int countOf(const ZMenuRow (&)[N])
{
    return N;
}

// "禁用音频", "保持比例" and the play-mode submenu of the canvas menus; the two pre-plan entries
// differ between the full and the short menu.
void addPlayModeRows(ZDynamicMenu *menu, const char *nextPrePlan, const char *chosenPrePlan)
{
    const ZMenuRow rows[] = {
        {-1, ZMenuId::DisableAudio, 1, "禁用音频", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::KeepAspect, 1, "保持比例", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::PlayModeMenu, 0, "播放模式", "", "", false},
        {ZMenuId::PlayModeMenu, ZMenuId::PlayLoop, 1, "循环播放", "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::HoldLastFrame, 1, "定格在最后一帧", "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::StopPlaying, 1, "停止播放", "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::NextPreplan, 1, nextPrePlan, "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::ChosenPreplan, 1, chosenPrePlan, "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::PlayForDuration, 1, "播放指定时长", "", "icon_gouxuan.png", true},
        {ZMenuId::PlayModeMenu, ZMenuId::PlayTimes, 1, "播放指定次数", "", "icon_gouxuan.png", true},
    };
    addMenuRows(menu, rows, countOf(rows));
}

} // namespace zmenucontext

void saveAsPrePlanRows(bool mainKV, ZMenuRow rows[2])
{
    rows[0] = mainKV ? ZMenuRow{-1, ZMenuId::SaveAsMainKv, 1, "另存为主KV", "Ctrl+D", "icon_tianjiazijiemu.png", false}
                     : ZMenuRow{-1, ZMenuId::SaveAsPreplan, 1, "另存为播放预案", "Ctrl+D", "icon_tianjiazijiemu.png", false};
    rows[1] = ZMenuRow{-1, ZMenuId::UpdatePreplan, 1, mainKV ? "更新主KV" : "更新播放预案", "Shift+D", "icon_gengxinjiemu.png", false};
}

void addSaveAsPrePlanRows(ZDynamicMenu *menu, bool mainKV)
{
    ZMenuRow rows[3] = {zmenucontext::kSeparator};
    saveAsPrePlanRows(mainKV, rows + 1);
    addMenuRows(menu, rows, 3);
}

ZDynamicMenu *ZMenuManager::buildStageEditMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                               const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, ZMenuId::BackToOrigin, 1, "返回画布原点", "Ctrl+R", "icon_fanhuiyuandian.png", false},
        zmenucontext::kSeparator,
        {-1, ZMenuId::DeleteRect, 1, "删除", "Delete", "icon_shanchu.png", false},
        {-1, ZMenuId::DeleteAllRects, 1, "删除所有画面", "Ctrl+Delete", "", false},
        {-1, ZMenuId::CloneRect, 1, "克隆画面", "", "", false},
        {-1, ZMenuId::RectSettings, 1, "设置", "", "", false},
        {-1, ZMenuId::RectProperties, 1, "属性", "", "", false},
        {-1, ZMenuId::EditRect, 1, "编辑", "", "", false},
        {-1, ZMenuId::ResetRotation, 1, "旋转复位", "", "", false},
        {-1, ZMenuId::ResetScale, 1, "缩放复位", "", "", false},
        {-1, ZMenuId::LayerOrderMenu, 0, "层级设置", "", "", false},
        {ZMenuId::LayerOrderMenu, ZMenuId::MoveFileToTop, 1, "置于顶层", "Ctrl+Shift+]", "", false},
        {ZMenuId::LayerOrderMenu, ZMenuId::MoveFileToBottom, 1, "置于底层", "Ctrl+Shift+[", "", false},
        {ZMenuId::LayerOrderMenu, ZMenuId::MoveFileDown, 1, "下移一层", "Ctrl+[", "", false},
        {ZMenuId::LayerOrderMenu, ZMenuId::MoveFileUp, 1, "上移一层", "Ctrl+]", "", false},
        {-1, ZMenuId::AlignMenu, 0, "对齐", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignLeftEdges, 1, "左对齐", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignRightEdges, 1, "右对齐", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignTopEdges, 1, "顶端对齐", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignBottomEdges, 1, "底端对齐", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignCentresX, 1, "水平居中", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignCentresY, 1, "垂直居中", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignScreenCentreX, 1, "屏幕水平居中", "", "", false},
        {ZMenuId::AlignMenu, ZMenuId::AlignScreenCentreY, 1, "屏幕垂直居中", "", "", false},
        {-1, ZMenuId::ReloadMedia, 1, "重新加载", "", "", false},
        zmenucontext::kSeparator,
    };
    static const ZMenuRow tail[] = {
        {-1, ZMenuId::LocateMedia, 1, "定位媒体资源", "", "", false},
        {-1, ZMenuId::LockRect, 1, "锁定", "", "icon_gouxuan.png", true},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("StageEdit"), ZMenuId::StageEditMenu, enabledFn, visibleFn,
                                  checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    zmenucontext::addPlayModeRows(menu, "切换到下一个预案", "切换到指定预案");
    addMenuRows(menu, tail, countOf(tail));
    addSaveAsPrePlanRows(menu, mainKVGroupCurrent());
    return menu;
}

ZDynamicMenu *ZMenuManager::buildStageEditShortMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                    const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, ZMenuId::DeleteRect, 1, "删除", "", "icon_shanchu.png", false},
        {-1, ZMenuId::RectProperties, 1, "属性", "", "", false},
        {-1, ZMenuId::EditRect, 1, "编辑", "", "", false},
        {-1, ZMenuId::ResetRotation, 1, "旋转复位", "", "", false},
        {-1, ZMenuId::ResetScale, 1, "缩放复位", "", "", false},
    };
    static const ZMenuRow lock = {-1, ZMenuId::LockRect, 1, "锁定", "", "icon_gouxuan.png", true};
    auto *menu = new ZDynamicMenu(QStringLiteral("StageEdit"), ZMenuId::StageEditMenu, enabledFn, visibleFn,
                                  checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    zmenucontext::addPlayModeRows(menu, "转到下一个预案", "转到指定预案");
    addMenuRows(menu, &lock, 1);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildPrePlanShortcutMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                     const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    ZMediaGroup *mainKV = mainKVGroup();
    QList<ZPrePlanMediaItem *> preplans;
    if (mainKV) {
        for (ZMediaNode *child : mainKV->children()) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(child))
                preplans << preplan;
        }
    }
    if (preplans.isEmpty())
        return nullptr;
    auto *menu = new ZDynamicMenu(QStringLiteral("KVPrePlanShortCutSet"), ZMenuId::KvPreplanMenu, enabledFn,
                                  visibleFn, checkedFn, triggerFn);
    for (int i = 0; i < preplans.size(); ++i)
        menu->addItem(ZMenuId::KvPreplanMenu, ZMenuId::KvPreplanFirst + i, 1, preplans[i]->name(), QString(),
                      QString::fromLatin1(ZDynamicMenu::kTickIcon), true);
    return menu;
}

