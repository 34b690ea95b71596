#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QPushButton;
class ZMediaItemBase;

// Dialog content telling why a media item cannot be played: its type, the error text of its
// record and its file path, with a button copying the path. View only. GUI thread only.
class ZV_EXPORT ZMediaErrorDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZMediaErrorDialog(QWidget *parent = nullptr);

    // ZMediaItemBase in, possibly null: its GUID is kept for the copy button; a null item changes
    // nothing.
    void setParam(void *param) override;
    QString errorText() const;
    QPushButton *copyButton() const { return m_copy; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    // Puts the item's path as it is now on the clipboard; nothing once the item is gone.
    void on_copy_clicked();

private:
    // A long path or error text wraps onto more lines than the first size holds: the view grows
    // to them (again once shown, in the fonts of its style)
    void fitText();

    QLabel *m_type;
    QLabel *m_error;
    QLabel *m_path;
    QPushButton *m_copy;
    QString m_itemGuid;
};
