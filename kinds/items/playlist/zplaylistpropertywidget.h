#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QTreeWidget;

// Dialog content showing a playlist in use read-only: per entry whose media is still in the
// library the media's type icon, name and its play time or play count; a media that cannot play
// shows its missing-file picture and red texts. GUI thread only.
class ZV_EXPORT ZPlayListPropertyWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPlayListPropertyWidget(QWidget *parent = nullptr);
    // ZPlayListMediaItem in: its entries are added to the tree; null does nothing.
    void setParam(void *param) override;
    QTreeWidget *mediaTree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTreeWidget *m_tree;
};
