#pragma once

#include <QMap>
#include <QVector>
#include <functional>

#include "surfaces/timeline/effects/zeffectattribute.h"
#include "base/core/zglobal.h"

class ZEffectItem;
class ZProgramFileItemBase;

// The catalogue entry of one time-effect kind.
struct _Definition
{
    std::function<ZEffectItem *(ZProgramFileItemBase *)> creator;
    std::function<QVector<double>(ZProgramFileItemBase *)> defaultValues;
    std::function<const QVector<_Attribute> &()> attributes;
};

// Time-effect id (0 to 25) -> definition, filled at start-up.
ZV_EXPORT QMap<int, _Definition> &effectItemCatalogue();
// A new item of the kind for the file, starting at the file's current values; null for an id the
// catalogue lacks. The caller owns it.
ZV_EXPORT ZEffectItem *createEffectItem(int id, ZProgramFileItemBase *file);
// The same with given start values (empty: zeros).
ZV_EXPORT ZEffectItem *createEffectItemWithValues(int id, ZProgramFileItemBase *file, QVector<double> values);
// The display name of a kind (empty for an unknown id).
ZV_EXPORT QString effectItemName(int id);
// The render effect type paired with the id in the effect catalogue's map (0: none).
ZV_EXPORT int renderEffectTypeOf(int id);
