#pragma once

#include <QObject>
#include <QPointer>

#include "base/toolkit/dialogs/zframedialog.h"

// Runs the frame for an object it edits: when the object is destroyed while the frame is open,
// the frame ends rejected at once and the answer is Cancel, whatever ended it. Openers read the
// object after an Ok answer only. Main thread.
inline int execFrameFor(ZFrameDialog &frame, QObject *target, QWidget *parent = nullptr)
{
    if (!target)
        return frame.exec(parent);
    const QPointer<QObject> guarded(target);
    const QMetaObject::Connection gone = QObject::connect(target, &QObject::destroyed, &frame, &ZFrameDialog::reject);
    const int result = frame.exec(parent);
    QObject::disconnect(gone);
    return guarded ? result : int(ZFrameDialog::Cancel);
}
