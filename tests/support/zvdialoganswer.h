#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "base/toolkit/dialogs/zframedialog.h"

namespace zvtest {

// The frame dialog of the active modal window while it is shown; null otherwise.
inline ZFrameDialog *activeFrameDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    ZFrameDialog *frame = qobject_cast<ZFrameDialog *>(modal);
    if (!frame && modal)
        frame = modal->findChild<ZFrameDialog *>();
    return frame && frame->isVisible() ? frame : nullptr;
}

// Answers the next modal dialog with the button once it is up, keeping its title and label
// texts; a dialog without that button is rejected. A given step runs first, while the dialog is
// open (something else changing meanwhile). For suites that link the product library.
inline void answerNextDialog(QStringList *seen, int button, std::function<void(QDialog *)> first = {})
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, button, first]() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (first)
            first(dialog);
        auto *frame = qobject_cast<ZFrameDialog *>(dialog);
        if (!frame)
            frame = dialog->findChild<ZFrameDialog *>();
        if (seen) {
            seen->append(frame ? frame->windowTitle() : dialog->windowTitle());
            for (QLabel *label : dialog->findChildren<QLabel *>())
                seen->append(label->text());
        }
        if (frame && frame->button(ZFrameDialog::StandardButton(button)))
            frame->button(ZFrameDialog::StandardButton(button))->click();
        else
            dialog->reject();
    });
    timer->start();
}

} // namespace zvtest
