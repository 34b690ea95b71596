#pragma once

#include "zdialogcontentbase.h"

class QLabel;

// Dialog content telling why a media item could not be opened: its name, its path and the error
// text of its record. View only. GUI thread only.
class ZV_EXPORT ZMediaErrorDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZMediaErrorDialog(QWidget *parent = nullptr);
    // ZMediaItemBase in: the failed item.
    void setParam(void *param) override;
    QString errorText() const;

private:
    QLabel *m_name;
    QLabel *m_path;
    QLabel *m_error;
};
