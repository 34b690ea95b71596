#pragma once

#include <QStringList>

#include "zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Adds files to a group inside one batch: an item of the group with the same path is reused,
// otherwise a video, audio or picture item is made under the GUID of the same place (other
// kinds give no item yet); moved to the position when it is not negative.
// Result: the number of items placed.
class ZV_EXPORT AddFile : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 217;
    int type() const override { return TypeId; }

    AddFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids, int position);
    explicit AddFile(const ZDataPack &pack);

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
