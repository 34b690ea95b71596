#pragma once

#include <QSlider>

#include "base/core/zglobal.h"

// A slider that jumps to the pressed position and swallows the mouse wheel. GUI thread only.
class ZV_EXPORT ZSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ZSlider(QWidget *parent = nullptr);
    explicit ZSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void sliderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
