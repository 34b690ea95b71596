#pragma once

#include "actions/commands/cmdeffectflag.h"

namespace CmdImpl {
namespace ProgramFile {

// Sets the line-edit flag of a file item's render effect of a type.
class ZV_EXPORT LineEditEffect : public EffectFlagCommand
{
    ZV_COMMAND(LineEditEffect, 524)

public:
    LineEditEffect(const QString &fileGuid, int type, bool lineEdit) : EffectFlagCommand(fileGuid, type, lineEdit) {}
    explicit LineEditEffect(const ZDataPack &pack) : EffectFlagCommand(pack) {}

private:
    void apply(ZProgramFileItemBase *file) override;
};

} // namespace ProgramFile
} // namespace CmdImpl
