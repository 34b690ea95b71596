#pragma once

#include "base/toolkit/dialogs/zframedialog.h"

// The frame of the display and kiosk pages: no border, a tall white header, a large close button.
class ZV_EXPORT ZFrameDialogDisplay : public ZFrameDialog
{
    Q_OBJECT

public:
    explicit ZFrameDialogDisplay(QWidget *parent = nullptr);
    ZFrameDialogDisplay(const QString &title, ZDialogContentBase *content, StandardButtons buttons,
                        QWidget *parent = nullptr, bool resizable = false);

protected:
    void paintEvent(QPaintEvent *event) override;
};
