#pragma once

#include "zdialogcontentbase.h"

class QListWidget;

// Dialog content showing a playlist read-only: the names of its entries in play order. GUI
// thread only.
class ZV_EXPORT ZPlayListPropertyWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPlayListPropertyWidget(QWidget *parent = nullptr);
    // ZPlayListMediaItem in: the playlist shown.
    void setParam(void *param) override;
    QListWidget *entryList() const { return m_entries; }

private:
    QListWidget *m_entries;
};
