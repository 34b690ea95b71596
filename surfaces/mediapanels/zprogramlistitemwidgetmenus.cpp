#include <algorithm>

#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "base/core/zmessageids.h"

std::vector<ZMenuEntry> ZProgramListItemWidget::menuRows(bool head)
{
    using Row = ZProgramListItemWidget;
    using Rule = ZMediaMenuPanel::Rule;
    QPointer<Row> guard(this);
    ZMediaMenuPanel panel;
    const auto when = [guard](std::function<bool(const Row &)> rule) -> Rule {
        return [guard, rule] { return guard && rule(*guard); };
    };
    const Rule pastes = when([](const Row &row) { return row.canPaste(); });
    if (head) {
        // The folder row's own operations, on a folder other than the main KV's
        const ZMediaMenuPanel folder = menuPanel();
        const auto own = [&panel, &folder](int id) -> auto & { return panel.offer(id, folder.offerOf(id)->run); };
        const auto plain = [](const Row &row) { return row.group() && !zprogramlib::isKVFolder(row.group()); };
        own(ZMenuId::DeleteMedia).shownWhen(when([plain](const Row &row) {
            const ZMediaNode *parent = row.group() ? row.group()->parentNode() : nullptr;
            return plain(row) && parent && parent->childCount() > 2;
        }));
        own(ZMenuId::RenameMedia).shownWhen(when(plain));
        own(ZMenuId::CutMedia).shownWhen(when(plain));
        own(ZMenuId::CopyMedia).shownWhen(when(plain));
        own(ZMenuId::PasteMedia).shownWhen(when(plain)).enabledWhen(pastes);
        return zmediamenus::mediaItemRows(panel);
    }
    // Each entry runs on the chosen programs; nothing once the row is gone
    const auto own = [guard](std::function<void(Row &)> step) -> ZMediaMenuPanel::Run {
        return [guard, step] {
            if (guard)
                step(*guard);
        };
    };
    const Rule one = when([](const Row &row) { return row.selectedEntries().size() == 1; });
    const auto current = [](const Row &row) {
        ZProgreamListDispItem *entry = row.currentEntry();
        return entry ? entry->program() : nullptr;
    };
    panel.offer(ZMenuId::DeleteMedia, own([](Row &row) { row.deleteFirstSelected(); })).shownWhen(when([](const Row &row) {
        const QList<ZProgreamListDispItem *> selected = row.selectedEntries();
        return std::any_of(selected.cbegin(), selected.cend(), &ZProgramListItemWidget::isProgramEntry);
    }));
    panel.offer(ZMenuId::RenameMedia, own([](Row &row) { row.onCurrentEntry(&ZProgramLibItemWidget::startRename); })).shownWhen(one);
    for (int slot = 0; slot < 3; ++slot)
        panel.offer(zmediamenus::keyEntry(slot), own([slot](Row &row) { row.bindCurrentKey(slot); }))
            .shownWhen(when([](const Row &row) { return zprogramlib::isKVFolder(row.group()); }))
            .tickedWhen(when([current, slot](const Row &row) {
                ZPrePlanMediaItem *preplan = current(row);
                return preplan && preplan->kvShortcut() == slot;
            }));
    panel.offer(ZMenuId::DuplicateMedia, own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::duplicate); })).shownWhen(one);
    panel.offer(ZMenuId::CutMedia, own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::cut); }));
    panel.offer(ZMenuId::CopyMedia, own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::copy); }));
    panel.offer(ZMenuId::PasteMedia, own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::paste); })).enabledWhen(pastes);
    panel.offer(ZMenuId::ProgramTypeMenu).shownWhen(one);
    // 0 call, 1 insert; a call is ticked only while a program is chosen
    const int types[] = {ZMenuId::ProgramTypeCall, ZMenuId::ProgramTypeInsert};
    for (int type = 0; type < 2; ++type)
        panel.offer(types[type], own([type](Row &row) { row.setCurrentProgramType(type); }))
            .shownWhen(one)
            .tickedWhen(when([current, type](const Row &row) {
                ZPrePlanMediaItem *preplan = current(row);
                return preplan && !row.m_innerList->selectedItems().isEmpty() && preplan->invokeType() == type;
            }));
    panel.offer(ZMenuId::UpdateProgram, own([](Row &row) { row.onCurrentEntry(&ZProgramLibItemWidget::updateFromStage); })).shownWhen(one);
    return zmediamenus::mediaItemRows(panel);
}

ZDynamicMenu *ZProgramListItemWidget::createMenu(bool head)
{
    return zmediamenus::mediaItemMenuFrom(menuRows(head));
}

bool ZProgramListItemWidget::showHeadMenu(const QPoint &globalPos)
{
    ZDynamicMenu *menu = createMenu(true);
    // The root id alone: no entry, no menu
    const bool any = menu && menu->ids().size() > 1;
    if (any)
        menu->showAt(globalPos);
    delete menu;
    return any;
}

bool ZProgramListItemWidget::showListMenu(const QPoint &globalPos)
{
    ZDynamicMenu *menu = createMenu(false);
    const bool any = menu && menu->ids().size() > 1;
    if (any)
        menu->showAt(globalPos);
    delete menu;
    return any;
}

bool ZProgramListItemWidget::canPaste() const
{
    ZContainerListViewWidget *view = page();
    if (!view)
        return false;
    const bool kind = zprogramlib::isKVFolder(group());
    const QMap<int, QStringList> clipboard = view->clipboard();
    for (const QStringList &guids : clipboard) {
        for (const QString &guid : guids) {
            ZMediaNode *found = zprogramlib::liveNode(guid);
            if (found && zprogramlib::isKVKind(found) == kind)
                return true;
        }
    }
    return false;
}

void ZProgramListItemWidget::deleteFirstSelected()
{
    const QList<ZProgreamListDispItem *> selected = selectedEntries();
    if (!selected.isEmpty())
        selected.first()->deleteNodes();
}

void ZProgramListItemWidget::onCurrentEntry(void (ZProgramLibItemWidget::*operation)())
{
    if (ZProgreamListDispItem *current = currentEntry())
        (current->*operation)();
}

void ZProgramListItemWidget::onSelectedEntries(void (ZProgramLibItemWidget::*operation)())
{
    // Pastes move and copy nodes, which may take entries away meanwhile
    QList<QPointer<ZProgreamListDispItem>> guarded;
    for (ZProgreamListDispItem *entry : selectedEntries())
        guarded.append(entry);
    for (const QPointer<ZProgreamListDispItem> &entry : qAsConst(guarded)) {
        if (entry)
            (entry.data()->*operation)();
    }
}

void ZProgramListItemWidget::bindCurrentKey(int slot)
{
    ZProgreamListDispItem *current = currentEntry();
    if (isProgramEntry(current))
        current->bindKey(slot);
}

void ZProgramListItemWidget::setCurrentProgramType(int type)
{
    ZProgreamListDispItem *current = currentEntry();
    // A call needs a selected entry as well
    if (current && (type == 1 || !selectedEntries().isEmpty()))
        current->setProgramType(type);
}
