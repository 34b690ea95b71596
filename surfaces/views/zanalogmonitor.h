#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include "engine/core/reelboxtypes.h"
#include "model/media/zrenderrectowner.h"
#include "model/stage/ioutputwindow.h"

class QFrame;
class QMenu;
class QScreen;
class QVBoxLayout;
class ZCanvasItem;
class ZMonitorItem;
class ZRenderRectBase;
class ZRenderWindow;

// The output window of one monitor: a frameless tool window over the monitor's display output
// whose play area carries the engine window the real stage's canvases are drawn into, one rect
// per screen and canvas; the stage reaches it as an IOutputWindow. Main thread.
class ZV_EXPORT ZAnalogMonitor : public QDialog, public ZRenderRectOwner, public IOutputWindow
{
    Q_OBJECT
    Q_INTERFACES(IOutputWindow)

public:
    explicit ZAnalogMonitor(QWidget *parent = nullptr);
    // Removes the rects the window owns, then the engine window.
    ~ZAnalogMonitor() override;

    // Binds the window to the monitor (placed on its display output, its rects rebuilt by the
    // monitor manager) or, with null, frees and hides it.
    void bindMonitor(ZMonitorItem *monitor) override;
    // The stay-on-top hint from "OutputTop", the geometry, then applyStayOnTop.
    virtual void setOutputGeometry(const QRect &rect);

    // The window behind a window the stage hands out; null for null.
    static ZAnalogMonitor *of(IOutputWindow *window);
    QObject *windowObject() override { return this; }
    void hideWindow() override { hide(); }
    ZMonitorItem *monitor() const override { return m_monitor; }
    // The engine window on the play area, made (named "输出窗口") on first request.
    ZRenderWindow *renderWindow() override;
    // The engine window if it was made; never makes one.
    ZRenderWindow *existingRenderWindow() const override { return m_renderWindow; }
    // Sizes the engine window to the monitor and shows it unless the monitor is closed.
    void refreshRenderWindow();
    // Nothing without monitor or for a remote one; otherwise "OutputTop" decides the hint.
    void applyStayOnTop();
    // Flag 4: "DrawLine" as test output; flag 2: "enableZAR" as crash prevention.
    void applyOutputOptions(int flags) override;
    // A blank cursor while "MouseHiddenOnOutScreen" is on.
    void applyCursor();
    // Creates or updates the rect drawing the screen's region of the canvas into this window;
    // the rect, or null without engine objects.
    ZRenderRectBase *addScreenCanvas(ZCanvasItem *canvas, ZMonitorItem *screen) override;
    // The screen's corners in the monitor's own frame (distances from its left and top edges).
    static PointRect monitorFrameRect(const PointRect &monitor, const PointRect &screen);
    // The slogan's text box height: its lines (split at "\r\n", empty ones counted) × line height.
    // The window's picture: the background (black without one, or once more than one project
    // document was made since the program started) with the slogan drawn on it.
    static QPixmap composeBackground(const QPixmap &background, const QString &slogan, int documentsSinceStart);
    static int sloganBoxHeight(const QString &slogan, int lineHeight);

    // Output windows can be dragged only while unlocked; shared by all windows, starts locked.
    // Fills the context menu: the lock item ("解锁窗口" or "锁定窗口"), then "还原".
    void fillContextMenu(QMenu *menu);
    static bool outputsLocked();
    static void setOutputsLocked(bool locked);
    QFrame *playArea() const { return m_playArea; }
    QString slogan() const { return m_slogan; }

public slots:
    void onMenuToggled(bool checked = false);
    void updatePlayErea(bool force);
    void updatePlayErea() { updatePlayErea(false); }

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    void showPlayArea();
    // Shows or hides the engine window; the play area goes with it. The engine stops drawing into
    // a hidden window, whose native window would keep its last picture: without the play area the
    // window's background shows instead.
    void setRenderWindowShown(bool shown);
    void dropWindowRects();
    void makePlayArea();
    // The window onto that Qt screen (an X screen of its own or a part of one).
    void moveToScreen(QScreen *screen);
    void openWarpPages(const QPoint &windowPoint, const QPoint &globalPoint);
    void orderScreenRects();

    QVBoxLayout *m_layout = nullptr;
    QFrame *m_playArea = nullptr;
    ZRenderWindow *m_renderWindow = nullptr;
    ZMonitorItem *m_monitor = nullptr;
    bool m_dragging = false;
    QPoint m_pressPosition;
    // The play area is wanted (files on the program manager, or forced); it shows while the
    // engine window does
    bool m_playAreaWanted = false;
    QPixmap m_background;
    QString m_slogan;
    int m_lastPort = -1;
    QPointer<QScreen> m_lastScreen;
};
