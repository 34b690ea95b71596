#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

#include "base/core/zglobal.h"

namespace ZUILIB {

// A picture button (three or four frames) with a small colour bar at (2, 17); the owner opens the
// colour dialog on click and sets the colour back. GUI thread only.
class ZV_EXPORT ZColorSelectBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit ZColorSelectBtn(QWidget *parent = nullptr);

    // The bar's colour; repaints, no signal.
    void setColor(const QColor &color);
    QColor colorValue() const { return color; }
    // Cuts the picture into frameCount frames: 4 = disabled, normal, hover, pressed; 3 = normal,
    // hover, pressed. An empty path only repaints.
    void setImage(const QString &path, int frameCount);
    // Fits the normal frame into the widget, centred, never enlarged.
    void updateImageRect();
    QRect imageRectValue() const { return imageRect; }
    QSize frameSize() const { return QSize(frameWidth, frameHeight); }
    // 0 normal, 1 hover, 2 pressed.
    int mouseStateValue() const { return mouseState; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap normalPixmap;
    QPixmap hoverPixmap;
    QPixmap pressedPixmap;
    QPixmap disabledPixmap;
    int frameWidth = 0;
    int frameHeight = 0;
    QRect imageRect;
    QColor color = Qt::white;
    int mouseState = 0;
};

} // namespace ZUILIB
