#pragma once

#include <memory>

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "drivers/remote/iremotecanvasview.h"
#include "surfaces/shell/widgets/zobjectcounter.h"
#include "base/core/zpointrect.h"
#include "model/media/zrenderrectowner.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class ZPushButton;
class QSlider;
class QStackedWidget;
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
class ZShortCutHandler;
class ZStageItem;

// The program editing area of the main window: one canvas edit view per fixed stage in a stacked
// area, a head bar (screen editor, mode switch, main-ZV buttons, output and black-out) and a foot
// bar (stage play controls, volume, MTC display). It takes media dropped from the library, runs
// the canvas menu and shortcuts, follows the application's messages and keeps the screens' frames
// on every canvas. It only keeps view state: the show changes through commands. Main thread only.
// The work is done by the parts it owns (form, drops, menu, messages, screens), which share its
// state; the public members forward to them.
class ZV_EXPORT ZProgramEditWidget : public QWidget,
                                     public ZRenderRectOwner,
                                     public IRemoteCanvasView,
                                     public ZObjectCounter<ZProgramEditWidget>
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
    int dropKind() const { return m_dropKind; }
    // Kind of the remote drop that onDrogTest judged, kept apart from local drags.
    int remoteDropKind() const { return m_remoteDropKind; }
    bool isCanvasLocked() const { return m_canvasLocked; }
    QWidget *form() const { return m_form; }
    void setHeaderMode(bool on);
    bool headerMode() const { return m_headerMode; }
    void initTimeCode();

    // Canvas menu and shortcuts.
    void initShortcut();
    // The "StageEdit" menu; the caller owns it.
    QMenu *createEditMenu();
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
    friend class ZProgramEditBars;
    friend class ZProgramEditDrops;
    friend class ZProgramEditMenu;
    friend class ZProgramEditMessages;
    friend class ZProgramEditScreens;

    void switchWorkMode(bool real);
    void updateHasFileFlg(ZStageItem *stage);
    void updateKVShortCutBtnStatus();
    void updatePlayCtrl();
    void updateRenderWindowEnabled();
    void showStagePage(ZStageItem *stage);
    bool isBlackShown() const;
    void kvButtonClicked(int slot);
    static class ZPrePlanMediaItem *prePlanOfSlot(int slot);
    void preeditOutput();

    std::unique_ptr<ZProgramEditBars> m_bars;
    std::unique_ptr<ZProgramEditDrops> m_drops;
    std::unique_ptr<ZProgramEditMenu> m_menu;
    std::unique_ptr<ZProgramEditMessages> m_messages;
    std::unique_ptr<ZProgramEditScreens> m_screens;

    int m_kvSlot = 0;
    QWidget *m_form = nullptr;
    bool m_headerMode = true;
    QMap<ZStageItem *, ZRenderEditWidget *> m_views;
    QMap<ZStageItem *, ZRenderEditWidget *> m_secondMap;
    ZStageItem *m_curStage = nullptr;
    ZRenderRectBase *m_curRect = nullptr;
    int m_dropKind = DropNone;
    int m_remoteDropKind = DropNone;
    bool m_canvasLocked = false;
    ZShortCutHandler *m_shortcuts = nullptr;

    // Form parts the area drives.
    QFrame *m_head = nullptr;
    QFrame *m_foot = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_blackPage = nullptr;
    QPushButton *m_btnMonitorEdit = nullptr;
    QPushButton *m_btnLyra = nullptr;
    QPushButton *m_btnZeta = nullptr;
    QButtonGroup *m_lyraZetaGroup = nullptr;
    QPushButton *m_realMode = nullptr;
    QPushButton *m_preMode = nullptr;
    // The pre-edit button's marker (something stands on the pre-edit stage).
    QLabel *m_preEditMarker = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QPushButton *m_kv[3] = {nullptr, nullptr, nullptr};
    QPushButton *m_btnKeepProgress = nullptr;
    QPushButton *m_btnBlack = nullptr;
    QPushButton *m_btnMonitorList = nullptr;
    ZPushButton *m_btnProgListVisible = nullptr;
    QLabel *m_lblProgName = nullptr;
    QPushButton *m_btnPause = nullptr;
    QPushButton *m_btnPlay = nullptr;
    QPushButton *m_btnStop = nullptr;
    QButtonGroup *m_playGroup = nullptr;
    QPushButton *m_btnVolume = nullptr;
    QSlider *m_volume = nullptr;
    QPushButton *m_btnUpload = nullptr;
    QPushButton *m_btnPushStream = nullptr;
    QPushButton *m_btnPreplanMode = nullptr;
    QLabel *m_tcHead = nullptr;
    QLabel *m_tcString = nullptr;
};

