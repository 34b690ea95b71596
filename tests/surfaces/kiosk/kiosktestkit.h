#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemanddata.h"

namespace kiosktest {
// A cover picture of one colour written as a PNG; its path.
QString writeCover(const QString &folder, const QString &name, const QColor &colour, int width = 64, int height = 36);
// Empties both stores and sets the variant; restores the variant it found on destruction.
struct StoreReset
{
    explicit StoreReset(const QString &variant = QStringLiteral("Zorvane"));
    ~StoreReset();
    QString savedVariant;
};
ZDemandFiles cell(int row, int col, const QList<QPair<QString, QString>> &entries);
// The colour most of the widget's area shows (sampled on a grid of its grab).
QColor dominantColour(QWidget *widget);

// Runs act on the first visible T (a top-level one or inside one) as soon as it shows; the timer
// goes with the first run. For modal dialogs opened by the code under test.
template <class T>
void whenShown(const std::function<void(T *)> &act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            T *found = qobject_cast<T *>(top);
            if (!found)
                found = top->findChild<T *>();
            if (found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(found);
                return;
            }
        }
    });
    timer->start();
}
} // namespace kiosktest
