#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Pastes nodes at a target: mode 0 moves them, 1 copies groups and pre-plans.
class ZV_EXPORT Viscidity : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 206;
    int type() const override { return TypeId; }

    Viscidity(int mode, const QStringList &nodeGuids, const QString &targetGuid);

    explicit Viscidity(const ZDataPack &pack);

    void redo() override;

private:
    int m_mode = 0;
    QStringList m_nodeGuids;
    QString m_targetGuid;
};

} // namespace Media
} // namespace CmdImpl
