#pragma once

#include <QCoreApplication>
#include <QList>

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

    QMenu *createEditMenu();
    bool menuFunc(int id);
    bool menuEnabled(int id);
    bool menuVisibled(int id);
    bool menuChecked(int id);
    void shortCutActOnFileEffect(int type);
    void initShortcut();

    static QList<ZPrePlanMediaItem *> mainZvPrePlans();
    // The pre-plan bound to the main-ZV key of the slot; null when none is.
    static ZPrePlanMediaItem *prePlanOfSlot(int slot);
    ZDynamicMenu *createKVMenu();
    bool ZVPrePlanShortChutSettingMenu();
    bool menuKVExec(int id);
    bool menuKVChecked(int id);

private:
    ZRenderRectBase *menuTarget(bool &cursorInside) const;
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
