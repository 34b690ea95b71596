#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "base/common/widgets/createinstance.h"
#include "base/core/zstatemachine.h"

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class ZMenu;
class ZVideoInfoDisplay;
namespace ZUILIB {
class ZToolButton;
}

// The Sidekick main window: the task list, its tool bar and the queue's start and stop.
class Sidekicker : public QWidget, public StateMachine, public CreateInstance<Sidekicker>
{
    Q_OBJECT

public:
    explicit Sidekicker(QWidget *parent = nullptr);
    ~Sidekicker() override;

    // Adds one row unless the path is listed already or is not a video file.
    void addVideoFile(const QString &path);
    // Rows in list (queue) order.
    QList<ZVideoInfoDisplay *> taskRows() const;
    ZVideoInfoDisplay *firstUnfinishedRow() const;
    ZVideoInfoDisplay *firstRowWithoutThumbnail() const;
    // Flips the queue between running and stopped, with the button's look.
    void toggleRunning();
    bool hasSourceFile(const QString &path) const;
    void updateSelectionButtons();
    bool isRunningLook() const { return m_running; }
    QList<ZVideoInfoDisplay *> selectedRows() const { return m_selected; }
    // Row selection as a press with the modifiers would make it.
    void pressRow(ZVideoInfoDisplay *row, Qt::KeyboardModifiers modifiers);

    // Commands of the tool bar and the menus.
    void onAddFiles();
    void onBatchSettings();
    void onDeleteSelected();
    void onMoveUpSelected();
    void onMoveDownSelected();
    void onStartClicked();
    void onDefaultSettings();
    void onCloseClicked();
    void onMenuClicked(const QString &text);

    // The video suffixes the list takes.
    static const QStringList &videoSuffixes();

    // The frame: where a point of the window lies and which edges it touches.
    enum class FrameSpot { Inner, Header, Border };
    // Edge flags: 1 left, 2 right, 4 top, 8 bottom (set only on the border).
    FrameSpot frameSpotAt(const QPoint &pos, int *edges) const;
    // The state the moving and resizing are in: 0 idle, 1 border, 2 header.
    int frameState() const { return int(m_frameState); }
    // The border state's edge flags; 0 in the other states.
    int frameEdges() const;
    // Cell 0-8 of the nine-cell background in a picture or widget of that size; empty otherwise.
    static QRect backgroundRect(int cell, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void clearSelection();
    void takeRow(ZVideoInfoDisplay *row);
    void putRow(ZVideoInfoDisplay *row, int index);
    int indexOf(ZVideoInfoDisplay *row) const;
    void onDeleteRow(ZVideoInfoDisplay *row);
    void onRowUp(ZVideoInfoDisplay *row);
    void onRowDown(ZVideoInfoDisplay *row);
    // Runs the parameter dialog over the defaults; the chosen parameters, null on Cancel.
    std::shared_ptr<struct TransSingle> runParamDialog(const QString &title);
    void initButtonPictures();
    void setBeginLook(bool running);
    // The frame's machine: the root (border test on each plain move, rebuilt when the pointer
    // leaves) over the idle, border and header states.
    void initStateMachine();
    // Posts the border test's result for a point: bound (with the edges), header or none.
    void borderTest(const QPoint &pos);
    // A leave of the tool bar or the page stack: the pointer is in the inner area.
    void frameInner();
    void resizeByEdges(int edges, const QPoint &globalPos);
    // Moves by the grab point (restoring a maximised window first); the grab point afterwards.
    QPoint moveByGrab(const QPoint &grab, const QPoint &globalPos);

    ZMenu *m_contextMenu = nullptr;
    QList<ZVideoInfoDisplay *> m_selected;
    QString m_lastDir;
    bool m_running = false;
    bool m_closeConfirmed = false;

    QWidget *m_central = nullptr;
    QFrame *m_head = nullptr;
    QFrame *m_control = nullptr;
    ZUILIB::ZToolButton *m_btnSetting = nullptr;
    ZUILIB::ZToolButton *m_btnMin = nullptr;
    ZUILIB::ZToolButton *m_btnMax = nullptr;
    ZUILIB::ZToolButton *m_btnClose = nullptr;
    ZUILIB::ZToolButton *m_btnAdd = nullptr;
    ZUILIB::ZToolButton *m_btnSet = nullptr;
    ZUILIB::ZToolButton *m_btnUp = nullptr;
    ZUILIB::ZToolButton *m_btnDown = nullptr;
    ZUILIB::ZToolButton *m_btnDelete = nullptr;
    ZUILIB::ZToolButton *m_btnBegin = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_pageLeft = nullptr;
    QWidget *m_pageRight = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_layoutView = nullptr;

    // Moving and resizing by the frame
    QImage m_background;
    QRect m_normalRect;
    bool m_pressed = false;
    enum class FrameState { Idle, Border, Header } m_frameState = FrameState::Idle;
    StateFactory m_rootFactory;
    StateFactory m_idleFactory;
    StateFactory m_borderFactory;
    StateFactory m_headerFactory;
};
