#pragma once

#include <QObject>

#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zmenucommands.h"
#include "base/core/zinstance.h"
#include "base/core/zmessageids.h"

namespace ZMenuId {
// The canvas menu's alignment of the chosen rectangles to the last chosen one (or to the screens
// under it)
inline constexpr int AlignMenu = 1570;
inline constexpr int AlignLeftEdges = 1571;
inline constexpr int AlignRightEdges = 1572;
inline constexpr int AlignTopEdges = 1573;
inline constexpr int AlignBottomEdges = 1574;
inline constexpr int AlignCentresX = 1575;
inline constexpr int AlignCentresY = 1576;
inline constexpr int AlignScreenCentreX = 1577;
inline constexpr int AlignScreenCentreY = 1578;
// The media item menu's split of a source into the pieces of its inputs (2 x 2) in the split group
inline constexpr int SplitIntoInputs = 1440;
} // namespace ZMenuId

class QMenu;
class QWidget;

// What the time line gives the time-line menu (kind 6); the time line installs it when the library
// loads. Main thread.
struct ZTimeLineMenuHooks
{
    // Adds the time effects of the selected file item.
    void (*fillTimeEffects)(QMenu *menu) = nullptr;
    // Turns the follow mark of every time pointer under the window on or off.
    void (*setPointersFollow)(QWidget *window, bool follow) = nullptr;
};

// Builds every menu of the application as a ZDynamicMenu: the title-bar menus from the entries
// the areas declare (ZMenuCommands::declare), and the context menus of the panels from the rows
// each panel gives (the canvas, the monitor editor, the pre-plans, the library). Every menu
// returned belongs to the caller. Main thread only.
class ZV_EXPORT ZMenuManager : public QObject, public Instance<ZMenuManager>
{
    Q_OBJECT
    friend class Instance<ZMenuManager>;

public:
    // The title-bar menu of the kind (0 file ... 9 help) with its declared entries; null for kind 1
    // and kinds outside 0-9. Kind 6, the time line, is a plain-action menu run with exec.
    ZDynamicMenu *createMenu(int kind);

    // A context menu of a panel's own rows (ZMenuEntry, menu field unused): each row with its
    // rules and its trigger, a row of the message kind sent on as message 1005.
    ZDynamicMenu *buildContextMenu(const QString &title, int rootId, const std::vector<ZMenuEntry> &rows);

    // Takes the time line's hooks over.
    static void installTimeLineMenuHooks(const ZTimeLineMenuHooks &hooks);

protected:
    // Message-engine events (type above 1000) are ignored and reported handled.
    bool event(QEvent *event) override;

private:
    ZMenuManager();
};
