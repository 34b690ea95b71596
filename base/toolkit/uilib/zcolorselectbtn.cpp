#include "base/toolkit/uilib/zcolorselectbtn.h"

#include <QMouseEvent>
#include <QPainter>

namespace ZUILIB {

ZColorSelectBtn::ZColorSelectBtn(QWidget *parent)
    : QPushButton(parent)
{
}

void ZColorSelectBtn::setColor(const QColor &value)
{
    color = value;
    update();
}

void ZColorSelectBtn::setImage(const QString &path, int frameCount)
{
    if (path.isEmpty() || frameCount <= 0) {
        update();
        return;
    }
    const QPixmap picture(path);
    const int fw = picture.width() / frameCount;
    const int fh = picture.height();
    auto frame = [&](int i) { return picture.copy(i * fw, 0, fw, fh); };
    if (frameCount > 3) {
        disabledPixmap = frame(0);
        normalPixmap = frame(1);
        hoverPixmap = frame(2);
        pressedPixmap = frame(3);
    } else {
        normalPixmap = frame(0);
        hoverPixmap = frame(1);
        pressedPixmap = frame(2);
    }
    updateImageRect();
    update();
}

void ZColorSelectBtn::updateImageRect()
{
    const int w = width();
    const int h = height();
    int fw = normalPixmap.width();
    int fh = normalPixmap.height();
    if ((w < fw || h < fh) && fw > 0 && fh > 0) {
        const float scale = qMin(float(w) / float(fw), float(h) / float(fh));
        fw = int(float(fw) * scale);
        fh = int(float(fh) * scale);
    }
    frameWidth = fw;
    frameHeight = fh;
    imageRect = rect().adjusted((w - fw) / 2, (h - fh) / 2, -((w - fw) / 2), -((h - fh) / 2));
    update();
}

void ZColorSelectBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        mouseState = 2;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void ZColorSelectBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        mouseState = 1;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void ZColorSelectBtn::enterEvent(QEvent *event)
{
    mouseState = 1;
    update();
    QPushButton::enterEvent(event);
}

void ZColorSelectBtn::leaveEvent(QEvent *event)
{
    mouseState = 0;
    update();
    QPushButton::leaveEvent(event);
}

void ZColorSelectBtn::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (isEnabled()) {
        const QPixmap &frame = mouseState == 2 ? pressedPixmap : mouseState == 1 ? hoverPixmap : normalPixmap;
        p.drawPixmap(imageRect, frame);
    } else if (disabledPixmap.width() > 0) {
        p.drawPixmap(imageRect, disabledPixmap);
    }
    const QRect bar(2, 17, 21, 3);
    p.setPen(Qt::gray);
    p.drawRect(bar);
    for (int x = 6; x < bar.width(); x += 4)
        p.drawLine(x, bar.top(), x, bar.top() + 2);
    p.fillRect(QRect(3, 18, 20, 2), color);
    event->ignore();
}

void ZColorSelectBtn::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    updateImageRect();
}

} // namespace ZUILIB
