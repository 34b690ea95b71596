#pragma once

#include <functional>

#include <QList>
#include <QListWidget>
#include <QMap>
#include <QPointer>

#include "surfaces/timeline/effects/zeffectline.h"
#include "base/core/zglobal.h"

class ZEffectPane;
class ZMaskWidget;
class ZTimeLine;
class ZTimeLineFile;

// The key-frame view of one file on a program panel: one row per time effect with a single line
// (an effect pane), or a header row (the effect array pane) and one row per line. It owns what
// spans rows: which panes hold selected key frames, the rubber band, snapping with its orange line,
// moving, copying ("timeline_points"), cutting, pasting and deleting key frames, and switching an
// effect off (Shift+Delete). Rows follow the file's time effects as they switch. Main thread.
class ZV_EXPORT ZTimeEffectView : public QListWidget
{
    Q_OBJECT

public:
    static constexpr const char *ClipFormat = "timeline_points";

    // What the view asks of the program panel that holds it: the panel's time scale (null while it
    // has none) and the opening of the panel's rows when an effect switches on.
    struct PanelHooks {
        std::function<ZTimeLine *()> timeLine;
        std::function<void()> expand;
    };

    ZTimeEffectView(const PanelHooks &panel, ZTimeLineFile *file, QWidget *parent = nullptr);
    ~ZTimeEffectView() override;

    ZTimeLineFile *file() const { return m_file; }
    ZTimeLine *timeLine() const;
    // The rows of an effect id in order (the single pane or the header row first).
    QList<QListWidgetItem *> rowsOf(int id) const { return m_rows.value(id); }
    // The pane or header row of a row item.
    static QWidget *rowWidget(QListWidgetItem *item);
    const QList<ZEffectPane *> &selection() const { return m_selection; }
    ZMaskWidget *snapOverlay() const { return m_snapOverlay; }
    ZMaskWidget *bandOverlay() const { return m_bandOverlay; }
    int snapLineTime() const { return m_snapTime; }

    // The nearest unselected key frame, file start or file end within 4 px of the time (the snap
    // line shows it), else the time itself (the line hidden).
    int snapTime(int time);
    // -100000 hides the line.
    void setSnapLine(int time);
    void beginRubberBand(const QPoint &viewPos);
    void moveRubberBand(const QPoint &viewPos);
    void endRubberBand();
    void clearSelection();
    void addToSelection(ZEffectPane *pane);
    int selectionCount() const { return m_selection.size(); }
    // The line rows of the id take the per-line key frames as their selection.
    void selectGroupPoints(int id, const QList<std::vector<ZEffectLine::Pos>> &points);
    // The time shifts every selected key frame allows.
    QPair<int, int> selectionShiftRange() const;
    void moveSelectionInTime(int dt);
    void moveSelection(int dt, double dv);
    void deleteSelection();
    // The selected key frames to the clipboard; the text is the earliest time.
    void copySelection();
    // Key frames from the clipboard, the earliest at the time pointer, their effects switched on.
    void paste();
    // The file's start on the program's time line, ms.
    int fileStartTime() const;

public slots:
    // Builds (on) or removes (off) the rows of an effect; on also opens the panel's effect area.
    void effectSwitch(int id, bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateEffectRows(int id, bool on);
    QListWidgetItem *addRow(int id, int height);
    void wrapRow(QListWidgetItem *item, QWidget *widget, bool resizable);
    bool canDragRowEdge(int width, int height, const QPoint &point) const;
    void highlightRow(QListWidgetItem *current, QListWidgetItem *previous);
    ZEffectPane *paneAt(int id, int lineIndex) const;

    PanelHooks m_panel;
    ZTimeLineFile *m_file;
    QMap<int, QList<QListWidgetItem *>> m_rows;
    QList<ZEffectPane *> m_selection;
    QRect m_band;
    int m_bandStartRow = -1;
    int m_bandScroll = 0;
    int m_snapTime = -1000000;
    ZMaskWidget *m_snapOverlay = nullptr;
    ZMaskWidget *m_bandOverlay = nullptr;
};
