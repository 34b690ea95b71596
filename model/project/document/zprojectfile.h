#pragma once

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// The project document's file: the XML form of the project pack, its "thumbnail" pictures, and the
// path rules of exported projects. Main thread only.
class ZV_EXPORT ZProjectFile
{
public:
    // Media types whose packs name a file: the file-based kinds.
    static int fileMediaTypes();
    // Media types whose thumbnails make the cover: the registry's cover kinds.
    static int coverMediaTypes();
    // Suffix of the file written before it replaces the target.
    static QString temporarySuffix();
    // Largest document that is read: a bigger one is refused before its first byte (reading takes
    // about twelve times the file's size in memory and holds the main thread).
    static constexpr qint64 MaxDocumentBytes = 64 * 1024 * 1024;
    // Why path cannot be read as a document, found without opening it (so a FIFO or a device
    // cannot block): missing, not a regular file, larger than MaxDocumentBytes; empty when it can.
    static QString readProblem(const QString &path);

    // Writes the pack as an indented XML document to target through a temporary file, rewrites the
    // folder's "thumbnail" pictures (one "<name>.jpg" per image) and replaces target by one rename.
    // False, with the old file and thumbnails left, when the document cannot be written (*error,
    // when given, says why). Image names that are no plain file names are not written.
    static bool writeDocument(const ZDataPack &pack, const QMap<QString, QPixmap> &images, const QString &folder,
                              const QString &target, QString *error = nullptr);
    // The whole document as a pack (an empty pack when the file cannot be opened or read, or
    // readProblem names a reason); the relative "path" values of an exported project ("project_type" 1) get the file's folder in front.
    static ZDataPack readDocument(const QString &path, bool *ok = nullptr);

    // Calls visitor on every "file" pack whose "type" shares a bit with types and every
    // "playlistItem", below the children named "Medialibs" or "AudioPlay".
    static void forEachFilePack(const ZDataPack &pack, int types, const std::function<void(ZDataPack)> &visitor);
    // Cuts folder and its separator from the front of every file pack path that starts with them.
    static void makePathsRelative(const ZDataPack &pack, const QString &folder);
    // Joins folder in front of every relative file pack path.
    static void makePathsAbsolute(const ZDataPack &pack, const QString &folder);

    // The "data" text of the "Serialization" child: Base64 of the map in a Qt data stream.
    static QString serializationText(const QVariantMap &map);
    // The map back from that text, read with the bounded value reader; empty for empty text, and
    // for damaged or hostile text (*damaged, when given, is then set).
    static QVariantMap serializationMap(const QString &text, bool *damaged = nullptr);
    // Writes the pack as an indented XML document into path (created or truncated); false, with
    // nothing left at path, when the pack has no XML form or the file cannot be opened or written
    // (*error, when given, says why).
    static bool writeXmlFile(const ZDataPack &pack, const QString &path, QString *error = nullptr);
    // Replaces target by temporary in one rename; on failure the temporary file is removed and
    // target stays as it was (*error, when given, says why).
    static bool replaceByRename(const QString &temporary, const QString &target, QString *error = nullptr);
    // Removes the temporary file that an interrupted save of the document left beside it; true
    // when there was one.
    static bool removeStaleTemporary(const QString &document);
    // True when the name can be a file name in the thumbnail folder.
    static bool isPlainFileName(const QString &name);
};
