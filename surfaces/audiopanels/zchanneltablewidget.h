#pragma once

#include <QBitArray>
#include <QWidget>

#include "base/core/zglobal.h"

class ZProgramFileItemBase;

// A painted grid that routes the sound channels of one file item (rows) to the output channels of
// its sound card (columns): a tick in a cell routes that source channel to that output. Cells are
// 40 x 40 px; row 0 and column 0 are the numbered headers. The bits are row-major, bit
// row x columns + column, the layout of the item's sound channels. Any dialog may hold one: fill
// it with setFileItem, read the ticks back with channels. Main thread.
class ZV_EXPORT ZChannelTableWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CellSize = 40;

    explicit ZChannelTableWidget(QWidget *parent = nullptr);

    // Takes the item's routing bits, its media's channel count as rows and its sound card's
    // channel count as columns; an item no longer alive, without sound channels or on a card of
    // no channels leaves an empty 40 x 40 grid.
    void setFileItem(ZProgramFileItemBase *item);
    // Fills the grid directly (another owner of a routing); negative counts give an empty grid.
    void setChannels(int rows, int columns, const QBitArray &bits);
    // A copy of the routing bits.
    QBitArray channels() const { return m_bits; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The centre of data cell (row, column), for whoever clicks it.
    static QPoint cellCentre(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applySize();
    // The bits made as long as the grid (missing bits clear), so painting and toggling stay in it.
    void fitBits();

    int m_rows = 0;
    int m_columns = 0;
    QBitArray m_bits;
};
