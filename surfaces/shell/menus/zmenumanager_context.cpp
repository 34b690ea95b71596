#include "surfaces/shell/menus/zmenumanager.h"

#include <QCoreApplication>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessageids.h"

namespace zmenucontext {

const ZMenuRow kAddingRows[] = {
    {-1, ZMenuId::AddLocalMedia, 1, "添加本地媒体", "Ctrl+I", "icon_tianjiameitiziyuan.png", false},
    {-1, ZMenuId::AddSubtitle, 1, "添加字幕", "", "icon_tianjiawenben.png", false},
    {-1, ZMenuId::AddOffice, 1, "添加Office", "", "icon_office.png", false},
    {-1, ZMenuId::AddCapture, 1, "添加采集设备", "", "icon_tianjiacaijika.png", false},
    {-1, ZMenuId::AddNetworkMedia, 1, "添加网络媒体", "", "icon_tianjiawangluo.png", false},
    {-1, ZMenuId::AddNdiScreen, 1, "添加NDI网络屏幕", "", "icon_NDI.png", false},
    {-1, ZMenuId::AddSpout, 1, "添加Spout", "", "icon_Spout.png", false},
    {-1, ZMenuId::AddScreenShot, 1, "添加截屏", "", "icon_tianjiabendipingmu.png", false},
    {-1, ZMenuId::AddPlaylist, 1, "添加播放列表", "", "icon_playlist.png", false},
    {-1, ZMenuId::AddWebsite, 1, "添加网站", "", "icon_browser.png", false},
    {-1, ZMenuId::AddFrameSequence, 1, "添加序列帧", "", ":/menu/Resources/menu/icon_menuxuliezheng.png", false},
};
const int kAddingCount = int(sizeof(kAddingRows) / sizeof(kAddingRows[0]));

const ZMenuRow kSeparator = {-1, 0, 0, nullptr, nullptr, nullptr, false};

// The adding rows placed under a parent entry.
void addAddingRowsUnder(ZDynamicMenu *menu, int parent)
{
    for (ZMenuRow row : kAddingRows) {
        row.parent = parent;
        addMenuRow(menu, row, QCoreApplication::translate("ZMenuManager", row.text));
    }
}

const ZMenuRow kSizeRows[] = {
    {-1, ZMenuId::SizeMenu, 0, "改变大小", "", "", false},
    {ZMenuId::SizeMenu, ZMenuId::SizeLarge, 1, "大", "", "icon_gouxuan.png", true},
    {ZMenuId::SizeMenu, ZMenuId::SizeMedium, 1, "中", "", "icon_gouxuan.png", true},
    {ZMenuId::SizeMenu, ZMenuId::SizeSmall, 1, "小", "", "icon_gouxuan.png", true},
};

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

void mediaAddingRows(const ZMenuRow **rows, int *count)
{
    *rows = zmenucontext::kAddingRows;
    *count = zmenucontext::kAddingCount;
}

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

ZDynamicMenu *ZMenuManager::buildAddMediaMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                              const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        zmenucontext::kSeparator,
        {-1, ZMenuId::ImportFolder, 1, "导入文件夹", "", "icon_daoru.png", false},
        {-1, ZMenuId::NewFolder, 1, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
    };
    static const ZMenuRow tail[] = {
        {-1, ZMenuId::ClearUsedMarks, 1, "清除使用标记", "", "", false},
        {-1, ZMenuId::PreplanGroupShow, 1, "预案组显示", "", "icon_gouxuan.png", true},
    };
    auto *menu =
        new ZDynamicMenu(QStringLiteral("MediaSourceLib"), ZMenuId::MediaLibMenu, enabledFn, visibleFn, checkedFn,
                         triggerFn);
    addMenuRows(menu, zmenucontext::kAddingRows, zmenucontext::kAddingCount);
    addMenuRows(menu, rows, countOf(rows));
    addMenuRows(menu, zmenucontext::kSizeRows, countOf(zmenucontext::kSizeRows));
    addMenuRows(menu, tail, countOf(tail));
    return menu;
}

ZDynamicMenu *ZMenuManager::buildMediaItemMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                               const ZMenuTrigger &triggerFn, const ZMenuRule &checkedFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow head[] = {
        {-1, ZMenuId::AddFiles, 0, "添加文件", "", "icon_tianjiameitiziyuan.png", false},
    };
    static const ZMenuRow middle[] = {
        {ZMenuId::AddFiles, ZMenuId::ImportFolder, 1, "导入文件夹", "", "icon_daoru.png", false},
        {-1, ZMenuId::NewFolder, 0, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
        {ZMenuId::NewFolder, ZMenuId::InsertFolder, 1, "插入文件夹", "", "", false},
        {ZMenuId::NewFolder, ZMenuId::NewSubFolder, 1, "新建子文件夹", "", "", false},
        zmenucontext::kSeparator,
        {-1, ZMenuId::BindRedKey, 1, "关联到红键", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::BindGreenKey, 1, "关联到绿键", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::BindYellowKey, 1, "关联到黄键", "", "icon_gouxuan.png", true},
        zmenucontext::kSeparator,
        {-1, ZMenuId::UpdateMainKv, 1, "更新主KV", "", "", false},
        {-1, ZMenuId::UpdateMainKvPicture, 1, "图片式更新", "", "", false},
        {-1, ZMenuId::CallMainKvPlay, 1, "调用主KV-播放", "", "", false},
        {-1, ZMenuId::CallMainKvPause, 1, "调用主KV-暂停", "", "", false},
        zmenucontext::kSeparator,
        {-1, ZMenuId::MediaSettings, 1, "设置", "", "", false},
        {-1, ZMenuId::EditMedia, 1, "编辑", "", "", false},
        {-1, ZMenuId::ProgramTypeMenu, 0, "节目类型", "", "", false},
        {ZMenuId::ProgramTypeMenu, ZMenuId::ProgramTypeCall, 1, "调用", "", "icon_gouxuan.png", true},
        {ZMenuId::ProgramTypeMenu, ZMenuId::ProgramTypeInsert, 1, "插播", "", "icon_gouxuan.png", true},
    };
    static const ZMenuRow tail[] = {
        {-1, ZMenuId::DeleteMedia, 1, "删除", "Delete", "icon_shanchu.png", false},
        {-1, ZMenuId::RenameMedia, 1, "重命名", "F2", "", false},
        {-1, ZMenuId::ReplaceMedia, 1, "素材替换", "", "", false},
        {-1, ZMenuId::SplitIntoInputs, 1, "分割输入", "", "", false},
        {-1, ZMenuId::ReloadMedia, 1, "重新加载", "", "", false},
        zmenucontext::kSeparator,
        {-1, ZMenuId::DuplicateMedia, 1, "新建副本", "", "", false},
        {-1, ZMenuId::CutMedia, 1, "剪切", "Ctrl+X", "", false},
        {-1, ZMenuId::CopyMedia, 1, "复制", "Ctrl+C", "", false},
        {-1, ZMenuId::PasteMedia, 1, "粘贴", "Ctrl+V", "", false},
        {-1, ZMenuId::KeepOpen, 1, "持续开启", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::MediaProperties, 1, "属性", "", "", false},
        {-1, ZMenuId::OpenFileLocation, 1, "访问文件位置", "", "", false},
        {-1, ZMenuId::OptimisePicture, 1, "优化", "", "icon_gouxuan.png", true},
        {-1, ZMenuId::UpdatePreplan, 1, "更新预案", "", "", false},
        {-1, ZMenuId::CallPreplanPlay, 1, "调用预案并播放", "", "", false},
        {-1, ZMenuId::CallPreplanPause, 1, "调用预案并暂停", "", "", false},
        {-1, ZMenuId::UsedMark, 1, "已使用过", "", "icon_gouxuan.png", true},
        zmenucontext::kSeparator,
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("MediaItem"), ZMenuId::MediaLibMenu, enabledFn, visibleFn,
                                  checkedFn, triggerFn);
    addMenuRows(menu, head, 1);
    zmenucontext::addAddingRowsUnder(menu, ZMenuId::AddFiles);
    addMenuRows(menu, middle, countOf(middle));
    const ZMenuRow updateRow = {-1, ZMenuId::UpdateProgram, 1, nullptr, "", "", false};
    addMenuRow(menu, updateRow,
               QCoreApplication::translate("ZMenuManager", mainKVGroupCurrent() ? "更新主KV" : "更新节目"));
    addMenuRows(menu, tail, countOf(tail));
    addMenuRows(menu, zmenucontext::kSizeRows, countOf(zmenucontext::kSizeRows));
    return menu;
}
