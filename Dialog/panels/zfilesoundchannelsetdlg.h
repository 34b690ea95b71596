#pragma once

#include <QBitArray>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "zglobal.h"

class QCheckBox;
class ZProgramFileItemBase;

// The sound-channel mapping of one file: a grid of the media's channels (rows) against the outputs
// of its sound card (columns). Bound to the file item before it is shown; channelBits gives the
// ticked matrix, row after row. Main thread.
class ZV_EXPORT ZFileSoundChannelSetDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZFileSoundChannelSetDlg(QWidget *parent = nullptr);

    // Fills the grid from the item's matrix fitted to its card; nothing without an item.
    void setFileItem(ZProgramFileItemBase *file);
    QBitArray channelBits() const;
    QList<QCheckBox *> boxes() const { return m_boxes; }

private:
    QPointer<ZProgramFileItemBase> m_file;
    QList<QCheckBox *> m_boxes;
    int m_columns = 0;
};
