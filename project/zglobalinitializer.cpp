#include "zglobalinitializer.h"

ZGlobalInitializer::ZGlobalInitializer()
{
    autoRelease = true;
}

ZGlobalInitializer::FileItemCreatorMap &ZGlobalInitializer::creatorTable()
{
    // Built on first use so registrations of any translation unit find it ready.
    static FileItemCreatorMap table;
    return table;
}

bool ZGlobalInitializer::registerFileItemCreator(int mediaType, const FileItemCreator &creator)
{
    if (!creator)
        return false;
    creatorTable().insert(mediaType, creator);
    return true;
}

ZGlobalInitializer::MediaInfoCreatorMap &ZGlobalInitializer::infoCreatorTable()
{
    static MediaInfoCreatorMap table;
    return table;
}

ZGlobalInitializer::MediaItemCreatorMap &ZGlobalInitializer::itemCreatorTable()
{
    static MediaItemCreatorMap table;
    return table;
}

bool ZGlobalInitializer::registerMediaInfoCreator(int mediaType, const MediaInfoCreator &creator)
{
    if (!creator)
        return false;
    infoCreatorTable().insert(mediaType, creator);
    return true;
}

bool ZGlobalInitializer::registerMediaItemCreator(int mediaType, const MediaItemCreator &creator)
{
    if (!creator)
        return false;
    itemCreatorTable().insert(mediaType, creator);
    return true;
}
