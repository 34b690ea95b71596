#pragma once

#include "actions/commands/cmdeffectflag.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches a file item's render effect of a type on or off.
class ZV_EXPORT EnableEffect : public EffectFlagCommand
{
    ZV_COMMAND(EnableEffect, 523)

public:
    EnableEffect(const QString &fileGuid, int type, bool enable) : EffectFlagCommand(fileGuid, type, enable) {}
    explicit EnableEffect(const ZDataPack &pack) : EffectFlagCommand(pack) {}

private:
    void apply(ZProgramFileItemBase *file) override;
};

} // namespace ProgramFile
} // namespace CmdImpl
