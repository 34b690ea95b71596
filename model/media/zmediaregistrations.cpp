// The file kinds tie their media types to their creators while the library loads; every other
// kind registers its own next to its class.
#include "model/media/zmediaregistrations.h"

#include "base/core/zdatapack.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/st_virtualmediastru.h"
#include "base/core/zglobalinitializer.h"

ZOrderMap<int, std::function<void(ZMediaGroup *)>> EntranceCreators;

const QStringList &imageSequenceFilters()
{
    static const QStringList filters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.tif")};
    return filters;
}

namespace zmediaregistrations {

ZMediaItemBase *releasePack(ZDataPack pack)
{
    pack = ZDataPack();
    return nullptr;
}

// Video and audio share the file item's creator; playlists and pre-plans are read by their own
// readers, so their packs give no item here.
[[maybe_unused]] const bool registeredVideo = ZGlobalInitializer::registerMediaItemCreator(0x1, &ZFileMediaItem::fromPack);
[[maybe_unused]] const bool registeredAudio = ZGlobalInitializer::registerMediaItemCreator(0x2, &ZFileMediaItem::fromPack);
[[maybe_unused]] const bool registeredPicture = ZGlobalInitializer::registerMediaItemCreator(0x4, &ZImageMediaItem::fromPack);
[[maybe_unused]] const bool registeredPictureInfo = ZGlobalInitializer::registerMediaInfoCreator(0x4, &ZImageMediaItem::newRecord);
[[maybe_unused]] const bool registeredPlaylist = ZGlobalInitializer::registerMediaItemCreator(0x400, &releasePack);
[[maybe_unused]] const bool registeredPrePlan = ZGlobalInitializer::registerMediaItemCreator(0x20000, &releasePack);
[[maybe_unused]] const bool registeredPrePlanInfo = ZGlobalInitializer::registerMediaInfoCreator(
    0x20000, [] { return QSharedPointer<st_MediaInfoStru>(new st_PreplanMediaStru); });
[[maybe_unused]] const bool registeredVirtualInfo = ZGlobalInitializer::registerMediaInfoCreator(
    0x4000000, [] { return QSharedPointer<st_MediaInfoStru>(new st_VirtualMediaStru); });

} // namespace zmediaregistrations
