#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

class ZMediaNode;

namespace CmdImpl {
namespace Media {

// Moves nodes before (1, and any value but 2 and 3), into (2) or after (3) a target node, each
// touched group redrawn once; posts 1618 before and 1619 after. Nodes put after a target keep
// their list order; a group is never moved into itself or below.
class ZV_EXPORT MoveMediaNodes : public ZCMD::ZCommandAction
{
    ZV_COMMAND(MoveMediaNodes, 207)

public:
    MoveMediaNodes(const QStringList &nodeGuids, const QString &targetGuid, int placement);

    explicit MoveMediaNodes(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = MoveMediaNodes;
        return ZCMD::fieldList(ZCMD::list(0, &C::m_nodeGuids), ZCMD::arg(1, &C::m_target),
                               ZCMD::arg(2, &C::m_placement));
    }

    void redo() override;

private:
    QStringList m_nodeGuids;
    // A group or an item; when it names neither, each node goes to the top of its tree
    ZCMD::ZObjectRef<ZMediaNode> m_target;
    int m_placement = 1;
};

} // namespace Media
} // namespace CmdImpl
