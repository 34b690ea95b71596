#include "kinds/bridge/zplayerdispacher.h"

#include "kinds/bridge/zcrossprocesstransfer.h"

ZPlayerDispacher::~ZPlayerDispacher()
{
    if (!m_quit.load())
        quit();
}

void ZPlayerDispacher::quit()
{
    m_quit.store(true);
    emit send([](Receiver *receiver) {
        if (auto *transfer = qobject_cast<ZCrossProcessTransfer *>(receiver))
            transfer->fail(QString());
    });
}

void ZPlayerDispacher::bindOutcome(ZCrossProcessTransfer *transfer)
{
    connect(transfer, &ZCrossProcessTransfer::transDone, this, [this](int result, const QString &reason) {
        m_done = true;
        m_result = result;
        m_reason = reason;
        emit transDone(result, reason);
    });
}

void ZPlayerDispacher::sendFrame(const QByteArray &frame)
{
    emit send([frame](Receiver *receiver) {
        if (auto *transfer = qobject_cast<ZCrossProcessTransfer *>(receiver))
            transfer->sendFrame(frame);
    });
}
