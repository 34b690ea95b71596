#include "znetfuture.h"

ZNetFuture::ZNetFuture(QObject *parent)
    : QObject(parent)
{
}

ZNetFuture::~ZNetFuture() = default;

void ZNetFuture::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result = result;
    emit finished();
}
