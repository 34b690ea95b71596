#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Preplan {

// A pre-plan group under the parent group: the parent's group type, appended, unfolded and
// visible. Result: the group (QObject*).
class ZV_EXPORT AddPrePlanGroup : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddPrePlanGroup, 314)

public:
    AddPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent);
    explicit AddPrePlanGroup(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddPrePlanGroup::m_guid), ZCMD::arg(1, &AddPrePlanGroup::m_name),
                               ZCMD::target(2, &AddPrePlanGroup::m_parent));
    }

    void redo() override;

private:
    QString m_guid;
    QString m_name;
    ZCMD::ZObjectRef<ZMediaGroup> m_parent;
};

} // namespace Preplan
} // namespace CmdImpl
