#pragma once

#include <QMap>
#include <QStringList>

#include "base/core/zglobal.h"

class QByteArray;
class ZNetPointer;

namespace CmdImpl {
namespace UserCommand {

// GUID maps of copies: source object GUID -> the GUID its copy bears. "Mapping" a GUID adds it
// with a fresh GUID only when the map has no entry for it.

// The stored programs of the pre-plan: programs, layers, files, their clone ids and time-line
// instructions. Nothing when no pre-plan bears the GUID; a second call adds nothing.
ZV_EXPORT void fillPreplanGuidMap(const QString &preplanGuid, QMap<QString, QString> &map);
// The real stage's programs, the pre-plans they came from and their objects; never overwrites.
ZV_EXPORT void fillOutputGuidMap(QMap<QString, QString> &map);
// The pre-edit stage's programs and their objects. Each pre-plan they came from is set (over
// any earlier entry) to the next of the new GUIDs, a fresh one when the list runs out, so that
// no two pre-plans share a GUID.
ZV_EXPORT void fillPreeditGuidMap(const QStringList &newGuids, QMap<QString, QString> &map);

// A map in the data-stream form hosts exchange (Qt 5.12): a 32-bit count, then key and value of
// each entry from the last key to the first.
ZV_EXPORT QByteArray guidMapBytes(const QMap<QString, QString> &map);
// False, with the map untouched, when the bytes are not such a map.
ZV_EXPORT bool readGuidMapBytes(const QByteArray &bytes, QMap<QString, QString> &map);
// The group's map agreed at the step of the point (this host's own after a time-out or when the
// bytes that came back are no map). Main thread; the wait runs the event loop.
ZV_EXPORT QMap<QString, QString> agreeGuidMap(ZNetPointer &point, int timeoutMs, int step,
                                              const QMap<QString, QString> &map);

} // namespace UserCommand
} // namespace CmdImpl
