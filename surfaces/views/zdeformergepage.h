#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <memory>

#include "engine/core/memoryimageinfo.h"
#include "engine/core/reelboxtypes.h"
#include "model/media/zrenderrectowner.h"
#include "model/stage/iwarppage.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zstatemachine.h"

class CColorAdjust;
class CImageWarp;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QAbstractButton;
class ZDeforGridOutputRender;
class ZDeforGridWinRender;
class ZMergeAdjustOutputRender;
class ZMergeAdjustWinRender;
class IZorvaneFile;
class ZRenderImageMaker;
class ZRenderRectBase;
class ZRenderWindow;
class ZStageItem;
struct st_MonitorEditItem;

// The warp and blend editor of one output or screen ("投影融合"): a frameless dialog with a warp
// window ("几何变形") and a blend window ("融合带") in which the engine shows the stage's canvases
// warped or blended, with the grid or the blend outlines over them. Every edit goes straight to
// the monitor's warp and blend objects and to its output rects; the objects reach the manager and
// the monitor record when the page goes or a warp is exported; the manager reaches it as an
// IWarpPage. Main thread only.
class ZV_EXPORT ZDeforMergePage : public QDialog, public ZRenderRectOwner, public StateMachine, public IWarpPage
{
    Q_OBJECT
    Q_INTERFACES(IWarpPage)

public:
    explicit ZDeforMergePage(QWidget *parent = nullptr);
    ~ZDeforMergePage() override;

    // Binds the page to a monitor: title "投影融合-" and its name, the dark compensation box.
    void setMonitor(ZMonitorItem *monitor);
    // Binds the page to the screen editor's entry of a screen (its record copy and layout rect).
    void setScreenItem(const std::weak_ptr<st_MonitorEditItem> &item);
    ZMonitorItem *monitor() const { return m_monitor.data(); }
    // Stays on top at the position (size kept), activated and shown.
    static void showAt(ZDeforMergePage *page, const QPoint &position);
    // Hands the objects to the manager, which writes both streams into the monitor record.
    void commitToManager() override;

    std::shared_ptr<CImageWarp> warp() const { return m_warp; }
    std::shared_ptr<CColorAdjust> blend() const { return m_blend; }
    QWidget *warpView() const { return m_warpView; }
    QWidget *blendView() const { return m_blendView; }
    QList<ZRenderRectBase *> warpEditorRects() const;
    QList<ZRenderRectBase *> blendEditorRects() const;
    int step() const { return m_step; }
    // The grid colour table's index of a colour, -1 when it is not there.
    static int findGridColorIndex(int red, int green, int blue);
    // The grey of a dark compensation level (0 to 100) as ARGB.
    static quint32 darkCompensationColour(int level);

    // Editing operations (also reached from the controls).
    void undo();
    void redo();
    void changeWarpKind(int index);
    // Reads a ".map" file; false when it gave no warp.
    bool importWarpFile(const QString &path);
    // Writes the warp to a ".map" file (".map" added when missing); false when it could not.
    bool exportWarpFile(const QString &path);
    void openCurveDialog();
    // Project closing: a running curve dialog is closed and the page goes once it has returned;
    // otherwise at once. Everything on the engine goes now either way.
    void closeForProject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void wireForm();
    // Rects and refresh
    void loadEditObjects();
    // One rect per canvas of the real stage into the window, owned by the monitor.
    QList<ZRenderRectBase *> addCanvasRects(ZRenderWindow *window, const PointRect &destination, int mode);
    void buildWarpCanvasRects();
    void buildBlendCanvasRects();
    ZRenderRectBase *addEditorImageRect(IZorvaneFile *file, bool warpWindow);
    ZRenderRectBase *addOutputImageRect(IZorvaneFile *file);
    // The warp map, descriptor refreshed, on the rects with warp and blend on.
    void applyWarpMapTo(const QList<ZRenderRectBase *> &rects);
    void applyWarpMapToEditor();
    void applyWarpMapToOutput();
    void applyBlendMap();
    void refreshWarpView();
    void fitToWarpView(ZRenderRectBase *rect);
    void updateEditorWarpDstRects();
    void updateOutputWarpDstRects();
    void updateRangeFrame();
    void resizeWarpGridImage();
    void onWarpViewResized();
    void onBlendViewResized();
    void rebindWarp();
    void applyViewColourToEditor();
    void applyViewColourToOutput(bool clear);
    void applyDarkCompensation(int level);
    void updateOutputPictures();
    void createRangeFrame();
    void removeAllRects();
    void releaseMakers();
    PointRect screenRectOnCanvas() const;
    PointRect screenRectInOutput() const;
    QSize warpViewSize() const;
    QList<ZRenderRectBase *> outputRects() const;
    void setAdjustModeFromWarp();
    // Editing
    bool warpViewEvent(QEvent *event);
    bool blendViewEvent(QEvent *event);
    void updatePointEdits();
    void refreshAfterPointMove();
    void editPointPosition();
    void resetWarp();
    void resetBlend();
    void importWarp();
    void exportWarp();
    void addBlendRegion(int index);
    // Window frame
    void initFrameMachine();
    void hitTest(const QPoint &position);
    void resizeByDrag(const QPoint &global, int edges);
    void moveByDrag(QSharedPointer<State> from, const QPoint &global);
    // The pointer entered the body or a row of controls.
    void enterFrameContent();
    void removeFromPageMap();

    ZStageItem *m_stage = nullptr;
    QPointer<ZMonitorItem> m_monitor;
    std::weak_ptr<st_MonitorEditItem> m_screenItem;
    ZRenderWindow *m_warpWindow = nullptr;
    QList<QPointer<ZRenderRectBase>> m_warpRects;
    QPointer<ZRenderRectBase> m_warpGridRect;
    MEMORY_IMAGE_INFO m_warpMap{};
    QPointer<ZRenderRectBase> m_outputGridRect;
    QPointer<ZRenderRectBase> m_outputBlendRect;
    QSharedPointer<ZDeforGridOutputRender> m_outputGridMaker;
    QSharedPointer<ZMergeAdjustOutputRender> m_outputAdjustMaker;
    QPointer<ZRenderRectBase> m_rangeFrameRect;
    ZRenderWindow *m_blendWindow = nullptr;
    QList<QPointer<ZRenderRectBase>> m_blendRects;
    MEMORY_IMAGE_INFO m_alphaMap{};
    QPointer<ZRenderRectBase> m_adjustRect;
    PointRect m_adjustArea{};
    PointRect m_pictureArea{};
    std::shared_ptr<CImageWarp> m_warp;
    QSharedPointer<ZDeforGridWinRender> m_warpWinMaker;
    bool m_ctrlHeld = false;
    std::shared_ptr<CColorAdjust> m_blend;
    QSharedPointer<ZMergeAdjustWinRender> m_blendWinMaker;
    QRect m_normalGeometry;
    bool m_pressed = false;
    int m_step = 1;
    bool m_built = false;
    QPointer<QWidget> m_nestedDialog;
    bool m_closing = false;
    StateFactory m_idleState;
    StateFactory m_borderState;
    StateFactory m_headerState;
    StateFactory m_trackingState;

    // Form
    QFrame *m_title = nullptr;
    QLabel *m_titleLabel = nullptr;
    QAbstractButton *m_btnMax = nullptr;
    QAbstractButton *m_btnClose = nullptr;
    QFrame *m_body = nullptr;
    QPushButton *m_btnDefor = nullptr;
    QPushButton *m_btnMerge = nullptr;
    QAbstractButton *m_btnGridlineOut = nullptr;
    QStackedWidget *m_stack = nullptr;
    QComboBox *m_adjustMode = nullptr;
    QAbstractButton *m_btnAdjustReset = nullptr;
    QAbstractButton *m_btnInput = nullptr;
    QAbstractButton *m_btnOutput = nullptr;
    QComboBox *m_gridColor = nullptr;
    QAbstractButton *m_btnViewImage = nullptr;
    QWidget *m_warpView = nullptr;
    QFrame *m_pointsRow = nullptr;
    QLineEdit *m_editX = nullptr;
    QLineEdit *m_editY = nullptr;
    QComboBox *m_speed = nullptr;
    QComboBox *m_mergeMode = nullptr;
    QAbstractButton *m_btnMergeReset = nullptr;
    QAbstractButton *m_btnUseMerge = nullptr;
    QAbstractButton *m_btnCurve = nullptr;
    QSpinBox *m_dark = nullptr;
    QButtonGroup *m_mergeModes = nullptr;
    QWidget *m_blendView = nullptr;
    QFrame *m_bottomRow = nullptr;
    QComboBox *m_mergeView = nullptr;
};
