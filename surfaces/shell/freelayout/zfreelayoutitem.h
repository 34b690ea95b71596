#pragma once

#include <QRectF>
#include <QStringList>
#include <QWidget>

#include "surfaces/shell/widgets/zcursorclip.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QTabBar;
class QVBoxLayout;
class ZFreeLayoutWidget;
namespace ZUILIB {
class ZToolButton;
}

// One window of the free layout: a frame around a content widget with a 20-pixel header (title,
// pin, close). The header drags it, the 3-pixel border resizes it, both snapping against the other
// panels and the layout's edges. A managed panel belongs to the layout's placements; a free panel
// ("__freeAttribute") has neither pin nor close. GUI thread only.
class ZV_EXPORT ZFreeLayoutItem : public QWidget, public StateMachine
{
    Q_OBJECT

public:
    // Edge flags of a resize; 0 moves the whole panel.
    enum Edge { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };
    // Width of the border band and height of the header band.
    static constexpr int BorderWidth = 3;
    static constexpr int HeaderHeight = 20;
    // Snapping distance, and the overlap beyond which panels are left as they are.
    static constexpr int SnapDistance = 8;
    static constexpr int DeepOverlap = 16;

    struct Ui
    {
        QVBoxLayout *verticalLayout = nullptr;
        QWidget *header = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QLabel *label = nullptr;
        // The titles of the panels sharing this panel's rectangle; hidden while it has it alone.
        QTabBar *tabs = nullptr;
        ZUILIB::ZToolButton *pin = nullptr;
        ZUILIB::ZToolButton *close = nullptr;
        QFrame *frame = nullptr;
        QHBoxLayout *horizontalLayout_2 = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
    };

    // A managed panel around content.
    ZFreeLayoutItem(QWidget *content, QWidget *parent);
    // A free panel: titled, no pin and no close button.
    ZFreeLayoutItem(const QString &title, QWidget *content, QWidget *parent);
    ~ZFreeLayoutItem() override;

    const Ui &ui() const { return *m_ui; }
    QWidget *content() const { return m_content; }
    void setTitle(const QString &title);
    QString title() const;
    // Shows the titles of the panels that share this panel's rectangle as tabs in the header, this
    // panel's at current; fewer than two titles show the plain title again.
    void setSlotTitles(const QStringList &titles, int current);
    // Checks or unchecks the pin; a pinned panel is neither moved nor resized by the mouse.
    void setLock(bool lock);
    bool isLock() const;
    // The panel's own visible flag: shows or hides the widget and emits visibleChanged.
    void setVisible1(bool visible);
    // The visible flag, not the widget's visibility.
    bool isVisible() const { return m_visible; }
    // Fractions of the layout's size with relative relayout on, else the geometry in pixels.
    QRectF relativeGeomerty() const;
    void setRelativeGeomerty(const QRectF &rect);
    // Re-applies the relative rectangle (relative relayout only).
    void updateRelativeGeomerty();
    // Places the panel: clamping, snapping against visible panels and the layout's walls, minimum
    // size of the dragged top and left edges. Edge flags say which edges move; 0 moves the panel.
    void setRegion(const QRect &rect, int edges);
    // The parent as a free layout, or null.
    ZFreeLayoutWidget *freeLayoutWidget() const;
    void initStateMachine();
    // The confinement of the current press (X11 pointer barriers), for inspection.
    const ZCursorClip &cursorClip() const { return m_clip; }

signals:
    void visibleChanged(bool visible);

private slots:
    void on_close_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildForm();
    void classify(const QPoint &pos);
    void setEdgeCursor(int edges);
    void resizeTo(const QPoint &global, int edges);
    void moveTo(const QPoint &global, const QPoint &grab);
    // Confines the pointer to the layout's area in native pixels; nothing off X11.
    void confineCursor();
    bool limitsMouse() const;

    Ui *m_ui;
    QWidget *m_content = nullptr;
    bool m_pressed = false;
    QRectF m_relative;
    bool m_visible = true;
    StateFactory m_outerFactory;
    StateFactory m_noneFactory;
    StateFactory m_boundFactory;
    StateFactory m_headerFactory;
    ZCursorClip m_clip;
};
