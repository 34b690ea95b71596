#pragma once

#include <QString>
#include <functional>

#include "base/core/zglobal.h"
#include "model/media/zmediatypes.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {

// Media type of a tools-library entrance: placing it places a new media item of another kind.
constexpr int ToolEntryType = MT_Entrance;

// Makes the entrance's media item in the group under the GUID; null when it makes none.
using ToolEntryMaker = std::function<ZMediaItemBase *(ZMediaItemBase *entry, ZMediaGroup *group, const QString &guid)>;

// How an entrance makes its item. By default the library's entrance makes it; a maker set here
// replaces that, an empty one brings the default back. Main thread.
ZV_EXPORT void setToolEntryMaker(const ToolEntryMaker &maker);

// The media a replacement places: the media itself unless it is a tool entrance; for an entrance
// a new item made by it in the library's top group of type 1 under the GUID, so every host makes
// the same object; null when none is made. Main thread.
ZV_EXPORT ZMediaItemBase *mediaToPlace(ZMediaItemBase *media, const QString &guid);

} // namespace CmdImpl
