#pragma once

#include <QRect>
#include <QTimer>

#include "drivers/external/midi/channel_midi.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QLabel;
class QScrollArea;
class QTabWidget;

// The colour page of a controller light: one tab per colour table, each a grid of 128 swatches
// captioned with their value and the statuses that use it; a click chooses the value, hovering
// shows the caption as a tool tip after 500 ms. GUI thread only.
class ZV_EXPORT ZMidiOutColorsWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    // The status colours of the entry, only read for the captions.
    explicit ZMidiOutColorsWidget(const MidiStatusColors &statusColors, QWidget *parent = nullptr);

    // Preselects the value (table type << 32 | index): its tab, its cell, scrolled into view.
    void setValue(qint64 value);
    // The chosen value: index -1 until one is chosen.
    qint64 value() const { return (qint64(m_palette) << 32) | quint32(m_index); }

    // The cell under a point of the grid label; -1 in the margins.
    int cellAt(const QPoint &point) const;
    // The rectangle of a cell; empty outside 0-127.
    static QRect cellRect(int index);
    // "-" and the names of the statuses using the colour, ascending, joined by ", "; empty if none.
    QString usersOfColor(int index, int palette) const;
    // The grid of the palette with its captions (640 x 852).
    QImage renderGrid(const QStringList &colors, const QStringList &captions) const;

    QTabWidget *tabWidget() const { return m_tabs; }
    QLabel *gridLabel() const { return m_label; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QRect selectionRect() const { return m_selection; }
    QRect hoverRect() const { return m_hover; }
    QString toolTipText() const { return m_tipText; }

public slots:
    void on_tabWidget_currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollToSelection();

    MidiStatusColors m_statusColors;
    qint32 m_index = -1;
    qint32 m_palette = 0;
    QRect m_hover;
    QRect m_selection;
    QString m_tipText;
    QTimer m_tipTimer;
    QTabWidget *m_tabs = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_label = nullptr;
};
