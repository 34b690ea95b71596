#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Loads the entry of the GUID into the player; nothing for a GUID not in the list.
class ZV_EXPORT AudioItemSelect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 803;
    int type() const override { return TypeId; }

    explicit AudioItemSelect(const QString &guid);
    explicit AudioItemSelect(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
};

} // namespace AudioPlay
} // namespace CmdImpl
