#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>

#include "base/core/zglobal.h"

class QScreen;

// The screen colour picker: an almost transparent frameless window over the whole desktop with the
// pipette cursor; the first press closes it and reports the pipette's tip (10 px left of and
// below the press) in global coordinates. Without a compositor the window is opaque, so it takes
// a picture of the desktop just before it shows and paints it. Run with exec. Main thread.
class ZV_EXPORT ZPicColorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZPicColorDlg(QWidget *parent = nullptr);
    // The pipette cursor (its hot spot at the picture's centre) on the widget; both pickers use it.
    static void setPipetteCursor(QWidget *widget);
    // The picture of an area (global coordinates) of the screen's desktop; black where no
    // screen of that desktop lies. Both pickers take theirs so.
    static QPixmap grabDesktop(QScreen *screen, const QRect &area);
    // The picture taken when the picker was shown last (empty before).
    QPixmap grabbed() const { return m_picture; }

signals:
    void curPointColor(QPoint globalPoint);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
};
