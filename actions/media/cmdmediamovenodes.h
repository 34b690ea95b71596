#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Moves nodes before (1, and any value but 2 and 3), into (2) or after (3) a target node, each
// touched group redrawn once; posts 1618 before and 1619 after. Nodes put after a target keep
// their list order; a group is never moved into itself or below.
class ZV_EXPORT MoveMediaNodes : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 207;
    int type() const override { return TypeId; }

    MoveMediaNodes(const QStringList &nodeGuids, const QString &targetGuid, int placement);

    explicit MoveMediaNodes(const ZDataPack &pack);

    void redo() override;

private:
    QStringList m_nodeGuids;
    QString m_targetGuid;
    int m_placement = 1;
};

} // namespace Media
} // namespace CmdImpl
