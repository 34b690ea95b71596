#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "base/core/zglobal.h"

class QScreen;

// The screen colour picker over one screen: an almost invisible tool window that takes a picture
// of that screen's area when it is shown (else at its first paint) and reports the colour under
// the pipette's tip (10 px left of and below the press) as "#rrggbb"; a point off the picture
// reads black. Not modal; it deletes itself after the first press. Main thread.
class ZV_EXPORT ZCapatureColor : public QDialog
{
    Q_OBJECT

public:
    ZCapatureColor();

    // Covers the rectangle (global coordinates) of the screen, takes the focus and shows itself.
    void showOnScreen(const QRect &area, QScreen *screen);
    // The picture taken at the first paint (empty until then).
    QPixmap grabbed() const { return m_picture; }

signals:
    void curPointColor(QString colorName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The screen's content under the window's area.
    void grabArea();

    QPointer<QScreen> m_screen;
    QPixmap m_picture;
    bool m_pending = true;
};
