#pragma once

#include <QBitArray>
#include <QWidget>

#include "zglobal.h"

class ZChannelTableWidget;
class ZProgramFileItemBase;

// The sound-channel mapping of one file: the channel grid of the media's channels (rows) against
// the outputs of its sound card (columns). Bound to the file item before it is shown; channelBits
// gives the ticked matrix, row after row. Main thread.
class ZV_EXPORT ZFileSoundChannelSetDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZFileSoundChannelSetDlg(QWidget *parent = nullptr);

    // Fills the grid from the item's routing; an empty grid without an item.
    void setFileItem(ZProgramFileItemBase *file);
    QBitArray channelBits() const;
    ZChannelTableWidget *table() const { return m_table; }

private:
    ZChannelTableWidget *m_table;
};
