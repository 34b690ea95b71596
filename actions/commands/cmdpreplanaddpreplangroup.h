#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Preplan {

// A pre-plan group under the parent group: the parent's group type, appended, unfolded and
// visible. Result: the group (QObject*).
class ZV_EXPORT AddPrePlanGroup : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 314;
    int type() const override { return TypeId; }

    AddPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent);
    explicit AddPrePlanGroup(const ZDataPack &pack);

    void redo() override;

private:
    ZMediaGroup *m_parent = nullptr;
};

} // namespace Preplan
} // namespace CmdImpl
