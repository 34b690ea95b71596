#pragma once

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QUuid>
#include <QWidget>
#include <functional>

#include "engine/core/reelboxtypes.h"
#include "model/stage/irecteditview.h"
#include "surfaces/shell/widgets/zcursorclip.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrectcollisiondetector.h"
#include "model/media/zrenderrectowner.h"

class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QMenu;
class QScrollBar;
class QUndoStack;
class QVBoxLayout;
class ZCanvasItem;
class ZRenderRectBase;
class ZProgramFileItemBase;
class ZRenderWindow;
class ZShortCutHandler;
class ZStageItem;
struct st_RectChangeStru;

// Edit record of a rectangle shown in a canvas edit view.
struct RenderExtraInfo
{
    // Edit flag bits.
    enum { Selectable = 1, Resizable = 32, Rotatable = 64, Snaps = 256, All = 65535 };

    int category = 0;
    bool selected = false;
    bool renamable = true;
    int editFlags = All;
    bool locked = false;
};

// Alignment of the selection to its last selected rectangle (or to the screens under it).
enum RenderAlignMode {
    AlignLeft = 1,
    AlignRight = 2,
    AlignVCenter = 4,
    AlignTop = 8,
    AlignBottom = 16,
    AlignHCenter = 32,
    AlignScreenVCenter = 64,
    AlignScreenHCenter = 128
};

// The view in which the operator edits the render rectangles of a stage: the engine draws the
// canvases into a render window on the view; the view keeps an edit record per shown rectangle,
// the selection, the edit rectangle, snapping, zoom and scrolling, and turns mouse gestures into
// undo steps and, for program files, one placement command per gesture. Rectangles the view makes
// itself, and shown rectangles that had no owner, are owned by the view (ownedRects()). Main
// thread only.
class ZV_EXPORT ZRenderEditWidget : public QWidget, public ZPointRectMapper, public IRectEditView
{
    Q_OBJECT

public:
    using RectFilter = std::function<bool(ZRenderRectBase *)>;
    using MenuFactory = std::function<QMenu *()>;
    using DragEnterFilter = std::function<bool(ZRenderEditWidget *, QDragEnterEvent *)>;
    using DropHandler = std::function<bool(ZRenderEditWidget *, QDropEvent *)>;

    static constexpr int DefaultCanvasWidth = 49920;
    static constexpr int DefaultCanvasHeight = 27904;
    static constexpr int DragThreshold = 3;
    static constexpr int MinEditSize = 16;

    explicit ZRenderEditWidget(QWidget *parent = nullptr);
    ~ZRenderEditWidget() override;

    // Binds the view to a stage (its canvases drawn into the view's render window), or unbinds it
    // for null.
    void setEditObject(ZStageItem *stage);
    void detachEditObject() { setEditObject(nullptr); }
    ZStageItem *editObject() const { return m_stage; }
    ZRenderWindow *renderWindow() const { return m_window; }
    QFrame *renderArea() const { return m_renderArea; }
    ZRenderRectOwner *ownedRects() { return &m_ownedRects; }
    // Creates the render window now; nothing when one exists.
    void createRenderWindow(const QString &name);
    void setWindowBackColor(uint argb);
    void setWindowVisible(bool visible);
    void applyWindowFPS();
    // The stack that receives the edit steps (may be null); starts a new merge key.
    void setUndoStack(QUndoStack *stack);
    QUndoStack *undoStack() const { return m_undoStack; }
    QUuid mergeKey() const { return m_mergeKey; }

    // Shown rectangles. Both answer true, false only for a null rectangle.
    bool addRenderRect(ZRenderRectBase *rect, int category, int flags, bool bindToView = false, bool addFrame = false);
    bool insertRenderRect(ZRenderRectBase *rect, int category, int flags, int position);
    // False for null, else true.
    bool removeRenderRect(ZRenderRectBase *rect);
    void setRectFlags(ZRenderRectBase *rect, int flags);
    // 65535 without a record.
    int rectFlags(ZRenderRectBase *rect) const;
    bool testRectFlags(ZRenderRectBase *rect, int mask) const;
    // 0 without a record.
    int rectCategory(ZRenderRectBase *rect) const;
    void setRectVisible(ZRenderRectBase *rect, bool visible);
    void setRectLocked(ZRenderRectBase *rect, bool locked) override;
    void renameRect(ZRenderRectBase *rect, const QString &name);
    bool isRectShown(ZRenderRectBase *rect) const;
    bool isRectLocked(ZRenderRectBase *rect) const;
    bool isRectSelected(ZRenderRectBase *rect) const;
    void moveRectInOrder(ZRenderRectBase *rect, int position, int categoryMask);
    void moveRectToBottom(ZRenderRectBase *rect) { moveRectInOrder(rect, 0, 255); }
    void moveRectToTop(ZRenderRectBase *rect);
    // -1 when not shown.
    int indexOfRect(ZRenderRectBase *rect) const;

    // Selection and edit rectangle.
    void setRectSelected(ZRenderRectBase *rect, bool selected, bool force);
    void toggleRectSelected(ZRenderRectBase *rect);
    void keepSelected(const QList<ZRenderRectBase *> &keep);
    void clearSelection() override { keepSelected({}); }
    void setEditRect(ZRenderRectBase *rect) override;
    ZRenderRectBase *editRect() const { return m_editRect; }

    // Queries; an empty filter lets every rectangle pass.
    QList<ZRenderRectBase *> renderRects(const RectFilter &filter = RectFilter()) const;
    QList<ZRenderRectBase *> selectedRects(const RectFilter &filter = RectFilter()) const;
    int countRects(const RectFilter &filter = RectFilter()) const;
    ZRenderRectBase *firstRect(const RectFilter &filter = RectFilter()) const;
    // Topmost visible rectangle under a view point, window rectangles first; null for none.
    ZRenderRectBase *rectAt(const QPointF &viewPoint, const RectFilter &filter = RectFilter()) const;
    // Every rectangle under the point (visible or not), window rectangles first, topmost first.
    QList<ZRenderRectBase *> rectsAt(const QPointF &viewPoint, const RectFilter &filter = RectFilter()) const;
    ZRenderRectBase *rectUnderCursor(const RectFilter &filter = RectFilter()) const;
    bool isCursorOverRect(ZRenderRectBase *rect) const;
    bool isCursorOnCanvas() const;

    // Tools and host callbacks.
    void addToolButton(const QString &picture, const QString &toolTip, const std::function<void()> &callback);
    void addToolWidget(QWidget *widget);
    void setupCanvasTools();
    void setContextMenuFactory(const MenuFactory &factory) { m_menuFactory = factory; }
    DragEnterFilter dragEnterFilter;
    DropHandler dropHandler;

    // Coordinates: canvas units, view pixels (Qt logical) and window pixels (view x pixel ratio).
    PointRect mapToView(const PointRect &rect) const override;
    PointRect mapToCanvas(const PointRect &rect) const override;
    int toCanvasLength(int length) const override;
    QPointF mapWidgetToCanvas(const QPointF &viewPoint) const;
    PointRect mapCanvasToWidget(const PointRect &rect) const;
    PointRect canvasPointRect() const;
    QSize canvasSize() const { return QSize(m_canvasWidth, m_canvasHeight); }
    QRect viewport() const { return QRect(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight); }
    float pixelRatio() const { return m_pixelRatio; }

    // Zoom and scrolling.
    static QList<float> defaultZoomFactors();
    QList<float> zoomFactors() const { return m_zoomFactors; }
    int zoomIndex() const { return m_zoomIndex; }
    float zoom() const;
    void resetZoomFactors();
    void applyZoomIndex(int index);
    void setZoomFactor(float factor);
    void updateScrollRanges();
    void updateViewport();
    void setScrollValues(int x, int y);
    QScrollBar *horizontalBar() const { return m_xBar; }
    QScrollBar *verticalBar() const { return m_yBar; }
    void fitView();
    // Shrinks and moves the rectangle of a new media item into the viewport.
    void fitRectToView(PointRect &rect) const;

    // Editing.
    // The handle of the edit rectangle under a window point (0 none, 1 rotation, 2-9 corners and
    // edges); a found handle becomes the active one.
    int hitHandle(const QPointF &windowPoint);
    int activeHandle() const { return m_activeHandle; }
    void nudgeSelection(int dx, int dy);
    void setOutOfCanvasAllowed(bool allowed) { m_outOfCanvas = allowed; }
    bool isOutOfCanvasAllowed() const { return m_outOfCanvas; }
    void setDragCanvasMode(bool on);
    bool isDragCanvasMode() const { return m_dragCanvasMode; }
    // Executes one placement command for the changes; its result.
    static QVariant runChangeRenderRect(const QList<st_RectChangeStru> &changes);
    void moveEditRect(const QPoint &viewPos);
    void moveSelectedRects(const QPoint &viewPos);
    void resizeEditRect(ZRenderRectBase *rect, int handle, const QPoint &viewPos);
    void rotateEditRect(ZRenderRectBase *rect, const QPoint &viewPos);
    void updateCollisionIndicators();
    void clearFullSpanAxes(const PointRect &rect, float &dx, float &dy) const;
    // Angle in degrees, clockwise from straight up, of a vector in view pixels; [0, 360).
    static float angleOfVector(float vx, float vy);
    bool isSnapActive() const { return m_snapActive; }
    ZRectCollisionDetector *collisionDetector() const { return m_collision; }
    const ZCursorClip &cursorClip() const { return m_cursorClip; }
    ZRenderRectBase *indicator(int index) const { return index >= 0 && index < 4 ? m_indicators[index] : nullptr; }
    ZRenderRectBase *multiSelectFrame() const { return m_multiSelectFrame; }

signals:
    void currentRenderRectChanged(ZRenderRectBase *pCurRenderRect);
    void renderRectSelectStateChangedSignal(ZRenderRectBase *pRenderRect, bool bSelected);
    void renderRectPosChangedSignal(ZRenderRectBase *pRenderRect);
    void renderRectAngleChangedSignal(ZRenderRectBase *pRenderRect);
    void renderRectSizeChangedSignal(ZRenderRectBase *pRenderRect);
    void rectDoubleClicked(ZRenderRectBase *pRenderRect);

public slots:
    void onScrollPosChanged(int iPos);
    void onBtnBackToOrigin();
    void onBtnScaleAdd();
    void onBtnScaleSub();
    void onBtnAlign(RenderAlignMode align);

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    bool isRectShownInList(ZRenderRectBase *rect) const;
    // A rectangle without owner becomes the view's.
    void adoptUnowned(ZRenderRectBase *rect);
    void createIndicators();
    ZRenderRectBase *makeIndicatorFrame(const QString &frameName, quint32 colour, int state, int mode);
    void addCanvasRect(ZCanvasItem *canvas);
    void refreshRectSnapping(ZRenderRectBase *rect);
    QSharedPointer<RenderExtraInfo> record(ZRenderRectBase *rect) const;
    void subscribeRect(ZRenderRectBase *rect, bool allMessages);
    void unsubscribeRect(ZRenderRectBase *rect);
    int snapFlagsForAngle(ZRenderRectBase *rect) const;
    void registerShortcuts();
    void selectAll();
    // Applies a step through the undo stack, or runs it once without one.
    void applyStep(class QUndoCommand *step);
    void commitMoves();
    void confineCursor(bool on);
    QPoint windowPoint(const QPointF &viewPoint) const;
    // The program files of the selected rectangles, as the drag tells them to the remote
    QList<ZProgramFileItemBase *> movedFileItems() const;

    QGridLayout *m_grid = nullptr;
    QFrame *m_renderArea = nullptr;
    QFrame *m_toolFrame = nullptr;
    QVBoxLayout *m_toolLayout = nullptr;
    QScrollBar *m_xBar = nullptr;
    QScrollBar *m_yBar = nullptr;

    ZRenderRectOwner m_ownedRects;
    ZStageItem *m_stage = nullptr;
    ZRenderWindow *m_window = nullptr;

    int m_canvasWidth = DefaultCanvasWidth;
    int m_canvasHeight = DefaultCanvasHeight;
    int m_viewportX = 0;
    int m_viewportY = 0;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    float m_pixelRatio = 1.0f;
    QList<float> m_zoomFactors;
    int m_zoomIndex = 4;
    bool m_fitPending = true;

    QList<ZRenderRectBase *> m_shown;
    mutable QReadWriteLock m_shownLock{QReadWriteLock::Recursive};
    QMap<ZRenderRectBase *, QSharedPointer<RenderExtraInfo>> m_records;
    mutable QReadWriteLock m_recordsLock{QReadWriteLock::Recursive};
    QList<ZRenderRectBase *> m_selection;
    mutable QReadWriteLock m_selectionLock;
    ZRenderRectBase *m_editRect = nullptr;
    ZRenderRectBase *m_pressedRect = nullptr;
    ZRectCollisionDetector *m_collision = nullptr;
    ZRenderRectBase *m_indicators[4] = {nullptr, nullptr, nullptr, nullptr};
    ZRenderRectBase *m_multiSelectFrame = nullptr;

    QPoint m_pressPoint;
    int m_activeHandle = 0;
    bool m_dragArmed = false;
    bool m_moved = false;
    bool m_rubberBand = false;
    bool m_ctrlHeld = false;
    bool m_outOfCanvas = false;
    bool m_dragCanvasMode = false;
    ZCursorClip m_cursorClip;

    bool m_snapActive = false;
    PointRect m_savedRect{};
    QList<VertexSnap> m_vertexSnaps;
    QList<EdgeSnap> m_edgeSnaps;

    MenuFactory m_menuFactory;
    QUndoStack *m_undoStack = nullptr;
    QUuid m_mergeKey;
    ZShortCutHandler *m_shortcuts = nullptr;
};
