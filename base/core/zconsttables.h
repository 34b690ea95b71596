#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "base/core/zglobal.h"

// Fixed ids and tables shared across the application. Ids are text and compare as text.

// The id that stands for no object.
ZV_EXPORT extern const QString NULLPTR_GUID;
// The key-picture group "主KV" of the media library.
ZV_EXPORT extern const QString KV_GROUP_ID;
// The media group "主KV2019214"; the text is not hexadecimal and is used as it stands.
ZV_EXPORT extern const QString KV2019_GROUP_ID;
// Registry id of the split-media group.
ZV_EXPORT extern const QString SPLITMEDIA_GROUP_ID;

// Resource ids of the cells of a generated LED cabinet grid: cell (i, j) takes i * rows + j.
ZV_EXPORT extern const QStringList g_BoxBodyCellIds;

// Splicing layout id to name ("1x1" ... "4x1").
ZV_EXPORT extern const QMap<int, QString> g_SplicingNames;

// Ids of the sync requests a host asks its related hosts before a synchronised operation.
ZV_EXPORT extern const QList<int> g_SyncRequestIds;

// Media type bit to its comma-separated, lower-case file extensions.
ZV_EXPORT extern const QMap<int, QString> g_MediaTypeExtensions;

// Key-picture shortcut text to the id of the pre-plan holding it (empty: no holder).
ZV_EXPORT extern QMap<QString, QString> g_KVShortcutItems;

// One bit of a 64-bit change mask (the mask with that bit set) to a render effect type.
ZV_EXPORT extern const QMap<quint64, int> g_EffectChangeFlags;

// Command number of the serial protocol test to the leading bytes of its frame.
ZV_EXPORT extern const QMap<int, QByteArray> g_ComProtocolFrames;

ZV_EXPORT extern const QString PROJECT_BACKUP_DIR;
ZV_EXPORT extern const QString PROJECT_TEMP_SUFFIX;
ZV_EXPORT extern const QString TABLE_COPY_MIME;
ZV_EXPORT extern const QStringList g_LotteryImageFilters;

// Output sizes offered by the office settings, largest first.
ZV_EXPORT extern const QVector<QSize> g_OfficeResolutions;

// Look-ups over the tables above.
namespace ZConstTables {

// Name of a splicing layout; empty text for an unknown id.
ZV_EXPORT QString splicingName(int id);
// Id of a stored splicing name: a missing value reads as "1x1", a name not in the table as 0.
ZV_EXPORT int splicingId(const QString &name, bool present = true);

ZV_EXPORT bool isSyncRequest(int id);

// Type bit of a file by its lower-cased suffix, walking the types in ascending bit order; 0 when none.
ZV_EXPORT int mediaTypeOfFile(const QString &fileName);
ZV_EXPORT QStringList extensionsOfType(int type);
ZV_EXPORT QStringList allExtensions();

// Pre-plan shortcut slot 0..2 to "Alt+1".."Alt+3"; any other slot to empty text.
ZV_EXPORT QString kvShortcutText(int slot);
// Slot of a shortcut text; -1 for none.
ZV_EXPORT int kvShortcutSlot(const QString &text);
using AliveCheck = std::function<bool(const QString &id)>;
// Holder of an entry; a holder that is no longer alive is cleared and counts as none.
ZV_EXPORT QString kvShortcutHolder(const QString &text, const AliveCheck &isAlive);
// Makes holderId the holder of the shortcut of the slot (-1: gives its shortcut up). The entry it
// held before is released. Returns the id of the earlier holder that lost the shortcut, or empty.
ZV_EXPORT QString assignKVShortcut(const QString &holderId, int slot, const AliveCheck &isAlive);
// Releases every entry held by the id.
ZV_EXPORT void releaseKVShortcuts(const QString &holderId);

// Effect types whose bit is set in the mask, in ascending bit order.
ZV_EXPORT QList<int> effectTypesOfMask(quint64 mask);

// Frame of a serial test command: leading bytes, the arguments (one byte each), a checksum byte
// (sum of all bytes before it, modulo 256), then 13 and 10. Empty for an unknown command.
ZV_EXPORT QByteArray comProtocolFrame(const QList<int> &command);

} // namespace ZConstTables
