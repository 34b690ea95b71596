#include "base/toolkit/uilib/zcardinoutportcontrol.h"

#include <QMouseEvent>
#include <QPainter>

ZCardInOutPortControl::ZCardInOutPortControl(QWidget *parent)
    : QPushButton(parent)
    , picture(QStringLiteral(":/ZComboBoxButton/Resources/ZComboBoxButton/btn_zeta_inoutput.png"))
{
    if (!picture.isNull()) {
        cutKinds();
        buildFrames();
    }
}

void ZCardInOutPortControl::cutKinds()
{
    const int width = picture.width() / kindCount;
    for (int i = 0; i < 4; ++i)
        kinds[size_t(i)] = i < kindCount ? picture.copy(i * width, 0, width, picture.height()) : QImage();
}

void ZCardInOutPortControl::buildFrames()
{
    const QImage &source = kinds[size_t(selected ? 2 : kindIndex)];
    const int width = kinds[0].width() / 4;
    const int height = kinds[0].height();
    for (int i = 0; i < 4; ++i)
        frames[size_t(i)] = source.copy(i * width, 0, width, height);
    frameRect = QRect(0, 0, width, height);
    update();
}

void ZCardInOutPortControl::clearSelection()
{
    selected = false;
    buildFrames();
}

void ZCardInOutPortControl::setPicture(const QString &path, int count)
{
    kindCount = qBound(1, count, 4);
    const QImage loaded(path);
    if (!loaded.isNull()) {
        picture = loaded;
        cutKinds();
    }
    selected = false;
    buildFrames();
}

void ZCardInOutPortControl::setSelected(bool value)
{
    selected = value;
    buildFrames();
}

void ZCardInOutPortControl::setKind(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    kindIndex = kind;
    mouseState = 0;
    selected = false;
    buildFrames();
}

QImage ZCardInOutPortControl::currentFrame() const
{
    static const int frameOfState[] = {3, 1, 2, 0};
    return frames[size_t(frameOfState[qBound(0, mouseState, 3)])];
}

void ZCardInOutPortControl::mousePressEvent(QMouseEvent *event)
{
    if (mouseState != 3 && event->button() == Qt::LeftButton) {
        mouseState = 2;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void ZCardInOutPortControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (mouseState != 3 && event->button() == Qt::LeftButton) {
        mouseState = 1;
        update();
        if (rect().contains(event->pos()))
            emit onClicked(text().toInt());
    }
    QPushButton::mouseReleaseEvent(event);
}

void ZCardInOutPortControl::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
}

void ZCardInOutPortControl::focusOutEvent(QFocusEvent *event)
{
    if (mouseState != 3) {
        mouseState = 0;
        update();
    }
    QPushButton::focusOutEvent(event);
}

void ZCardInOutPortControl::enterEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
    if (mouseState != 3) {
        mouseState = 1;
        update();
    }
}

void ZCardInOutPortControl::leaveEvent(QEvent *)
{
    if (mouseState != 3) {
        mouseState = 0;
        update();
    }
}

void ZCardInOutPortControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage frame = currentFrame();
    p.drawImage(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
}
