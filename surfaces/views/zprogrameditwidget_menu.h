#pragma once

#include <QCoreApplication>
#include <QList>
#include <vector>

#include "base/core/zmenucommands.h"

#include "surfaces/views/zprogrameditwidget.h"

class ZDynamicMenu;
class ZPrePlanMediaItem;
class ZShortCutHandler;

// The canvas edit view's commands by menu id: the "StageEdit" context menu and its states, the
// keyboard shortcuts, the main-ZV key menu and saving the stage as a pre-plan. It owns the
// area's shortcut handler.
class ZProgramEditMenu
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    ZProgramEditMenu(ZProgramEditWidget *widget, ZProgramEditArea &area, ZProgramEditBars &bars)
        : m_w(widget), m_area(area), m_bars(bars)
    {
    }

    // The "StageEdit" menu's rows: text, key, picture, the rules over what the menu judges and
    // the trigger of each entry.
    std::vector<ZMenuEntry> editMenuRows();
    // The menu's rows and those of the ids the area runs by id only (zoom, work mode, preview
    // modes, the other saves).
    std::vector<ZMenuEntry> commandRows();
    QMenu *createEditMenu();
    // The short "StageEdit" menu of one file, made of the same rows (nothing opens it yet).
    std::vector<ZMenuEntry> shortMenuRows();
    ZDynamicMenu *createShortEditMenu();
    // The row of the id runs; always true.
    bool menuFunc(int id);
    // The rules of the id's row.
    bool menuEnabled(int id);
    bool menuVisibled(int id);
    bool menuChecked(int id);
    void shortCutActOnFileEffect(int type);
    void initShortcut();

    static QList<ZPrePlanMediaItem *> mainZvPrePlans();
    // The pre-plan bound to the main-ZV key of the slot; null when none is.
    static ZPrePlanMediaItem *prePlanOfSlot(int slot);
    // One row per main-ZV pre-plan (KvPreplanFirst + i), binding it to the current slot's key.
    std::vector<ZMenuEntry> kvMenuRows();
    ZDynamicMenu *createKVMenu();
    bool ZVPrePlanShortChutSettingMenu();
    bool menuKVExec(int id);
    bool menuKVChecked(int id);

private:
    struct Judged;
    Judged judge() const;
    // Whether an entry of the gates stays while the canvas is locked or the cursor is on an empty place.
    static bool passes(const Judged &judged, int gates);
    // The file of the current rectangle, which the commands act on.
    ZProgramFileItemBase *currentFile() const;
    ZRenderRectBase *menuTarget(bool &cursorInside) const;
    void backToOrigin();
    void resetRotation();
    void moveToTop();
    void deleteRects(int id);
    void resetFileSize(ZProgramFileItemBase *file);
    void setRenderLevel(ZProgramFileItemBase *file, int level);
    // Saves what the current stage shows as a pre-plan of the library's current group, through the
    // save dialog unless "NoSavePrePlanConfirmationTip" is on. Null when nothing was saved.
    ZPrePlanMediaItem *addPrePlanMedia(ZMediaItemBase *item);
    // Writes the current stage back into the pre-plan its main program came from.
    void updateStagePrePlan();

    ZProgramEditWidget *m_w;
    ZProgramEditArea &m_area;
    ZProgramEditBars &m_bars;
    ZShortCutHandler *m_shortcuts = nullptr;
};
