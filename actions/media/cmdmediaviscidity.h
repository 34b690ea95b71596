#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Pastes nodes at a target: mode 0 moves them, 1 copies groups and pre-plans.
class ZV_EXPORT Viscidity : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Viscidity, 206)

public:
    Viscidity(int mode, const QStringList &nodeGuids, const QString &targetGuid);

    explicit Viscidity(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = Viscidity;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_mode), ZCMD::list(1, &C::m_nodeGuids),
                               ZCMD::arg(2, &C::m_targetGuid));
    }

    void redo() override;

private:
    int m_mode = 0;
    QStringList m_nodeGuids;
    QString m_targetGuid;
};

} // namespace Media
} // namespace CmdImpl
