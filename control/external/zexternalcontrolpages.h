#pragma once

#include <QList>
#include <QString>

#include "zglobal.h"

class QTabWidget;
class QWidget;
class ZDialogContentBase;

// Shared steps of the mapping pages (DMX, MIDI). GUI thread only.

// Refills the tabs with one per catalogue group in catalogue order, but the groups left out, each
// named after its group and carrying the group id in its page's property "group"; the signals of
// the tab widget are blocked meanwhile. The index to make current: index, or 0 when out of range.
ZV_EXPORT int fillGroupTabs(QTabWidget *tabs, const QList<int> &leftOut, int index);
// The group id of a tab; -1 for none.
ZV_EXPORT int groupOfTab(QTabWidget *tabs, int index);
// Runs the page modally in a frame dialog with the title, no standard buttons and the margins of
// the mapping pages; the frame deletes the page when it ends.
ZV_EXPORT void runMappingDialog(const QString &title, ZDialogContentBase *page, QWidget *parent);
