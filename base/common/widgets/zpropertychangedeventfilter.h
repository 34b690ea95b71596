#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "base/core/zglobal.h"

// Calls a callback with the name and new value of every dynamic property change.
class ZV_EXPORT ZPropertyChangedEventFilter : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(QString, QVariant)>;

    ZPropertyChangedEventFilter(QObject *watched, Callback callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Callback m_callback;
};
