#pragma once

#include <QVariant>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;

namespace CmdImpl {

// The live program file item registered under the GUID; null for none or another kind of object.
ZV_EXPORT ZProgramFileItemBase *findFileItem(const QString &guid);
// The live program registered under the GUID; null for none or another kind of object.
ZV_EXPORT ZProgramItem *findProgramItem(const QString &guid);
// This host's clock two frames ahead, as offered at a sync point that agrees a clock.
ZV_EXPORT QVariant ownAgreedClock();
// The live layer registered under the GUID; null for none.
ZV_EXPORT ZProgramLayerItem *findLayer(const QString &guid);
// Gives the pre-edit program's users of the files' shared engine objects objects of their own
// before the files change. Main thread; may wait at a sync point.
ZV_EXPORT void prepareForPreedit(const QList<ZProgramFileItemBase *> &files);
// The file item under the GUID after prepareForPreedit ran for it (looked up again, as the wait
// may have removed it); null for none. Main thread.
ZV_EXPORT ZProgramFileItemBase *fileItemPreparedForPreedit(const QString &guid);
// "x1,y1,...,y4", each coordinate in its shortest exact form (10.5 stays 10.5, 1920 has no point).
ZV_EXPORT QString pointRectToShortText(const PointRect &rect);
// A destination as a command argument: its short text, and back (a text that is no quadrilateral
// gives what pointRectFromString gives).
ZV_EXPORT QVariant pointRectArg(const PointRect &rect);
ZV_EXPORT PointRect pointRectOfArg(const QVariant &text);

} // namespace CmdImpl
