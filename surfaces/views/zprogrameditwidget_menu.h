#pragma once

#include <QCoreApplication>
#include <QList>

#include "surfaces/views/zprogrameditwidget.h"

class ZDynamicMenu;
class ZPrePlanMediaItem;

// The canvas edit view's commands by menu id: the "StageEdit" context menu and its states, the
// keyboard shortcuts, the main-ZV key menu and saving the stage as a pre-plan.
class ZProgramEditMenu
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    explicit ZProgramEditMenu(ZProgramEditWidget *widget) : m_w(widget) {}

    QMenu *createEditMenu();
    bool menuFunc(int id);
    bool menuEnabled(int id);
    bool menuVisibled(int id);
    bool menuChecked(int id);
    void shortCutActOnFileEffect(int type);
    void initShortcut();

    static QList<ZPrePlanMediaItem *> mainZvPrePlans();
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
};
