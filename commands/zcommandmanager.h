#pragma once

#include <QSharedPointer>
#include <QVariant>

#include "zcommandbase.h"

namespace ZCMD {

// Runs commands: precondition, then the redo step.
class ZV_EXPORT ZCommandManager
{
public:
    // Built on first use, destroyed with the process's statics.
    static ZCommandManager *instance();

    // The redo step's result; an invalid value when the command is null or may not run.
    QVariant execute(const QSharedPointer<ZCommandBase> &command);

    int undoLimit() const { return 20; }
    bool isRecording() const { return false; }

private:
    ZCommandManager() = default;
};

// Runs the command through the command manager at once.
ZV_EXPORT QVariant executeCommand(const QSharedPointer<ZCommandBase> &command);

} // namespace ZCMD
