#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "../common/widgettestutil.h"

namespace toolkittest {

// Runs action on the next modal dialog once it is up (queued, polled every 5 ms).
inline void onModal(std::function<void(QDialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// A strip of four solid frames of the given colours, each fw x h.
inline QImage solidStrip(const QList<QColor> &colours, int fw = 10, int h = 10)
{
    QImage strip(fw * 4, h, QImage::Format_ARGB32);
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < fw; ++x)
                strip.setPixelColor(i * fw + x, y, colours.value(i));
    return strip;
}

inline QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace toolkittest
