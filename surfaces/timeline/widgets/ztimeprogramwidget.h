#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "base/core/zglobal.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/timeline/effects/ztimeline.h"

class QFrame;
class ZDataPack;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollBar;
class ZDragLine;
class ZMaskWidget;
class ZTimeCellItem;
class ZTimeLayerItem;
class ZTimeLine;
class ZTimeLineControl;
class ZTimeLineFile;
class ZTimeLineHeader;
class ZTimeLineLayer;
class ZTimeLineProgram;
class ZTimePointer;
namespace ZUILIB {
class ZToolButton;
}

// One program's panel of the time-line window: a title bar (name, play, stop, close, times,
// pop-out), the ruler, the layer rows (highest layer on top), the effect area and the scroll bar.
// It follows what its program mirror announces, makes the layer rows, keeps the selection of
// cells and turns clicks, drags and keys into requests of the mirror. Every part that follows
// the name column reads "TimeLineWidth". Main thread.
class ZV_EXPORT ZTimeProgramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimeProgramWidget(ZTimeLineProgram *program, QWidget *parent = nullptr);
    ~ZTimeProgramWidget() override;

    // The panel of the mirror; null before it has one.
    static ZTimeProgramWidget *of(const ZTimeLineProgram *program);
    ZTimeLineProgram *program() const { return m_program; }
    ZTimeLine *timeLine() const { return m_timeLine; }
    int duration() const;
    QListWidget *layerList() const { return m_layers; }
    QListWidgetItem *listItem() const { return m_listItem; }
    void setListItem(QListWidgetItem *item) { m_listItem = item; }
    ZTimePointer *pointer() const { return m_pointer; }
    ZMaskWidget *snapOverlay() const { return m_snapOverlay; }
    ZMaskWidget *selectionOverlay() const { return m_selectionOverlay; }
    ZMaskWidget *effectOverlay() const { return m_effectOverlay; }
    ZFreeLayoutItem *outWindow() const { return m_outWindow; }
    int expandedHeight() const { return m_expandedHeight; }
    double splitRatio() const { return m_splitRatio; }

    // Mirror feedback.
    void insertLayerRow(int layerIndex, ZTimeLayerItem *row, int height);
    void removeLayerRow(ZTimeLayerItem *row);
    void selectLayerRow(ZTimeLayerItem *row);
    void updateName();
    void setPlaying(bool playing);
    void setActive(bool active);
    void setCloseButtonVisible(bool visible);
    void setOutWindowVisible(bool visible);
    void updateRowState();
    void updateScrollRange();
    void updateTimeLabels();
    void repaintPointer();
    void layoutCenter();
    // A file's key-frame view joins or leaves the effect area (hidden until its cell is current).
    void addEffectView(QWidget *view);
    void removeEffectView(QWidget *view);
    // The file mirror's view of a file cell, null for any other cell.
    static class ZTimeEffectView *effectViewOf(ZTimeCellItem *cell);
    // The name column's width moved by delta, for every panel docked or popped out.
    void changeTimeLineWidth(int delta);
    static void applyTimeLineWidth(QWidget *widget);
    bool canResizeRow(int height, const QPoint &pos) const;

    // Selection, called by the rows.
    ZTimeCellItem *currentCell() const { return m_currentCell; }
    const QList<ZTimeCellItem *> &selection() const { return m_selection; }
    void setCurrentCell(ZTimeCellItem *cell);
    void selectCell(ZTimeCellItem *cell, bool toggle);
    void requestCurrentCell(ZTimeCellItem *cell);
    bool isSelected(ZTimeCellItem *cell) const;
    void clearSelection();
    void beginRubberBand(bool keep);
    void moveRubberBand(bool toggle);
    void endRubberBand();
    // True when the program's bounds held the selection back from the time asked for.
    bool moveSelectionTo(int time);
    void moveSelectionToRow(ZTimeLayerItem *row);
    // Snaps to the nearest key time within 5 px (selected cells only when asked); true when it did.
    bool snapTime(int &time, bool includeSelected);
    ZTimeLayerItem *layerRowAt(const QPoint &listPos) const;
    ZTimeLayerItem *rowOfListRow(int row) const;
    QList<ZTimeLayerItem *> rows() const;
    ZTimeCellItem *dropTargetCell() const { return m_dropTarget; }
    void setDropTargetCell(ZTimeCellItem *cell) { m_dropTarget = cell; }
    void duplicateSelection();
    void copySelection();
    void cutSelection();
    void deleteSelection();
    void paste(const QPoint &globalPos);
    // Drops every reference to a cell that is going away.
    void forgetCell(ZTimeCellItem *cell);

signals:
    void cellRegionChanged(ZTimeCellItem *cell);

public slots:
    void on_play_clicked();
    void on_play_toggled(bool checked);
    void on_stop_clicked();
    void on_close_clicked();
    void on_up_clicked();
    void on_down_clicked();
    void on_out_clicked();
    void on_setting_clicked();
    void on_extend_toggled(bool checked);
    void on_expand_clicked();
    void on_shrink_clicked();
    void on_large_clicked();
    void on_little_clicked();
    void on_addLayer_clicked();
    void on_insertLayer_clicked();
    void on_removeLayer_clicked();
    void on_addEffect_clicked();
    void changeLayer(QListWidgetItem *current, QListWidgetItem *previous);
    void onCellRegionRange(ZTimeCellItem *cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    // Follows the mirror's announcements.
    void connectMirror();
    void addLayerRow(ZTimeLineLayer *layer, int layerIndex, int height);
    void showCurrentItem(ZTimeLineFile *file, ZTimeLineControl *control);
    void requestThroughMirror(ZTimeCellItem *cell, int source);
    QList<ZTimeCellItem *> cellsOfRows(int from, int to, const QRect &band) const;
    ZDataPack selectionPack();

    ZTimeLineProgram *m_program;
    QPointer<ZTimeLine> m_timeLine;
    QListWidgetItem *m_listItem = nullptr;

    QWidget *m_header = nullptr;
    QFrame *m_title = nullptr;
    QFrame *m_body = nullptr;
    QWidget *m_center = nullptr;
    QWidget *m_splitter = nullptr;
    QWidget *m_effectArea = nullptr;
    QWidget *m_timeLeft = nullptr;
    QWidget *m_downLeft = nullptr;
    QLabel *m_chabo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_beginTime = nullptr;
    QLabel *m_endTime = nullptr;
    QLabel *m_offsetTime = nullptr;
    ZUILIB::ZToolButton *m_extend = nullptr;
    ZUILIB::ZToolButton *m_play = nullptr;
    ZUILIB::ZToolButton *m_stop = nullptr;
    ZUILIB::ZToolButton *m_close = nullptr;
    ZUILIB::ZToolButton *m_out = nullptr;
    ZUILIB::ZToolButton *m_addEffect = nullptr;
    ZTimeLineHeader *m_ruler = nullptr;
    QListWidget *m_layers = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    ZDragLine *m_bottomLine = nullptr;
    ZDragLine *m_columnLine = nullptr;

    ZTimePointer *m_pointer = nullptr;
    ZMaskWidget *m_snapOverlay = nullptr;
    ZMaskWidget *m_effectOverlay = nullptr;
    ZMaskWidget *m_selectionOverlay = nullptr;
    double m_splitRatio = 1.0;
    int m_expandedHeight = 0;
    QPointer<ZFreeLayoutItem> m_outWindow;
    bool m_layerChangeGuard = false;
    QObject *m_canvasListFilter = nullptr;

    ZTimeCellItem *m_currentCell = nullptr;
    ZTimeCellItem *m_dropTarget = nullptr;
    QList<ZTimeCellItem *> m_selection;
    QList<ZTimeCellItem *> m_bandCells;
    QRect m_band;
    int m_bandScroll = 0;
    int m_bandStartRow = -1;
    bool m_bandActive = false;
    int m_selectionSource = 0;
};
