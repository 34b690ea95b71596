#pragma once

#include "zdialogcontentbase.h"

class QFormLayout;

// Dialog content showing what the library knows of a file item: name, type, resolution, length
// and path, one row each. View only. GUI thread only.
class ZV_EXPORT ZAVPropertyDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAVPropertyDlg(QWidget *parent = nullptr);
    // ZMediaItemBase in: the item shown.
    void setParam(void *param) override;
    // The value texts, in row order.
    QStringList values() const;

private:
    QFormLayout *m_form;
};
