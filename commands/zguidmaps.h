#pragma once

#include <QMap>
#include <QStringList>

#include "zglobal.h"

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

} // namespace UserCommand
} // namespace CmdImpl
