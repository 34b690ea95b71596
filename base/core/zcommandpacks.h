#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "base/core/zdatapack.h"

class QPixmap;
#include "base/core/zglobal.h"

namespace ZCMD {

// Appends a new child to the parent and stores its index under the key of the position.
ZV_EXPORT ZDataPack appendIndexedChild(ZDataPack parent, int position);
// The child whose index the position holds; a null pack when missing or out of range.
ZV_EXPORT ZDataPack indexedChild(const ZDataPack &parent, int position);

// String lists as the element values of a list argument, and back.
ZV_EXPORT QVariantList toVariantList(const QStringList &strings);
ZV_EXPORT QStringList toStringList(const QVariantList &values);

// A string map as a list argument of the pack: one entry per key, in key order, with the key at
// position 0 and the value at position 1.
ZV_EXPORT void writeStringMap(ZDataPack pack, int position, const QMap<QString, QString> &map);
// Empty when the position is missing, names no child, or its list is longer than a list may be.
ZV_EXPORT QMap<QString, QString> readStringMap(const ZDataPack &pack, int position);

// A picture as packs carry it: PNG bytes (empty for a null picture), and back (null for bytes
// that are no picture or one with a side over MaxPictureSide, refused before its pixels are made).
constexpr int MaxPictureSide = 4096;
ZV_EXPORT QByteArray pictureBytes(const QPixmap &picture);
ZV_EXPORT QPixmap pictureFromBytes(const QByteArray &bytes);

} // namespace ZCMD
