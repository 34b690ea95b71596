#pragma once

#include <QWidget>

#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zglobal.h"

// The content of a dialog: a plain widget that ZFrameDialog hosts. The frame passes the caller's
// parameter and result records through and calls one hook per standard button. GUI thread only.
class ZV_EXPORT ZDialogContentBase : public QWidget
{
    Q_OBJECT

public:
    explicit ZDialogContentBase(QWidget *parent = nullptr);
    ~ZDialogContentBase() override;

    // The size the frame gives the content; by default its current size.
    virtual void getFixedSize(int &width, int &height);
    // The caller's parameter record in (the frame's initDialog); nothing by default.
    virtual void setParam(void *param);
    // The result record out (the frame's getResult); nothing by default.
    virtual void getParam(void *result);
    virtual void onCancel();
    virtual void onApply();
    // False keeps the dialog open.
    virtual bool onOk();
    virtual void onClose();

protected:
    // The nearest ZFrameDialog above the content, or null.
    ZFrameDialog *frameDialog() const;
    // Ends the frame's dialog with result; nothing outside a frame.
    void done(int result);
    // Shows only the row's buttons in mask; nothing outside a frame.
    void updateButtonMask(ZFrameDialog::StandardButtons mask);
};
