#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "base/core/zorderedmap.h"

// A key bound to a live object's property: reads call the getter, writes call the setter.
struct ZBinding
{
    std::function<QVariant()> getter;
    std::function<void(const QVariant &)> setter;
};

using ZBindingMap = ZOrderedMap<QString, ZBinding>;
