#include "surfaces/mediapanels/zmediamenurows.h"

#include <QSet>

#include "base/core/zmessageids.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/shell/menus/zmenumanager.h"

namespace {

using Entry = ZMenuEntry;
using Run = ZMediaMenuPanel::Run;

const char *const kTick = "icon_gouxuan.png";

// The entry with the panel's offer of its id: left out of the menu when not offered.
Entry offered(Entry entry, const ZMediaMenuPanel &panel)
{
    const ZMediaMenuPanel::Offer *offer = panel.offerOf(entry.id);
    if (!offer)
        return entry.shownWhen([] { return false; });
    if (offer->shown)
        entry = entry.shownWhen(offer->shown);
    if (offer->enabled)
        entry = entry.enabledWhen(offer->enabled);
    return entry;
}

// The entry running the panel's function, else handed on by its id.
Entry action(const ZMediaMenuPanel &panel, int id, const char *text)
{
    const ZMediaMenuPanel::Offer *offer = panel.offerOf(id);
    Run trigger = offer ? offer->run : Run();
    if (!trigger) {
        const auto handOn = panel.handOn;
        trigger = [handOn, id] {
            if (handOn)
                handOn(id);
        };
    }
    return offered(Entry::action(0, id, text, trigger), panel);
}

Entry checkAction(const ZMediaMenuPanel &panel, int id, const char *text)
{
    const ZMediaMenuPanel::Offer *offer = panel.offerOf(id);
    const ZMediaMenuPanel::Rule ticked = offer ? offer->ticked : ZMediaMenuPanel::Rule();
    return action(panel, id, text).withPicture(kTick).withCheck([ticked] { return ticked && ticked(); });
}

Entry submenu(const ZMediaMenuPanel &panel, int id, const char *text)
{
    return offered(Entry::submenuOf(0, id, text), panel);
}

void addAdding(std::vector<Entry> &rows, const ZMediaMenuPanel &panel, int parent)
{
    for (const ZMediaAddingEntry &adding : zmediamenus::addingEntries()) {
        Entry entry = action(panel, adding.id, adding.text).shortcut(adding.key).withPicture(adding.picture);
        rows.push_back(parent ? entry.under(parent) : entry);
    }
}

void addSizes(std::vector<Entry> &rows, const ZMediaMenuPanel &panel)
{
    rows.push_back(submenu(panel, ZMenuId::SizeMenu, "改变大小"));
    rows.push_back(checkAction(panel, ZMenuId::SizeLarge, "大").under(ZMenuId::SizeMenu));
    rows.push_back(checkAction(panel, ZMenuId::SizeMedium, "中").under(ZMenuId::SizeMenu));
    rows.push_back(checkAction(panel, ZMenuId::SizeSmall, "小").under(ZMenuId::SizeMenu));
}

// The two menus' rows, as no panel offers them.
const std::vector<Entry> &plainRows()
{
    static const std::vector<Entry> rows = [] {
        const ZMediaMenuPanel none;
        std::vector<Entry> all = zmediamenus::addMediaRows(none);
        for (const Entry &row : zmediamenus::mediaItemRows(none))
            all.push_back(row);
        return all;
    }();
    return rows;
}

// The ids of the two menus' rows.
const QSet<int> &rowIds()
{
    static const QSet<int> ids = [] {
        QSet<int> all;
        for (const Entry &row : plainRows())
            all.insert(row.id);
        return all;
    }();
    return ids;
}

// An offer of an id neither menu has runs nothing and shows nothing: refused.
void refuseStrayOffers(const ZMediaMenuPanel &panel)
{
    const std::vector<int> offered = panel.offeredIds();
    if (offered.empty())
        return;
    for (int id : offered) {
        if (!rowIds().contains(id))
            ZMenuCommands::refuse("菜单项没有行", id, QStringLiteral("offer"));
    }
}

bool mainKVGroupCurrent()
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *current = media ? media->currentGroup() : nullptr;
    return current && current->isKVGroup();
}

} // namespace

ZMediaMenuPanel::Offer &ZMediaMenuPanel::Offer::shownWhen(Rule rule)
{
    shown = std::move(rule);
    return *this;
}

ZMediaMenuPanel::Offer &ZMediaMenuPanel::Offer::enabledWhen(Rule rule)
{
    enabled = std::move(rule);
    return *this;
}

ZMediaMenuPanel::Offer &ZMediaMenuPanel::Offer::tickedWhen(Rule rule)
{
    ticked = std::move(rule);
    return *this;
}

ZMediaMenuPanel::Offer &ZMediaMenuPanel::offer(int id, Run run)
{
    // The first offer of an id holds; a second is refused and goes nowhere
    const auto placed = m_offers.emplace(id, Offer());
    if (!placed.second) {
        ZMenuCommands::refuse("菜单项重复声明", id, QStringLiteral("offer"));
        m_refused = Offer();
        return m_refused;
    }
    placed.first->second.run = std::move(run);
    return placed.first->second;
}

std::vector<int> ZMediaMenuPanel::offeredIds() const
{
    std::vector<int> ids;
    for (const auto &offered : m_offers)
        ids.push_back(offered.first);
    return ids;
}

const ZMediaMenuPanel::Offer *ZMediaMenuPanel::offerOf(int id) const
{
    const auto found = m_offers.find(id);
    return found == m_offers.end() ? nullptr : &found->second;
}

namespace zmediamenus {

int keyEntry(int slot)
{
    return ZMenuId::BindRedKey + slot;
}

int sizeEntry(int size)
{
    return ZMenuId::SizeSmall - size;
}

const std::vector<ZMediaAddingEntry> &addingEntries()
{
    static const std::vector<ZMediaAddingEntry> entries = {
        {ZMenuId::AddLocalMedia, "添加本地媒体", "Ctrl+I", "icon_tianjiameitiziyuan.png"},
        {ZMenuId::AddSubtitle, "添加字幕", "", "icon_tianjiawenben.png"},
        {ZMenuId::AddOffice, "添加Office", "", "icon_office.png"},
        {ZMenuId::AddCapture, "添加采集设备", "", "icon_tianjiacaijika.png"},
        {ZMenuId::AddNetworkMedia, "添加网络媒体", "", "icon_tianjiawangluo.png"},
        {ZMenuId::AddNdiScreen, "添加NDI网络屏幕", "", "icon_NDI.png"},
        {ZMenuId::AddSpout, "添加Spout", "", "icon_Spout.png"},
        {ZMenuId::AddScreenShot, "添加截屏", "", "icon_tianjiabendipingmu.png"},
        {ZMenuId::AddPlaylist, "添加播放列表", "", "icon_playlist.png"},
        {ZMenuId::AddWebsite, "添加网站", "", "icon_browser.png"},
        {ZMenuId::AddFrameSequence, "添加序列帧", "", ":/menu/Resources/menu/icon_menuxuliezheng.png"},
    };
    return entries;
}

std::vector<ZMenuEntry> addMediaRows(const ZMediaMenuPanel &panel)
{
    refuseStrayOffers(panel);
    std::vector<Entry> rows;
    addAdding(rows, panel, 0);
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::ImportFolder, "导入文件夹").withPicture("icon_daoru.png"));
    rows.push_back(action(panel, ZMenuId::NewFolder, "新建文件夹").withPicture("icon_tianjiawenjianjia.png"));
    addSizes(rows, panel);
    rows.push_back(action(panel, ZMenuId::ClearUsedMarks, "清除使用标记"));
    rows.push_back(checkAction(panel, ZMenuId::PreplanGroupShow, "预案组显示"));
    return rows;
}

std::vector<ZMenuEntry> mediaItemRows(const ZMediaMenuPanel &panel)
{
    refuseStrayOffers(panel);
    std::vector<Entry> rows{submenu(panel, ZMenuId::AddFiles, "添加文件").withPicture("icon_tianjiameitiziyuan.png")};
    addAdding(rows, panel, ZMenuId::AddFiles);
    rows.push_back(action(panel, ZMenuId::ImportFolder, "导入文件夹").withPicture("icon_daoru.png").under(ZMenuId::AddFiles));
    rows.push_back(submenu(panel, ZMenuId::NewFolder, "新建文件夹").withPicture("icon_tianjiawenjianjia.png"));
    rows.push_back(action(panel, ZMenuId::InsertFolder, "插入文件夹").under(ZMenuId::NewFolder));
    rows.push_back(action(panel, ZMenuId::NewSubFolder, "新建子文件夹").under(ZMenuId::NewFolder));
    rows.push_back(Entry::separator(0));
    rows.push_back(checkAction(panel, ZMenuId::BindRedKey, "关联到红键"));
    rows.push_back(checkAction(panel, ZMenuId::BindGreenKey, "关联到绿键"));
    rows.push_back(checkAction(panel, ZMenuId::BindYellowKey, "关联到黄键"));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::UpdateMainKv, "更新主KV"));
    rows.push_back(action(panel, ZMenuId::UpdateMainKvPicture, "图片式更新"));
    rows.push_back(action(panel, ZMenuId::CallMainKvPlay, "调用主KV-播放"));
    rows.push_back(action(panel, ZMenuId::CallMainKvPause, "调用主KV-暂停"));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::MediaSettings, "设置"));
    rows.push_back(action(panel, ZMenuId::EditMedia, "编辑"));
    rows.push_back(submenu(panel, ZMenuId::ProgramTypeMenu, "节目类型"));
    rows.push_back(checkAction(panel, ZMenuId::ProgramTypeCall, "调用").under(ZMenuId::ProgramTypeMenu));
    rows.push_back(checkAction(panel, ZMenuId::ProgramTypeInsert, "插播").under(ZMenuId::ProgramTypeMenu));
    // The main-KV group current, the program's update is the main KV's
    const char *const update = mainKVGroupCurrent() ? "更新主KV" : "更新节目";
    rows.push_back(action(panel, ZMenuId::UpdateProgram, update));
    rows.push_back(action(panel, ZMenuId::DeleteMedia, "删除").shortcut("Delete").withPicture("icon_shanchu.png"));
    rows.push_back(action(panel, ZMenuId::RenameMedia, "重命名").shortcut("F2"));
    rows.push_back(action(panel, ZMenuId::ReplaceMedia, "素材替换"));
    rows.push_back(action(panel, ZMenuId::SplitIntoInputs, "分割输入"));
    rows.push_back(action(panel, ZMenuId::ReloadMedia, "重新加载"));
    rows.push_back(Entry::separator(0));
    rows.push_back(action(panel, ZMenuId::DuplicateMedia, "新建副本"));
    rows.push_back(action(panel, ZMenuId::CutMedia, "剪切").shortcut("Ctrl+X"));
    rows.push_back(action(panel, ZMenuId::CopyMedia, "复制").shortcut("Ctrl+C"));
    rows.push_back(action(panel, ZMenuId::PasteMedia, "粘贴").shortcut("Ctrl+V"));
    rows.push_back(checkAction(panel, ZMenuId::KeepOpen, "持续开启"));
    rows.push_back(action(panel, ZMenuId::MediaProperties, "属性"));
    rows.push_back(action(panel, ZMenuId::OpenFileLocation, "访问文件位置"));
    rows.push_back(checkAction(panel, ZMenuId::OptimisePicture, "优化"));
    rows.push_back(action(panel, ZMenuId::UpdatePreplan, "更新预案"));
    rows.push_back(action(panel, ZMenuId::CallPreplanPlay, "调用预案并播放"));
    rows.push_back(action(panel, ZMenuId::CallPreplanPause, "调用预案并暂停"));
    rows.push_back(checkAction(panel, ZMenuId::UsedMark, "已使用过"));
    rows.push_back(Entry::separator(0));
    addSizes(rows, panel);
    return rows;
}

ZDynamicMenu *addMediaMenu(const ZMediaMenuPanel &panel)
{
    return ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaSourceLib"), ZMenuId::MediaLibMenu,
                                                      addMediaRows(panel));
}

ZDynamicMenu *mediaItemMenuFrom(const std::vector<ZMenuEntry> &rows)
{
    return ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaItem"), ZMenuId::MediaLibMenu, rows);
}

const char *keyOf(int id)
{
    const ZMenuEntry *row = ZMenuCommands::rowOf(plainRows(), id);
    return row ? row->key : "";
}

bool ticked(const std::vector<ZMenuEntry> &rows, int id)
{
    const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id);
    return row && row->checked && row->checked();
}

} // namespace zmediamenus
