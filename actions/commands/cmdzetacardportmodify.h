#pragma once

#include <QSharedPointer>

#include "base/core/st_zetaport.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Monitor {

// A port record as the command carries it, two levels deep: the argument's child names at its
// position 0 the record's pack. Read, the pack is kept until the kind tells which record it is.
struct ZetaPortArg
{
    QSharedPointer<st_ZetaPort> port;
    ZDataPack received = ZDataPack::nullPack();
};
ZV_EXPORT void packRecord(const ZetaPortArg &arg, ZDataPack &pack);
ZV_EXPORT void unpackRecord(ZetaPortArg &arg, const ZDataPack &pack);

// Applies the settings of one Zeta card port to the device: kind 0 an input port, 1 an output
// port; save makes the device store its settings.
class ZV_EXPORT ZetaCardPortModify : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ZetaCardPortModify, 706)

public:
    ZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save);
    // Makes an output record for a kind other than 0, else an input record, and fills it.
    explicit ZetaCardPortModify(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ZetaCardPortModify::m_kind), ZCMD::record(1, &ZetaCardPortModify::m_port),
                               ZCMD::arg(2, &ZetaCardPortModify::m_save));
    }

    void redo() override;
    QSharedPointer<st_ZetaPort> port() const { return m_port.port; }
    int kind() const { return m_kind; }
    bool save() const { return m_save; }

private:
    ZetaPortArg m_port;
    int m_kind = 0;
    bool m_save = false;
};

} // namespace Monitor
} // namespace CmdImpl
