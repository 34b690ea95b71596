// The media-item context menu (about 50 entries) built from the library's rows with a panel's rules
// and refreshed from them, as done before each showing, next to a QMenu built with the same actions, submenus,
// icons and shortcuts and given the same states. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include "benchmain.h"

#include <QApplication>
#include <QMenu>

#include "surfaces/mediapanels/zmediamenurows.h"
#include "surfaces/shell/menus/zdynamicmenu.h"

namespace {

bool enabledRule(int id)
{
    return id % 3 != 0;
}

bool visibleRule(int id)
{
    return id != 1418;
}

bool checkedRule(int id)
{
    return id % 2 == 0;
}

// The same entries as plain actions: (parent index or -1, id, submenu, text, shortcut, checkable).
struct PlainRow
{
    int parent;
    int id;
    bool submenu;
    const char *text;
    const char *shortcut;
    bool checkable;
};

std::vector<PlainRow> plainRows()
{
    std::vector<PlainRow> rows{{-1, 1361, true, "添加文件", "", false}};
    const int adding[] = {1362, 1363, 1376, 1365, 1375, 1379, 1438, 1364, 1395, 1396, 1397, 1378};
    for (int id : adding)
        rows.push_back({1361, id, false, "添加", id == 1362 ? "Ctrl+I" : "", false});
    rows.push_back({-1, 1408, true, "新建文件夹", "", false});
    rows.push_back({1408, 1409, false, "插入文件夹", "", false});
    rows.push_back({1408, 1410, false, "新建子文件夹", "", false});
    const int top[] = {0,    1414, 1415, 1416, 0,    1417, 1418, 1419, 1420, 0,    1386, 1407, 1434, 1387, 1405, 1435,
                       1569, 0,    1426, 1428, 1429, 1430, 1412, 1385, 1411, 1413, 1400, 1401, 1402, 1436, 0};
    for (int id : top)
        rows.push_back({-1, id, false, "entry", id == 1387 ? "Delete" : "", id == 1414 || id == 1436});
    rows.push_back({-1, 1431, true, "节目类型", "", false});
    rows.push_back({1431, 1432, false, "调用", "", true});
    rows.push_back({1431, 1433, false, "插播", "", true});
    rows.push_back({-1, 4129, true, "改变大小", "", false});
    for (int id : {4130, 4131, 4132})
        rows.push_back({4129, id, false, "大", "", true});
    return rows;
}

void BM_MediaItemMenu(benchmark::State &state)
{
    ZMediaMenuPanel rules;
    for (const PlainRow &row : plainRows()) {
        const int id = row.id;
        if (id != 0)
            rules.offer(id)
                .shownWhen([id] { return visibleRule(id); })
                .enabledWhen([id] { return enabledRule(id); })
                .tickedWhen([id] { return checkedRule(id); });
    }
    rules.handOn = [](int) {};
    for (auto _ : state) {
        ZDynamicMenu *menu = zmediamenus::mediaItemMenuFrom(zmediamenus::mediaItemRows(rules));
        menu->refresh();
        benchmark::DoNotOptimize(menu->actions().size());
        delete menu;
    }
}

void BM_PlainQMenu(benchmark::State &state)
{
    const std::vector<PlainRow> rows = plainRows();
    const QIcon tick(QString::fromLatin1(ZDynamicMenu::kTickIcon));
    const QIcon empty(QString::fromLatin1(ZDynamicMenu::kEmptyIcon));
    for (auto _ : state) {
        auto *menu = new QMenu(QStringLiteral("MediaItem"));
        QHash<int, QMenu *> submenus;
        QList<QAction *> actions;
        for (const PlainRow &row : rows) {
            if (row.id == 0) {
                menu->addSeparator();
                continue;
            }
            if (row.submenu) {
                submenus.insert(row.id, menu->addMenu(empty, QString::fromUtf8(row.text)));
                continue;
            }
            QMenu *parent = row.parent < 0 ? menu : submenus.value(row.parent);
            QAction *action = parent->addAction(row.checkable ? tick : empty, QString::fromUtf8(row.text));
            if (*row.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
                action->setShortcutVisibleInContextMenu(true);
            }
            action->setData(row.id);
            action->setVisible(visibleRule(row.id));
            action->setEnabled(enabledRule(row.id));
            if (row.checkable && !checkedRule(row.id))
                action->setIcon(empty);
            actions << action;
        }
        benchmark::DoNotOptimize(actions.size());
        delete menu;
    }
}

BENCHMARK(BM_MediaItemMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQMenu)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchmain::runOffscreen(argc, argv);
}
