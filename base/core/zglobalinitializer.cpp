#include "base/core/zglobalinitializer.h"

ZGlobalInitializer::ZGlobalInitializer()
{
    autoRelease = true;
}

QList<ZGlobalInitializer::StartupHook> &ZGlobalInitializer::hookTable()
{
    static QList<StartupHook> table;
    return table;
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

ZGlobalInitializer::FileItemCreatorMap &ZGlobalInitializer::fileCreatorTable()
{
    static FileItemCreatorMap table;
    return table;
}

bool ZGlobalInitializer::registerStartupHook(const StartupHook &hook)
{
    if (!hook)
        return false;
    hookTable().append(hook);
    return true;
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

bool ZGlobalInitializer::registerFileItemCreator(int mediaType, const FileItemCreator &creator)
{
    if (!creator)
        return false;
    fileCreatorTable().insert(mediaType, creator);
    return true;
}

void ZGlobalInitializer::runStartupHooks()
{
    const QList<StartupHook> hooks = hookTable();
    for (const StartupHook &hook : hooks) {
        StartupHook copy = hook;
        copy();
    }
}
