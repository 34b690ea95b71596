#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <tuple>

#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QFrame;
class QLabel;
class QScreen;

namespace ZUILIB {
class ZToolButton;
}

// Payload of message 1631: screen index, text, region text, caller integer, caller string,
// full-screen flag.
using ZSelectScreenRegionResult = std::tuple<int, QString, QString, int, QString, bool>;

// "%1,%2,%3,%4" of the four values in decimal.
ZV_EXPORT QString regionToString(int x, int y, int right, int bottom);

// A frameless window over one monitor showing a frozen picture of it, dimmed outside the region
// being picked. The operator moves the region or drags its edges and corners; double-click or the
// confirm button reports the region, cancel the region given to setRegion. The report is message
// 1631 (queued) with the tuple (screen index, text, region text, caller integer, caller string,
// full-screen flag); the picker then deletes itself. GUI thread only.
class ZV_EXPORT ZSelectScreenRegion : public QDialog, public StateMachine
{
    Q_OBJECT

public:
    enum Edge { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };

    ZSelectScreenRegion(int callerInt, const QString &callerString, QWidget *parent = nullptr);
    ~ZSelectScreenRegion() override;

    // Makes region the current and the starting region (window coordinates), shows and places
    // the tool bar and the info label.
    void setRegion(int screenIndex, const QString &text, const QRect &region, bool fullScreen);
    // Grabs the monitor, then covers it with the window and takes the focus.
    void showOnScreen(const QRect &geometry, QScreen *screen);

    QRect region() const { return currentRegion; }
    QRect startRegion() const { return startingRegion; }
    QPixmap screenshot() const { return screenPicture; }
    QLabel *infoLabel() const { return info; }
    QFrame *toolBar() const { return tools; }
    ZUILIB::ZToolButton *confirmButton() const { return confirm; }
    ZUILIB::ZToolButton *cancelButton() const { return cancel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initStateMachine();
    void classify(const QPoint &pos);
    void setEdgeCursor(int edges);
    void resizeTo(const QPoint &pos, int edges);
    void moveTo(const QPoint &pos, const QPoint &pressPos);
    void placeToolBar();
    void placeInfo();
    void compose();
    // The region normalised and kept on the window's monitor area.
    QRect reportable(const QRect &r) const;
    void report(const QRect &r);

    QPointer<QScreen> screen;
    QPixmap screenPicture;
    QPixmap backBuffer;
    bool capturePending = true;
    int callerInt = 0;
    QString callerString;
    ZUILIB::ZToolButton *confirm = nullptr;
    ZUILIB::ZToolButton *cancel = nullptr;
    QFrame *tools = nullptr;
    QLabel *info = nullptr;
    QPoint pressOrigin;
    QRect currentRegion;
    QRect monitorArea; // window coordinates, set by showOnScreen
    bool pressed = false;
    bool reported = false;
    StateFactory outerStateFactory;
    StateFactory idleStateFactory;
    StateFactory edgeStateFactory;
    StateFactory insideStateFactory;
    int screenIndex = 0;
    QString text;
    bool fullScreen = false;
    QRect startingRegion;
};
