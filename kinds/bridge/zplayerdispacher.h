#pragma once

#include <QMetaObject>
#include <atomic>

#include "base/common/zdispacher.h"

class ZCrossProcessTransfer;

// What both players' dispatchers share: the transfer's outcome kept and passed on, frames written
// on the transfer's thread, and the item's quit. Lives on the item's thread.
class ZV_EXPORT ZPlayerDispacher : public Dispacher
{
    Q_OBJECT

public:
    using Dispacher::Dispacher;
    // The last holder gone: the transfer is ended unless quit was asked already, so that no
    // player outlives the items that used it.
    ~ZPlayerDispacher() override;

    // Ends the transfer: fail with an empty reason on its thread; also when it comes before the
    // transfer was bound to this dispatcher.
    void quit();
    // Whether quit was asked for; any thread.
    bool quitRequested() const { return m_quit.load(); }

    // Whether transDone has come, and with what.
    bool hasOutcome() const { return m_done; }
    int outcome() const { return m_result; }
    QString outcomeText() const { return m_reason; }
    // Connects the slot (int result, QString reason) to transDone; an outcome out already is
    // delivered to it as well, queued on the context's thread.
    template <typename Slot> void connectOutcome(QObject *context, Slot slot)
    {
        connect(this, &ZPlayerDispacher::transDone, context, slot);
        if (m_done)
            QMetaObject::invokeMethod(
                context, [slot, r = m_result, t = m_reason]() mutable { slot(r, t); }, Qt::QueuedConnection);
    }

signals:
    void transDone(int result, QString reason);

protected:
    // Keeps the transfer's outcome and passes it on; called by bindReceiver of the subclasses.
    void bindOutcome(ZCrossProcessTransfer *transfer);
    // Queues one frame to the transfer; written when its player is connected.
    void sendFrame(const QByteArray &frame);

private:
    std::atomic<bool> m_quit{false};
    bool m_done = false;
    int m_result = 1;
    QString m_reason;
};
