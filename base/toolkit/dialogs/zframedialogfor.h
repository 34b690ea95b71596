#pragma once

#include <QObject>
#include <QPointer>

#include "base/toolkit/dialogs/zframedialog.h"

// Runs the frame for an object it edits: when the object is destroyed while the frame is open,
// the frame ends rejected at once and the answer is Cancel, whatever ended it. Openers read the
// object after an Ok answer only. A frame that edits no object names none (null target): it runs
// as exec does. The panels and the kinds run every frame through here (scripts/check_frame_dialogs.py).
// Main thread.
inline int execFrameFor(ZFrameDialog &frame, QObject *target, QWidget *parent = nullptr, bool noShadow = false)
{
    if (!target)
        return frame.exec(parent, noShadow);
    const QPointer<QObject> guarded(target);
    const QMetaObject::Connection gone = QObject::connect(target, &QObject::destroyed, &frame, &ZFrameDialog::reject);
    const int result = frame.exec(parent, noShadow);
    QObject::disconnect(gone);
    return guarded ? result : int(ZFrameDialog::Cancel);
}

// Runs a frame around a content form, held to the item it edits as execFrameFor holds it; true
// when it ended with Ok.
inline bool runContentFrameFor(const QString &title, ZDialogContentBase *content, ZFrameDialog::StandardButtons buttons,
                               QWidget *parent, void *param, QObject *item)
{
    ZFrameDialog frame(title, content, buttons, parent, false);
    frame.initDialog(param);
    return execFrameFor(frame, item) == ZFrameDialog::Ok;
}
