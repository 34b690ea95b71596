// The file kinds tie their media types to their creators at start-up; every other
// kind registers its own next to its class.
#include "model/media/zmediaregistrations.h"
#include "model/media/zmodelmediainit.h"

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

} // namespace zmediaregistrations

void registerFileKinds()
{
    using namespace zmediaregistrations;
    // Video and audio share the file item's creator; playlists and pre-plans are read by their own
    // readers, so their packs give no item here.
    ZGlobalInitializer::registerMediaItemCreator(0x1, &ZFileMediaItem::fromPack);
    ZGlobalInitializer::registerMediaItemCreator(0x2, &ZFileMediaItem::fromPack);
    ZGlobalInitializer::registerMediaItemCreator(0x4, &ZImageMediaItem::fromPack);
    ZGlobalInitializer::registerMediaInfoCreator(0x4, &ZImageMediaItem::newRecord);
    ZGlobalInitializer::registerMediaItemCreator(0x400, &releasePack);
    ZGlobalInitializer::registerMediaItemCreator(0x20000, &releasePack);
    ZGlobalInitializer::registerMediaInfoCreator(
        0x20000, [] { return QSharedPointer<st_MediaInfoStru>(new st_PreplanMediaStru); });
    ZGlobalInitializer::registerMediaInfoCreator(
        0x4000000, [] { return QSharedPointer<st_MediaInfoStru>(new st_VirtualMediaStru); });
}
