#pragma once

#include <QList>
#include <QString>

#include "base/core/zglobal.h"

class QComboBox;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QWidget;
class ZDialogContentBase;
namespace ZUILIB {
class ZToolButton;
}

// Shared steps of the mapping pages (DMX, MIDI). GUI thread only.

// Refills the tabs with one per catalogue group in catalogue order, but the groups left out, each
// named after its group and carrying the group id in its page's property "group"; the signals of
// the tab widget are blocked meanwhile. The index to make current: index, or 0 when out of range.
ZV_EXPORT int fillGroupTabs(QTabWidget *tabs, const QList<int> &leftOut, int index);
// The leading spaces of a mapping table's first column, its header and its action names.
inline QString mappingRowIndent()
{
    return QStringLiteral("       ");
}
// The group id of a tab; -1 for none.
ZV_EXPORT int groupOfTab(QTabWidget *tabs, int index);
// Runs the page modally in a frame dialog with the title, no standard buttons and the margins of
// the mapping pages; the frame deletes the page when it ends.
ZV_EXPORT void runMappingDialog(const QString &title, ZDialogContentBase *page, QWidget *parent);

// The bar over a mapping table: "widgetBk" holding "tabWidget" and the checkable 20 x 20 "btnStudy"
// drawn with the mapping pages' images and the tip.
ZV_EXPORT QWidget *makeMappingTabBar(QWidget *page, const QString &studyTip, QTabWidget **tabs,
                                     ZUILIB::ZToolButton **study);
// "tableWidget" of three columns as the mapping pages show it: 30-pixel striped rows, whole-row
// single selection, no editing, the first two columns fixed and the last stretched.
ZV_EXPORT QTableWidget *makeMappingTable(QWidget *page);
// The mode choice of a row ("当前模式", "实时模式", "预编辑模式") as the cell widget of column 1,
// showing mode, enabled as told, with the action id in its property "actionId".
ZV_EXPORT QComboBox *makeModeComboBox(QTableWidget *table, int row, int mode, bool enabled, int id);
// "listWidget", the hidden group list at the left of a mapping table (160 wide, 30-pixel items).
ZV_EXPORT QListWidget *makeGroupList(QWidget *page);
// "btnClear", the 14 x 14 button that unbinds the key cell it is placed on; a child of the table.
ZV_EXPORT ZUILIB::ZToolButton *makeClearButton(QTableWidget *table);
