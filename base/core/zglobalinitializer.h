#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>

#include "base/core/zinstance.h"

class ZDataPack;
class ZMediaItemBase;
class ZProgramFileItemBase;
struct st_MediaInfoStru;

// The creators of every media kind by media-type bit, and the deferred start-up functions.
// Filled by the kinds' inits at start-up, read on the main thread
// afterwards; no lock. One creator per type: a later registration replaces the earlier.
class ZV_EXPORT ZGlobalInitializer : public QObject, public Instance<ZGlobalInitializer>
{
    Q_OBJECT
    friend class Instance<ZGlobalInitializer>;

public:
    using StartupHook = std::function<void()>;
    // A new default settings record of a media kind.
    using MediaInfoCreator = std::function<QSharedPointer<st_MediaInfoStru>()>;
    // A media item built from a saved pack, owned by the caller; null when none.
    using MediaItemCreator = std::function<ZMediaItemBase *(ZDataPack)>;
    // A new program file item (text handed to its constructor, media item); null when it cannot.
    using FileItemCreator = std::function<ZProgramFileItemBase *(const QString &, ZMediaItemBase *)>;
    using MediaInfoCreatorMap = QMap<int, MediaInfoCreator>;
    using MediaItemCreatorMap = QMap<int, MediaItemCreator>;
    using FileItemCreatorMap = QMap<int, FileItemCreator>;

    // The tables; a lookup never adds an entry.
    const QList<StartupHook> &startupHooks() const { return hookTable(); }
    const MediaInfoCreatorMap &mediaInfoCreators() const { return infoCreatorTable(); }
    const MediaItemCreatorMap &mediaItemCreators() const { return itemCreatorTable(); }
    const FileItemCreatorMap &programFileItemCreators() const { return fileCreatorTable(); }

    // Registrations (the areas' inits at start-up); false and nothing stored for an empty function.
    static bool registerStartupHook(const StartupHook &hook);
    static bool registerMediaInfoCreator(int mediaType, const MediaInfoCreator &creator);
    static bool registerMediaItemCreator(int mediaType, const MediaItemCreator &creator);
    static bool registerFileItemCreator(int mediaType, const FileItemCreator &creator);

    // Calls a copy of every start-up hook once, in list order; a throwing hook is not caught.
    // Main thread; the main window calls it once.
    void runStartupHooks();

private:
    ZGlobalInitializer();
    // Built on first use, so registrations of any translation unit find them ready.
    static QList<StartupHook> &hookTable();
    static MediaInfoCreatorMap &infoCreatorTable();
    static MediaItemCreatorMap &itemCreatorTable();
    static FileItemCreatorMap &fileCreatorTable();
};
