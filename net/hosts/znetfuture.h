#pragma once

#include <QObject>
#include <QVariant>

#include "zglobal.h"

// The pending answer of a network request; finished is signalled once, on the reply or the
// time-out.
class ZV_EXPORT ZNetFuture : public QObject
{
    Q_OBJECT

public:
    explicit ZNetFuture(QObject *parent = nullptr);
    ~ZNetFuture() override;

    bool isFinished() const { return m_finished; }
    // The reply value; invalid after a time-out.
    QVariant result() const { return m_result; }
    // Stores the result and signals finished; later calls are ignored.
    void finish(const QVariant &result);

signals:
    void finished();

private:
    bool m_finished = false;
    QVariant m_result;
};
