#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>
#include <tuple>
#include <utility>

#include "base/core/zanydataevent.h"
#include "base/core/znetdata.h"
#include "drivers/hosts/zsdnetwork.h"

// The connection name that a message of the multi-host network carries: a plain name (1103),
// (name, names, connected) (2515), (record, name) (2516, 2517) or (before, after, name) (2518).
// Empty for another payload.
inline QString networkMessageName(QEvent *event)
{
    auto *data = dynamic_cast<ZAnyDataEvent *>(event);
    if (!data)
        return QString();
    if (data->holds<QString>())
        return data->value<QString>();
    if (data->holds<std::tuple<QString, QStringList, bool>>())
        return std::get<0>(data->value<std::tuple<QString, QStringList, bool>>());
    if (data->holds<ZNetFoundMessage>())
        return std::get<1>(data->value<ZNetFoundMessage>());
    if (data->holds<ZNetChangedMessage>())
        return std::get<2>(data->value<ZNetChangedMessage>());
    return QString();
}
