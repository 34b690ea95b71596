#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "zdatapack.h"
#include "zglobal.h"

// A handler of a numbered request or command from another host: the network calls it with the
// asking connection and the pack; only the pack reaches the function.
class ZV_EXPORT OuterRequest
{
public:
    using Function = std::function<QVariant(ZDataPack)>;

    OuterRequest() = default;
    explicit OuterRequest(Function function) : m_function(std::move(function)) {}

    bool isValid() const { return bool(m_function); }
    // The function's answer; invalid for an empty handler.
    QVariant operator()(const QString &connectionName, const ZDataPack &pack) const
    {
        Q_UNUSED(connectionName)
        return m_function ? m_function(pack) : QVariant();
    }

private:
    Function m_function;
};
