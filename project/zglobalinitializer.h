#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

#include "zinstance.h"

class ZMediaItemBase;
class ZProgramFileItemBase;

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

private:
    ZGlobalInitializer();
    static FileItemCreatorMap &creatorTable();
};
