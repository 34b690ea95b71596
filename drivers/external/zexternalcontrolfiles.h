#pragma once

#include <QString>
#include <QtGlobal>

#include "base/core/zglobal.h"

class ZDataPack;

// The mapping files share one form: one line of Base64 text of a pack's binary form, root
// "ExternalControlCfg" with the attributes "device" and "version".

// The application data folder followed by the name when path is empty, else path.
ZV_EXPORT QString externalConfigPath(const QString &path, const QString &defaultName);
// Writes the pack as one Base64 line through QSaveFile; false (the old file kept) on failure.
ZV_EXPORT bool writeExternalConfigFile(const QString &path, const ZDataPack &pack);
// The largest mapping file read (a mapping of every action of every device is a few hundred kB).
constexpr qint64 MaxExternalConfigBytes = 4 * 1024 * 1024;
// The pack of the file; false when it is no regular file, is larger than MaxExternalConfigBytes,
// cannot be read, is empty or does not decode.
ZV_EXPORT bool readExternalConfigFile(const QString &path, ZDataPack *pack);
// A new root pack for the device and version.
ZV_EXPORT ZDataPack externalConfigRoot(const QString &device, const QString &version);
// A new "cfgItem" of the action, appended to the root; the caller adds the binding's fields.
ZV_EXPORT ZDataPack appendExternalConfigItem(ZDataPack &root, int id);
// Whether the pack is a root of that device and version.
ZV_EXPORT bool isExternalConfigRoot(const ZDataPack &pack, const QString &device, const QString &version);
