#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>

#include "zinstance.h"

class ZDataPack;
class ZMediaItemBase;
class ZProgramFileItemBase;
struct st_MediaInfoStru;

// The registry of global initialisers.
class ZV_EXPORT ZGlobalInitializer : public QObject, public Instance<ZGlobalInitializer>
{
    Q_OBJECT
    friend class Instance<ZGlobalInitializer>;

public:
    // Makes a new program file item (GUID text, media item); null when it cannot.
    using FileItemCreator = std::function<ZProgramFileItemBase *(const QString &, ZMediaItemBase *)>;
    using FileItemCreatorMap = QMap<int, FileItemCreator>;

    // The file item kinds by media-type bit, filled while the library loads; the program
    // container makes its file items through it.
    const FileItemCreatorMap &fileItemCreators() const { return creatorTable(); }
    // Called by static registrations; a later registration of the same type replaces the earlier.
    static bool registerFileItemCreator(int mediaType, const FileItemCreator &creator);

    // A new default settings record of a media kind.
    using MediaInfoCreator = std::function<QSharedPointer<st_MediaInfoStru>()>;
    // A media item built from a saved pack, owned by the caller; null when none.
    using MediaItemCreator = std::function<ZMediaItemBase *(ZDataPack)>;
    using MediaInfoCreatorMap = QMap<int, MediaInfoCreator>;
    using MediaItemCreatorMap = QMap<int, MediaItemCreator>;
    // Filled while the library loads, read afterwards; a lookup never adds an entry.
    const MediaInfoCreatorMap &mediaInfoCreators() const { return infoCreatorTable(); }
    const MediaItemCreatorMap &mediaItemCreators() const { return itemCreatorTable(); }
    static bool registerMediaInfoCreator(int mediaType, const MediaInfoCreator &creator);
    static bool registerMediaItemCreator(int mediaType, const MediaItemCreator &creator);

private:
    ZGlobalInitializer();
    static FileItemCreatorMap &creatorTable();
    static MediaInfoCreatorMap &infoCreatorTable();
    static MediaItemCreatorMap &itemCreatorTable();
};
