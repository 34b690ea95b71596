#pragma once

#include <QByteArray>

#include "base/core/zcommandbase.h"
#include "base/core/zdatapack.h"

namespace commandtest {

// The wire form of the pack a command's argument constructor wrote
inline QByteArray wireOf(const ZCMD::ZCommandBase &command)
{
    return command.pack().clone().toByteArray();
}

} // namespace commandtest
