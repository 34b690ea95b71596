#pragma once

#include <QString>

#include "base/core/zglobal.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Where a pre-plan stands in the library: its record name, its group's index under the pre-plan
// top group and its own index in that group. Hosts whose libraries bear other GUIDs find a sent
// pre-plan by these.
struct ZV_EXPORT PreplanPlace
{
    QString name;
    int groupIndex = 0;
    int itemIndex = 0;

    // The place of the pre-plan, or of the first of its clone chain when it lies in a hidden
    // group; an empty name and indexes 0 when that one lies in no group under a top group.
    static PreplanPlace of(const ZPrePlanMediaItem *preplan);
};

// The pre-plan at the place under the pre-plan top group. groupFound tells whether the group
// index named a group; null when it did not or the item index names no pre-plan.
ZV_EXPORT ZPrePlanMediaItem *preplanAtPlace(int groupIndex, int itemIndex, bool *groupFound = nullptr);
// The first pre-plan of the record name under the pre-plan top group, depth first; null for none.
ZV_EXPORT ZPrePlanMediaItem *preplanNamed(const QString &name);

} // namespace Preplan
} // namespace CmdImpl
