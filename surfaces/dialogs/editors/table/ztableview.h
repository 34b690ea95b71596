#pragma once

#include <QColor>
#include <QItemSelectionRange>
#include <QList>
#include <QRect>
#include <QTableView>
#include <functional>

#include "base/core/zglobal.h"
#include "kinds/items/table/ztabledata.h"

class QDataStream;
class ZMenu;
class ZMirrorRetreat;
class ZTableDelegate;
class ZTableModel;

// The grid of the table editor: cells of a ZTableModel with merged spans, row heights and column
// widths, the grid colour and the two remembered colours, a context menu, the clipboard, and
// undo by whole-table snapshots (20 steps back, recording on after enableUndo).
class ZV_EXPORT ZTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ZTableView(QWidget *parent = nullptr);
    ~ZTableView() override;

    // Switches undo recording on (once, after the stored table is loaded).
    void enableUndo();
    ZMirrorRetreat *history() const { return m_history; }
    ZTableModel *tableModel() const { return m_model; }
    ZMenu *contextMenu() const { return m_menu; }

    int rowCount() const;
    int columnCount() const;
    // One undo step each; the count setters emit their count signals.
    void setRowCount(int count);
    void setColumnCount(int count);
    int defaultRowHeight() const;
    int defaultColumnWidth() const;
    void setDefaultRowHeight(int height);
    void setDefaultColumnWidth(int width);
    QColor borderColor() const { return m_borderColor; }
    // One undo step; the grid lines take the colour.
    void setBorderColor(const QColor &colour);
    // Remembered for new formatting; record nothing.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &colour) { m_backgroundColor = colour; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &colour) { m_fontColor = colour; }

    // Applies the function to every selected cell: one undo step when any is selected.
    void forEachSelected(const std::function<void(ZTableModel *, const QModelIndex &)> &change);
    // Empties the texts of the selection (Delete): one undo step.
    void clearSelectedText();
    // The selection as one range (empty when nothing is selected).
    QItemSelectionRange selectionRange() const;
    QModelIndexList selectedIndexes() const override;

    // Rows, columns and merged cells; each one undo step.
    void insertRow(bool before);
    void insertColumn(bool before);
    void removeSelectedRows();
    void removeSelectedColumns();
    void removeRow(int row);
    void removeColumn(int column);
    // Merges the selection, or splits the spans whose top-left cell is selected.
    void mergeCells();
    // The span list (x column, y row, width columns, height rows).
    const QList<QRect> &spans() const { return m_spans; }
    void applySpans();
    // The first span holding the cell (x column, y row), invalid when none; topLeft tells whether
    // the cell is its top-left cell.
    QRect spanAt(int row, int column, bool *topLeft = nullptr) const;
    // Resets and removes the spans meeting the rectangle (x column, y row).
    void removeSpansIn(const QRect &cells);
    QList<QRect> spansIn(const QRect &cells, bool whollyInside) const;

    // The whole table, one pixel wider and higher than its rows and columns; the same picture as
    // ZTableData::render of writeTable's bytes.
    QImage tableImage() const;
    // The cells of the range (grid lines round them), at most 16384 per side.
    QImage rangeImage(const QItemSelectionRange &range) const;
    // The present table as the table bytes hold it.
    ZTableData currentTable() const;

    // The table bytes (QDataStream version Qt 5.12).
    void writeTable(QDataStream &out) const;
    // Replaces the table with the one read; a damaged stream leaves the table as it was.
    bool readTable(QDataStream &in);
    // The file gets the suffix ".zmdtf" when it has none; false when it was not written.
    bool saveFile(const QString &path);
    // One undo step; false when the file could not be read as a table.
    bool loadFile(const QString &path);

    // Imports a sheet of a workbook (.xlsx read directly, other kinds converted by LibreOffice):
    // one undo step; the table takes the sheet's used range (texts and merged cells) and size.
    bool importExcel(const QString &path);
    // The workbook converted to .xlsx in the folder, or empty. The conversion runs in its own
    // process while a busy note over the parent offers "取消"; events go on meanwhile. A cancel
    // ends the converter and sets cancelled.
    static QString convertToXlsx(const QString &path, const QString &folder, QWidget *parent = nullptr,
                                 bool *cancelled = nullptr);

    // The clipboard.
    void copy();
    void cut();
    void paste();
    // Each pastes one form at the target cell; the size pasted (columns, rows), or invalid.
    QSize pasteTableData(const QByteArray &bytes, const QModelIndex &target);
    QSize pasteHtml(const QString &html, const QModelIndex &target);
    QSize pasteText(const QString &text, const QModelIndex &target);

    // Texts longer than this are refused before parsing.
    static constexpr int MaxPastedChars = 2000000;

signals:
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);
    void rowCountChanged_s(int oldCount, int newCount);
    void columnCountChanged_s(int oldCount, int newCount);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class ZTableUndoStep;
    void onBeforeEditDone();
    void onMenuClicked(const QString &text);
    void createContextMenu();
    void applyTable(const ZTableData &table);
    // The cell limit of pastes: false (and the warning) when the block does not fit.
    bool growFor(const QModelIndex &target, int rows, int columns);
    void repaintCell(int row, int column);

    ZMirrorRetreat *m_history = nullptr;
    ZTableModel *m_model = nullptr;
    ZTableDelegate *m_delegate = nullptr;
    QList<QRect> m_spans;
    QColor m_borderColor = Qt::white;
    QColor m_fontColor = Qt::white;
    QColor m_backgroundColor = Qt::black;
    ZMenu *m_menu = nullptr;
};

// One user operation's undo step: a snapshot before the change when recording is allowed, and
// recording suspended until the step ends, so inner operations take none.
class ZTableUndoStep
{
public:
    explicit ZTableUndoStep(ZTableView *view);
    ~ZTableUndoStep();
    ZTableUndoStep(const ZTableUndoStep &) = delete;
    ZTableUndoStep &operator=(const ZTableUndoStep &) = delete;

private:
    ZTableView *m_view;
    bool m_suspended = false;
};
