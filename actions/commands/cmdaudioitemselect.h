#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Loads the entry of the GUID into the player; nothing for a GUID not in the list.
class ZV_EXPORT AudioItemSelect : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioItemSelect, 803)

public:
    explicit AudioItemSelect(const QString &guid);
    explicit AudioItemSelect(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &AudioItemSelect::m_guid)); }

    void redo() override;

private:
    QString m_guid;
};

} // namespace AudioPlay
} // namespace CmdImpl
