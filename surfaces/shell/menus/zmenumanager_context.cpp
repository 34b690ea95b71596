#include "surfaces/shell/menus/zmenumanager.h"

#include <QCoreApplication>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenurows.h"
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

ZDynamicMenu *ZMenuManager::buildPrePlanModeMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                 const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, ZMenuId::PlayLoop, 1, "循环播放", "", ":/prePlanInfo/Resources/prePlanInfo/btn_xunhuan_nor.png", false},
        {-1, ZMenuId::HoldLastFrame, 1, "定格在最后一帧", "", ":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png", false},
        {-1, ZMenuId::StopPlaying, 1, "停止播放", "", ":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png", false},
        {-1, ZMenuId::NextPreplan, 1, "切换到下一个预案", "", ":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png", false},
        {-1, ZMenuId::ChosenPreplan, 0, "切换到指定预案", "", ":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png", false},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("PrePlanSet"), ZMenuId::PreplanModeMenu, enabledFn, visibleFn,
                                  checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    // One entry per pre-plan, "group-pre-plan", in the order the end-mode choice reads them
    const auto preplans = ZMediaManager::instance()->prePlanGroups();
    for (int i = 0; i < preplans.size(); ++i)
        menu->addItem(ZMenuId::ChosenPreplan, kPrePlanGroupBaseId + i, 1, preplans[i].first, QString(),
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

ZDynamicMenu *ZMenuManager::buildMediaGroupMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                const ZMenuTrigger &triggerFn)
{
    static const ZMenuRow rows[] = {
        {-1, ZMenuId::DeleteGroup, 1, "删除", "", "icon_shanchu.png", false},
        {-1, ZMenuId::RenameGroup, 1, "重命名", "", "", false},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("MediaGroup"), ZMenuId::MediaLibMenu, enabledFn, visibleFn,
                                  ZMenuRule(), triggerFn);
    addMenuRows(menu, rows, 2);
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
