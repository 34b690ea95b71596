#pragma once

#include <QBitArray>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QScrollArea;
class ZChannelTableWidget;
class ZProgramFileItemBase;

// The sound-channel mapping of a file on a program: the grid of the file's audio channels (rows)
// against its sound card's outputs (columns) in a scroll area, the captions "输入" and "输出"
// beside it. Loaded once from the file item; the caller reads soundChannels after Ok and applies
// them; the item is never changed here. Main thread.
class ZV_EXPORT ZFileSoundChannelSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZFileSoundChannelSetDlg(QWidget *parent = nullptr);
    ~ZFileSoundChannelSetDlg() override;

    // Takes the item's routing, both counts and the grid's size from it (empty when not alive).
    void setFileItem(ZProgramFileItemBase *file);
    // A copy of the grid's bits: bit row x columns + column routes file channel row + 1 to output
    // column + 1.
    QBitArray soundChannels() const;
    ZChannelTableWidget *table() const { return m_table; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    ZChannelTableWidget *m_table;
    QScrollArea *m_scroll;
};
