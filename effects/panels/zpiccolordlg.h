#pragma once

#include <QDialog>
#include <QPoint>

#include "zglobal.h"

// The screen colour picker: an almost transparent frameless window over the whole desktop with the
// pipette cursor; the first press closes it and reports the pipette's tip (10 px left of and
// below the press) in global coordinates. Run with exec. Main thread.
class ZV_EXPORT ZPicColorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZPicColorDlg(QWidget *parent = nullptr);
    // The pipette cursor (its hot spot at the picture's centre) on the widget; both pickers use it.
    static void setPipetteCursor(QWidget *widget);

signals:
    void curPointColor(QPoint globalPoint);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
