#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;

// Dialog content showing the properties of a file item: name, folder, duration, encoding,
// resolution and file size, one caption and value per row. View only. GUI thread only.
class ZV_EXPORT ZAVPropertyDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAVPropertyDlg(QWidget *parent = nullptr);

    // ZMediaItemBase in: fills the six values; a folder, file name or codec text wider than the
    // folder label widens the label to that width + 100 and the content to + 160.
    void setParam(void *param) override;
    // The value texts, in row order.
    QStringList values() const;
    QLabel *folderLabel() const { return m_values.at(1); }

private:
    QList<QLabel *> m_values;
};
