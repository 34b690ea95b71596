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
