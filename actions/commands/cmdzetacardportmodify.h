#pragma once

#include <QSharedPointer>

#include "base/core/st_zetaport.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Monitor {

// Applies the settings of one Zeta card port to the device: kind 0 an input port, 1 an output
// port; save makes the device store its settings.
class ZV_EXPORT ZetaCardPortModify : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 706;
    int type() const override { return TypeId; }

    ZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save);
    // Makes an output record for a kind other than 0, else an input record, and fills it.
    explicit ZetaCardPortModify(const ZDataPack &pack);

    void redo() override;
    QSharedPointer<st_ZetaPort> port() const { return m_port; }
    int kind() const { return m_kind; }
    bool save() const { return m_save; }

private:
    QSharedPointer<st_ZetaPort> m_port;
    int m_kind = 0;
    bool m_save = false;
};

} // namespace Monitor
} // namespace CmdImpl
