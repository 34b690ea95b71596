#pragma once

#include "zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Makes a media-library group (or takes the registered group of that GUID) under the parent
// group of the GUID. Result: the group (QObject*), null when there is no such parent.
class ZV_EXPORT AddGroup : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 201;
    int type() const override { return TypeId; }

    AddGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int index,
             bool unfold, bool visible);
    explicit AddGroup(const ZDataPack &pack);

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
