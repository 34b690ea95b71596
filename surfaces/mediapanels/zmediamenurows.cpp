#include "surfaces/mediapanels/zmediamenurows.h"

#include "base/core/zmessageids.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/shell/menus/zmenumanager.h"

namespace {

using Entry = ZMenuEntry;

const char *const kTick = "icon_gouxuan.png";

// The entry with the panel's rules for its id.
Entry ruled(Entry entry, const ZMediaMenuPanel &panel)
{
    const int id = entry.id;
    if (panel.visible) {
        const auto visible = panel.visible;
        entry = entry.shownWhen([visible, id] { return visible(id); });
    }
    if (panel.enabled) {
        const auto enabled = panel.enabled;
        entry = entry.enabledWhen([enabled, id] { return enabled(id); });
    }
    return entry;
}

using Run = ZMediaMenuPanel::Run;

// The entry running the panel's function, else handed on by its id.
Entry action(const ZMediaMenuPanel &panel, int id, const char *text, const Run &run)
{
    Run trigger = run;
    if (!trigger) {
        const auto handOn = panel.handOn;
        trigger = [handOn, id] {
            if (handOn)
                handOn(id);
        };
    }
    return ruled(Entry::action(0, id, text, trigger), panel);
}

// One function of a family of entries, with the entry's value.
Run with(const std::function<void(int)> &family, int value)
{
    if (!family)
        return {};
    return [family, value] { family(value); };
}

Entry checkAction(const ZMediaMenuPanel &panel, int id, const char *text, const Run &run)
{
    const auto checked = panel.checked;
    return action(panel, id, text, run).withPicture(kTick).withCheck([checked, id] { return checked && checked(id); });
}

Entry submenu(const ZMediaMenuPanel &panel, int id, const char *text)
{
    return ruled(Entry::submenuOf(0, id, text), panel);
}

void addAdding(std::vector<Entry> &rows, const ZMediaMenuPanel &panel, int parent)
{
    for (const ZMediaAddingEntry &adding : zmediamenus::addingEntries()) {
        Entry entry = action(panel, adding.id, adding.text, panel.*adding.run).shortcut(adding.key).withPicture(adding.picture);
        rows.push_back(parent ? entry.under(parent) : entry);
    }
}

void addSizes(std::vector<Entry> &rows, const ZMediaMenuPanel &panel)
{
    rows.push_back(submenu(panel, ZMenuId::SizeMenu, "改变大小"));
    rows.push_back(checkAction(panel, ZMenuId::SizeLarge, "大", with(panel.setSize, 2)).under(ZMenuId::SizeMenu));
    rows.push_back(checkAction(panel, ZMenuId::SizeMedium, "中", with(panel.setSize, 1)).under(ZMenuId::SizeMenu));
    rows.push_back(checkAction(panel, ZMenuId::SizeSmall, "小", with(panel.setSize, 0)).under(ZMenuId::SizeMenu));
}

bool mainKVGroupCurrent()
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *current = media ? media->currentGroup() : nullptr;
    return current && current->isKVGroup();
}

} // namespace

namespace zmediamenus {

const std::vector<ZMediaAddingEntry> &addingEntries()
{
    static const std::vector<ZMediaAddingEntry> entries = {
        {ZMenuId::AddLocalMedia, "添加本地媒体", "Ctrl+I", "icon_tianjiameitiziyuan.png", &ZMediaMenuPanel::addLocalMedia},
        {ZMenuId::AddSubtitle, "添加字幕", "", "icon_tianjiawenben.png", &ZMediaMenuPanel::addSubtitle},
        {ZMenuId::AddOffice, "添加Office", "", "icon_office.png", &ZMediaMenuPanel::addOffice},
        {ZMenuId::AddCapture, "添加采集设备", "", "icon_tianjiacaijika.png", &ZMediaMenuPanel::addCapture},
        {ZMenuId::AddNetworkMedia, "添加网络媒体", "", "icon_tianjiawangluo.png", &ZMediaMenuPanel::addNetworkMedia},
        {ZMenuId::AddNdiScreen, "添加NDI网络屏幕", "", "icon_NDI.png", &ZMediaMenuPanel::addNdiScreen},
        {ZMenuId::AddSpout, "添加Spout", "", "icon_Spout.png", &ZMediaMenuPanel::addSpout},
        {ZMenuId::AddScreenShot, "添加截屏", "", "icon_tianjiabendipingmu.png", &ZMediaMenuPanel::addScreenShot},
        {ZMenuId::AddPlaylist, "添加播放列表", "", "icon_playlist.png", &ZMediaMenuPanel::addPlaylist},
        {ZMenuId::AddWebsite, "添加网站", "", "icon_browser.png", &ZMediaMenuPanel::addWebsite},
        {ZMenuId::AddFrameSequence, "添加序列帧", "", ":/menu/Resources/menu/icon_menuxuliezheng.png", &ZMediaMenuPanel::addFrameSequence},
    };
    return entries;
}

std::vector<ZMenuEntry> addMediaRows(const ZMediaMenuPanel &panel)
{
    std::vector<Entry> rows;
    addAdding(rows, panel, 0);
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::ImportFolder, "导入文件夹", panel.importFolder).withPicture("icon_daoru.png"));
    rows.push_back(action(panel, ZMenuId::NewFolder, "新建文件夹", panel.newFolder).withPicture("icon_tianjiawenjianjia.png"));
    addSizes(rows, panel);
    rows.push_back(action(panel, ZMenuId::ClearUsedMarks, "清除使用标记", panel.clearUsedMarks));
    rows.push_back(checkAction(panel, ZMenuId::PreplanGroupShow, "预案组显示", panel.togglePreplanGroupShow));
    return rows;
}

std::vector<ZMenuEntry> mediaItemRows(const ZMediaMenuPanel &panel)
{
    std::vector<Entry> rows{submenu(panel, ZMenuId::AddFiles, "添加文件").withPicture("icon_tianjiameitiziyuan.png")};
    addAdding(rows, panel, ZMenuId::AddFiles);
    rows.push_back(action(panel, ZMenuId::ImportFolder, "导入文件夹", panel.importFolder).withPicture("icon_daoru.png").under(ZMenuId::AddFiles));
    rows.push_back(submenu(panel, ZMenuId::NewFolder, "新建文件夹").withPicture("icon_tianjiawenjianjia.png"));
    rows.push_back(action(panel, ZMenuId::InsertFolder, "插入文件夹", panel.insertFolder).under(ZMenuId::NewFolder));
    rows.push_back(action(panel, ZMenuId::NewSubFolder, "新建子文件夹", panel.newSubFolder).under(ZMenuId::NewFolder));
    rows.push_back(Entry::separator(0));
    rows.push_back(checkAction(panel, ZMenuId::BindRedKey, "关联到红键", with(panel.bindKey, 0)));
    rows.push_back(checkAction(panel, ZMenuId::BindGreenKey, "关联到绿键", with(panel.bindKey, 1)));
    rows.push_back(checkAction(panel, ZMenuId::BindYellowKey, "关联到黄键", with(panel.bindKey, 2)));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::UpdateMainKv, "更新主KV", panel.updateMainKv));
    rows.push_back(action(panel, ZMenuId::UpdateMainKvPicture, "图片式更新", panel.updateMainKvPicture));
    rows.push_back(action(panel, ZMenuId::CallMainKvPlay, "调用主KV-播放", panel.callMainKvPlay));
    rows.push_back(action(panel, ZMenuId::CallMainKvPause, "调用主KV-暂停", panel.callMainKvPause));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::MediaSettings, "设置", panel.settings));
    rows.push_back(action(panel, ZMenuId::EditMedia, "编辑", panel.edit));
    rows.push_back(submenu(panel, ZMenuId::ProgramTypeMenu, "节目类型"));
    rows.push_back(checkAction(panel, ZMenuId::ProgramTypeCall, "调用", with(panel.setProgramType, 0)).under(ZMenuId::ProgramTypeMenu));
    rows.push_back(checkAction(panel, ZMenuId::ProgramTypeInsert, "插播", with(panel.setProgramType, 1)).under(ZMenuId::ProgramTypeMenu));
    // The main-KV group current, the program's update is the main KV's
    const char *const update = mainKVGroupCurrent() ? "更新主KV" : "更新节目";
    rows.push_back(action(panel, ZMenuId::UpdateProgram, update, panel.updateProgram));
    rows.push_back(action(panel, ZMenuId::DeleteMedia, "删除", panel.remove).shortcut("Delete").withPicture("icon_shanchu.png"));
    rows.push_back(action(panel, ZMenuId::RenameMedia, "重命名", panel.rename).shortcut("F2"));
    rows.push_back(action(panel, ZMenuId::ReplaceMedia, "素材替换", panel.replace));
    rows.push_back(action(panel, ZMenuId::SplitIntoInputs, "分割输入", panel.splitIntoInputs));
    rows.push_back(action(panel, ZMenuId::ReloadMedia, "重新加载", panel.reload));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::DuplicateMedia, "新建副本", panel.duplicate));
    rows.push_back(action(panel, ZMenuId::CutMedia, "剪切", panel.cut).shortcut("Ctrl+X"));
    rows.push_back(action(panel, ZMenuId::CopyMedia, "复制", panel.copy).shortcut("Ctrl+C"));
    rows.push_back(action(panel, ZMenuId::PasteMedia, "粘贴", panel.paste).shortcut("Ctrl+V"));
    rows.push_back(checkAction(panel, ZMenuId::KeepOpen, "持续开启", panel.toggleKeepOpen));
    rows.push_back(action(panel, ZMenuId::MediaProperties, "属性", panel.properties));
    rows.push_back(action(panel, ZMenuId::OpenFileLocation, "访问文件位置", panel.openFileLocation));
    rows.push_back(checkAction(panel, ZMenuId::OptimisePicture, "优化", panel.toggleOptimise));
    rows.push_back(action(panel, ZMenuId::UpdatePreplan, "更新预案", panel.updatePreplan));
    rows.push_back(action(panel, ZMenuId::CallPreplanPlay, "调用预案并播放", panel.callPreplanPlay));
    rows.push_back(action(panel, ZMenuId::CallPreplanPause, "调用预案并暂停", panel.callPreplanPause));
    rows.push_back(checkAction(panel, ZMenuId::UsedMark, "已使用过", panel.toggleUsedMark));
    rows.push_back(Entry::separator(0));
    addSizes(rows, panel);
    return rows;
}

ZDynamicMenu *addMediaMenu(const ZMediaMenuPanel &panel)
{
    return ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaSourceLib"), ZMenuId::MediaLibMenu,
                                                      addMediaRows(panel));
}

ZDynamicMenu *mediaItemMenu(const ZMediaMenuPanel &panel)
{
    return mediaItemMenuFrom(mediaItemRows(panel));
}

ZDynamicMenu *mediaItemMenuFrom(const std::vector<ZMenuEntry> &rows)
{
    return ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaItem"), ZMenuId::MediaLibMenu, rows);
}

} // namespace zmediamenus
