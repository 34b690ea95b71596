#pragma once

#include <QMap>
#include <QMutex>
#include <QStringList>
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "base/core/zmenucommands.h"
#include "engine/core/reelboxtypes.h"
#include "model/stage/st_monitoredititem.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "surfaces/views/zmonitoreditform.h"
#include "model/media/zrenderrectowner.h"

class QMenu;
class QUndoStack;
class ZScreenItem;
class ZStageItem;
class QListWidget;
class ZRenderEditWidget;
struct st_ZetaMonitorInfoStru;

// Body of the "屏幕管理" dialog: the outputs and screens on two edit canvases (mapping on the left,
// layout on the right), edited as working copies and handed to the monitor manager as monitor
// commands on Apply or Ok. Its two edit stages live as long as the editor. GUI thread only.
class ZV_EXPORT ZMonitorEditWidget : public ZDialogContentBase, public ZRenderRectOwner
{
    Q_OBJECT

public:
    static constexpr const char *MapStageId = "{83CC08A9-509C-445C-930E-8DF667B1C625}";
    static constexpr const char *LayoutStageId = "{EC872149-A375-4D63-907D-D571BBEC742F}";
    static constexpr int MaxCanvasWidth = st_MonitorInfoStru::MaxWidth;
    static constexpr int MaxCanvasHeight = st_MonitorInfoStru::MaxHeight;
    // Rule of one split cell: (output destination, row, column, cell in and out).
    using CellRule = std::function<bool(const PointRect &, int, int, PointRect &)>;

    ZMonitorEditWidget();
    ~ZMonitorEditWidget() override;

    // Opens the editor the way the program editing view does: refreshes held, "屏幕管理" with Ok,
    // Cancel and Apply, Ok applied, refreshes resumed. The dialog's result button.
    static int runDialog(QWidget *parent);

    void getFixedSize(int &width, int &height) override;
    // Applies the edits as monitor commands; a null argument is Ok, any other Apply (Part of the
    // dialog's buttons). Main thread.
    void getParam(void *apply) override;
    void onApply() override;

    // The mapping canvas's context menu "MonitorEdit".
    QMenu *createContextMenu();
    // Fills the editor from the monitor manager; run by the first show.
    void loadItems();
    // Runs a context-menu command; true for every id.
    // The entries of the context menu: text, rule and what each runs; also what a menu id sent to
    // the editor runs.
    std::vector<ZMenuEntry> menuRows();
    // Runs the row of the id; false for an id the editor has no row of.
    bool execMenuCommand(int id);
    bool isMenuCommandEnabled(int id);
    void selectItemOfLabel(ZMonitorLabel *label);
    void setItemVisible(st_MonitorEditItem *item, bool visible);
    // Modify of a Zeta screen's record; the command's result.
    std::any applyZetaOutputRecord(const QString &guid, const st_ZetaMonitorInfoStru &record);

    // Items.
    void addMonitorItem(ZMonitorItem *output, int state);
    st_MonitorEditItem *addScreenItem(ZScreenItem *screen, int state);
    void removeMonitorItem(st_MonitorEditItem *item);
    void removeScreenItem(st_MonitorEditItem *item);
    void releaseItemRects(st_MonitorEditItem *item);
    st_MonitorEditItem *itemOfRect(ZRenderRectBase *rect) const;
    ZMonitorItem *copyItem(ZMonitorItem *object);
    void splitCurrentOutput(int rows, int columns, const CellRule &rule = CellRule());
    int itemCount(bool screens) const;
    QStringList itemNames(bool screens) const;
    QRectF defaultItemRect(bool screen) const;
    QList<std::shared_ptr<st_MonitorEditItem>> outputsInReadingOrder() const;
    QRectF newScreenRect() const;
    QString nextOutputName() const;
    QString nextScreenName() const;

    // Output binding panel.
    void showMapPanel(st_MonitorEditItem *item);
    void refreshOutputList();
    void updateOmniGrid(st_MonitorEditItem *item);
    void chooseDisplayHost();
    void onLocalToggled(bool checked);
    void onDisplayHostEdited();
    void onCorrectModeChanged(int index);

    // State, for the dialog's callers and tests.
    const QMap<int, std::shared_ptr<st_MonitorEditItem>> &items() const { return m_items; }
    st_MonitorEditItem *currentItem() const { return m_currentItem; }
    QUndoStack *undoStack() const { return m_undoStack; }
    int monitorCount() const { return m_monitorCount; }
    const Ui_ZMonitorEditWidget &form() const { return ui; }
    ZStageItem *mapStage() const { return m_mapStage; }
    ZStageItem *layoutStage() const { return m_layoutStage; }
    static bool screenLinkage() { return s_screenLinkage; }

public slots:
    void onAddScreenItem();
    void onAddMonitorItem();
    void onDeleteScreen();
    void onDeleteMonitor();
    void onItemEnabledChanged();
    void onUpdateDisplayOutputComboBox(int count);
    void onSplitterScreen1X1();
    void onSplitterScreen1X2();
    void onSplitterScreen1X3();
    void onNamedited();
    void onNameEditFinished();
    void onRestoreScreenSize();
    void onRestoreScreenAngle();
    void onCurrentOututChanged(int index);
    void onSplicingModeChanged(int index);
    void onScrrenCorrect();
    void onResoreSpecialEdit();
    void onCurrentRectChanged(ZRenderRectBase *rect);
    void onRenderRectSelectedChanged(ZRenderRectBase *rect, bool selected);
    void onScreenLayerChanged(int from, int to);
    void onStepMoveScreenLayer(int step);
    void onScreenLinkageToggled(bool checked);
    void onRestoreFromLeft();
    void onOmniSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initLists();
    void initMapPanel();
    void initLayoutPanel();
    void connectMapCanvas(bool on) { connectCanvas(ui.renderWidget_msMapEdit, on); }
    void connectLayoutCanvas(bool on) { connectCanvas(ui.renderWidget_ScreenEffectEdit, on); }
    void connectCanvas(ZRenderEditWidget *canvas, bool on);
    // True for a current output; otherwise tells the operator to choose one.
    bool requireCurrentOutput();
    ZStageItem *createEditStage(const QString &id, const QString &name);
    // A rect of the item on an edit canvas's stage: output rect (layout false) or screen rect.
    ZRenderRectBase *makeItemRect(const st_MonitorInfoStru &info, bool screen, bool layout);
    ZMonitorLabel *makeLabel(ZMonitorItem *object, bool screen);
    // The left panel's position and size boxes follow the rect.
    void bindMapPanel(ZRenderRectBase *rect);
    // A new edit item of the object with a copy of its record, stored under the next id.
    st_MonitorEditItem *storeItem(ZMonitorItem *object, ZMonitorLabel *label, ZRenderRectBase *mapRect,
                                  ZRenderRectBase *layoutRect, int state);
    void setLabelName(ZMonitorLabel *label, const QString &name);
    void renameItemRects(st_MonitorEditItem *item, const QString &name);
    void restoreName(st_MonitorEditItem *item);
    void splitWithMenu(int rows, int columns);
    void customSplit();
    void copySelected();
    void deleteSelected();
    void openBlendPage();
    void registerDisplayHosts();
    void moveScreenRects(st_MonitorEditItem *item, int position);
    // Takes the item's row out of the list and lets its label go.
    void dropLabel(st_MonitorEditItem *item, QListWidget *list);
    st_MonitorEditItem *itemOfId(int id) const;
    void deleteScreenOfLabel();
    // Names of the items not removed, outputs and screens alike.
    QStringList takenNames() const;

    Ui_ZMonitorEditWidget ui;
    int m_nextItemId = 0;
    QMap<int, std::shared_ptr<st_MonitorEditItem>> m_items;
    st_MonitorEditItem *m_currentItem = nullptr;
    QMutex m_mutex;
    QList<ZMonitorLabel *> m_labels;
    int m_monitorCount = 0;
    QString m_nameBeforeEdit;
    bool m_nameEditStart = true;
    bool m_shown = false;
    bool m_constructed = false;
    QUndoStack *m_undoStack = nullptr;
    ZStageItem *m_mapStage = nullptr;
    ZStageItem *m_layoutStage = nullptr;

    static bool s_screenLinkage;
};
