#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Gives one file item a new engine object of its media; built only from a received pack.
class ZV_EXPORT ReplaceNewCore : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 530;
    int type() const override { return TypeId; }

    explicit ReplaceNewCore(const ZDataPack &pack);
    // Waits (at most 10 s, user input excluded) for the new object to open; state 11 is kept.
    void redo() override;

private:
    QString m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
