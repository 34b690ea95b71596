#pragma once

#include <memory>
#include <vector>

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "drivers/remote/iremotecanvasview.h"
#include "surfaces/shell/widgets/zobjectcounter.h"
#include "base/core/zmenucommands.h"
#include "base/core/zpointrect.h"
#include "model/media/zrenderrectowner.h"

class QAbstractButton;
class QAction;
class QMenu;
class ZMediaItemBase;
class ZMonitorItem;
class ZProgramEditBars;
class ZProgramEditDrops;
class ZProgramEditMenu;
class ZProgramEditMessages;
class ZProgramEditScreens;
class ZProgramFileItemBase;
class ZProgramItem;
class ZRenderEditWidget;
class ZRenderRectBase;
class ZStageItem;

// What the area's parts share and the area keeps: the views per fixed stage, the current stage and
// rectangle, the canvas lock and the updates that follow them. The area implements it privately
// and hands it to its parts; nothing else reaches it. Main thread only.
class ZProgramEditArea
{
public:
    // Every stage's view, in the order of the area's stage map.
    virtual QList<ZRenderEditWidget *> views() const = 0;
    virtual void insertView(ZStageItem *stage, ZRenderEditWidget *view) = 0;
    virtual void removeView(ZStageItem *stage) = 0;
    virtual void clearCurrentStage() = 0;
    virtual void clearCurrentRect() = 0;
    virtual void setCanvasLocked(bool locked) = 0;

    // The current view's output window shows while the area is visible, the stage is not locked
    // and no local output stands on top.
    virtual void updateRenderWindowEnabled() = 0;
    virtual void switchWorkMode(bool real) = 0;
    // The play buttons follow the current stage's play state.
    virtual void updatePlayCtrl() = 0;
    // The pre-edit button's marker follows what stands on the pre-edit stage.
    virtual void updateHasFileFlg(ZStageItem *stage) = 0;
    // The main-ZV keys show whether a pre-plan is bound to them.
    virtual void updateKVShortCutBtnStatus() = 0;

protected:
    ~ZProgramEditArea() = default;
};

// The program editing area of the main window: one canvas edit view per fixed stage in a stacked
// area, a head bar (screen editor, mode switch, main-ZV buttons, output and black-out) and a foot
// bar (stage play controls, volume, MTC display). It takes media dropped from the library, runs
// the canvas menu and shortcuts, follows the application's messages and keeps the screens' frames
// on every canvas. It only keeps view state: the show changes through commands. Main thread only.
// The work is done by the parts it owns (form, drops, menu, messages, screens); each keeps its own
// state, and what they share they ask of the area (ZProgramEditArea). The public members forward
// to them.
class ZV_EXPORT ZProgramEditWidget : public QWidget,
                                     public ZRenderRectOwner,
                                     public IRemoteCanvasView,
                                     public ZObjectCounter<ZProgramEditWidget>,
                                     private ZProgramEditArea
{
    Q_OBJECT

public:
    // Kind of the drop under way.
    enum DropKind { DropNone = 0, DropAdd = 1, DropScreen = 2, DropReplace = 3, DropEffect = 4 };
    // Result of a drop: handled or ignored, or refused on a locked canvas.
    enum E_DropRet { DropHandled = 0, DropLocked = 1 };

    explicit ZProgramEditWidget(QWidget *parent = nullptr);
    ~ZProgramEditWidget() override;

    // Stage play control by button id: 6 play, 7 pause, 8 stop, 13 loop, 14 black-out.
    void buttonClicked(int id);
    // Makes a stage with a view current; null, the current one and stages without a view are ignored.
    void changeStage(ZStageItem *stage);
    // The view of the current stage; null without one.
    ZRenderEditWidget *renderEditWidget() const;
    ZRenderEditWidget *viewOf(ZStageItem *stage) const { return m_views.value(stage); }
    ZStageItem *currentStage() const { return m_curStage; }
    ZRenderRectBase *currentRenderRect() const { return m_curRect; }
    int dropKind() const;
    // Kind of the remote drop that onDrogTest judged, kept apart from local drags.
    int remoteDropKind() const;
    bool isCanvasLocked() const { return m_canvasLocked; }
    QWidget *form() const;
    void setHeaderMode(bool on);
    bool headerMode() const { return m_headerMode; }
    void initTimeCode();

    // Canvas menu and shortcuts.
    void initShortcut();
    // The "StageEdit" menu; the caller owns it.
    QMenu *createEditMenu();
    // The short "StageEdit" menu of one file, of the same rows (nothing opens it yet); the caller
    // owns it.
    class ZDynamicMenu *createShortEditMenu();
    // The rows of the two menus: text, key, picture, rules and trigger of each entry.
    std::vector<ZMenuEntry> menuRows();
    std::vector<ZMenuEntry> shortMenuRows();
    // Executes a canvas command; always true.
    bool menuFunc(int id);
    bool menuEnabled(int id);
    bool menuVisibled(int id);
    bool menuChecked(int id);
    // Toggles a render-effect type on every file of the current program.
    void shortCutActOnFileEffect(int type);
    int kvSlot() const { return m_kvSlot; }
    void setKvSlot(int slot) { m_kvSlot = slot; }

    // Main-ZV keys. The pre-plans of the main-ZV group in library order.
    static QList<class ZPrePlanMediaItem *> mainZvPrePlans();
    // The "ZVPrePlanShortCutSet" menu (ZMenuId::KvPreplanMenu, item KvPreplanFirst + i per
    // main-ZV pre-plan); null when there is none. The caller owns it.
    class ZDynamicMenu *createKVMenu();
    // Runs the main-ZV menu of the current slot at the cursor; always true.
    bool ZVPrePlanShortChutSettingMenu();
    // Binds the item's pre-plan to the current slot, or unbinds it when it holds the slot already;
    // ids out of range do nothing. Always true.
    bool menuKVExec(int id);
    // Whether the item is the pre-plan bound to the current slot.
    bool menuKVChecked(int id);

    // Remote drops: onDrogTest answers 0 (nothing to do, or an effect added), 2 (refused: not a
    // replacement) or -1 (allowed); onDropFileToCanvars then performs it through commands.
    int onDrogTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint, bool onlyReplace);
    void onDropFileToCanvars(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint);
    // The remote control's view of the current stage's canvas (IRemoteCanvasView).
    bool hasCanvasView() const override { return renderEditWidget() != nullptr; }
    PointRect remoteCanvasRect() const override;
    void remoteScaleStep(int step) override;
    void remoteScrollTo(int x, int y) override;
    QSize remoteAreaSize() const override { return size(); }
    int remoteDropTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint,
                       bool onlyReplace) override
    {
        return onDrogTest(mediaId, viewPoint, canvasPoint, onlyReplace);
    }
    void remoteDrop(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint) override
    {
        onDropFileToCanvars(mediaId, viewPoint, canvasPoint);
    }
    // A drop of one item at a view point; DropLocked when the canvas refused it.
    E_DropRet dropMediaProcess(ZMediaItemBase *item, const QPointF &point, bool);
    // Both queue the new file and answer null (the file is made later).
    ZProgramFileItemBase *addMedia(ZMediaItemBase *item, const QPointF &canvasPoint);
    ZProgramFileItemBase *addMediaInRect(ZMediaItemBase *item, PointRect rect, float angle, bool keepRatio);
    // True once queued.
    bool replaceMedia(ZProgramFileItemBase *file, ZMediaItemBase *item, bool = false, bool = false, bool = false);
    bool replaceMedia(const QList<ZProgramFileItemBase *> &files, ZMediaItemBase *item, bool = false, bool = false,
                      bool = false);
    // "{nullptr_guid}" without a stage, else the id of the file or screen under the view point, or empty.
    QString getFileGuidOnPos(const QPointF &point) const;
    // Displayed size of an item as a new file gets it (audio 512 x 512, the display aspect kept).
    static QSize displaySizeOf(ZMediaItemBase *item);

    // Screens on the canvas.
    void addMonitorToCanvas(ZMonitorItem *monitor);

public slots:
    void onVolumeChanged(int value);
    void onDisableGlobalVoluneStateChanged(bool checked);
    void onEditMonitor();
    void onDisplayScreenList();
    void onSreenHighLight(QAction *action);
    void onCurRenderRectChanged(ZRenderRectBase *rect);
    void onRenderRectDoubleClicked(ZRenderRectBase *rect);
    void onBtnOutputClicked();
    void onProjectEditModeChanged(QAbstractButton *button, bool checked);
    void onBtnAutoFillScreen();
    void onDragMoveCanvas();
    void onPushButtunClicked();
    void onScreenLayerChanged();
    // 1206: the screen's frame moves to the index among the screen frames of every view.
    void onScreenOrderChanged(ZMonitorItem *screen, int index);
    void onMonitorPropertyChanged(ZMonitorItem *monitor);
    void onTimeCodeSendEnable(bool on);
    void onTimeCodeSendString(QString text);

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The parts' shared state (ZProgramEditArea).
    QList<ZRenderEditWidget *> views() const override { return m_views.values(); }
    void insertView(ZStageItem *stage, ZRenderEditWidget *view) override { m_views.insert(stage, view); }
    void removeView(ZStageItem *stage) override { m_views.remove(stage); }
    void clearCurrentStage() override { m_curStage = nullptr; }
    void clearCurrentRect() override { m_curRect = nullptr; }
    void setCanvasLocked(bool locked) override { m_canvasLocked = locked; }
    void updateRenderWindowEnabled() override;
    void switchWorkMode(bool real) override;
    void updatePlayCtrl() override;
    void updateHasFileFlg(ZStageItem *stage) override;
    void updateKVShortCutBtnStatus() override;

    void showStagePage(ZStageItem *stage);
    void kvButtonClicked(int slot);

    std::unique_ptr<ZProgramEditBars> m_bars;
    std::unique_ptr<ZProgramEditDrops> m_drops;
    std::unique_ptr<ZProgramEditMenu> m_menu;
    std::unique_ptr<ZProgramEditMessages> m_messages;
    std::unique_ptr<ZProgramEditScreens> m_screens;

    int m_kvSlot = 0;
    bool m_headerMode = true;
    QMap<ZStageItem *, ZRenderEditWidget *> m_views;
    QMap<ZStageItem *, ZRenderEditWidget *> m_secondMap;
    ZStageItem *m_curStage = nullptr;
    ZRenderRectBase *m_curRect = nullptr;
    bool m_canvasLocked = false;
};
