#pragma once

#include <QList>
#include <QObject>
#include <cstddef>
#include <tuple>

#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"

namespace zvtest {

namespace messagelog {
template <int>
using Senders = QList<QObject *>;
} // namespace messagelog

// Subscribes to the message ids given and keeps what each message carried, read in the form its id
// declares (zmsg::read): a message posted in another form is kept as an empty read (a null
// pointer, an empty optional, false), so a test sees the mismatch instead of missing it.
template <int... Ids>
class MessageLog : public QObject
{
public:
    MessageLog() { (ZMsgEngine::instance()->subscribe(this, Ids), ...); }
    ~MessageLog() override { ZMsgEngine::instance()->removeReceiver(this); }

    // The reads of the id's messages, in arrival order
    template <int Id>
    const QList<zmsg::ReadResult<Id>> &of() const
    {
        return std::get<indexOf<Id>()>(m_reads);
    }
    // How many messages of the id arrived
    template <int Id>
    int count() const
    {
        return of<Id>().size();
    }
    // The senders of the id's messages (Value forms only), in arrival order
    template <int Id>
    const QList<QObject *> &sendersOf() const
    {
        return std::get<indexOf<Id>()>(m_senders);
    }
    // The ids of every message kept, in arrival order
    const QList<int> &order() const { return m_order; }
    // Forgets every message kept
    void clear()
    {
        m_reads = {};
        m_senders = {};
        m_order.clear();
    }

protected:
    void customEvent(QEvent *event) override { (keep<Ids>(event), ...); }

private:
    template <int Id>
    static constexpr std::size_t indexOf()
    {
        constexpr int ids[] = {Ids...};
        for (std::size_t i = 0; i < sizeof...(Ids); ++i) {
            if (ids[i] == Id)
                return i;
        }
        return sizeof...(Ids);
    }

    template <int Id>
    void keep(const QEvent *event)
    {
        if (int(event->type()) != Id)
            return;
        m_order.append(Id);
        std::get<indexOf<Id>()>(m_reads).append(zmsg::read<Id>(event));
        if constexpr (zmsg::isValue<Id>)
            std::get<indexOf<Id>()>(m_senders).append(zmsg::senderOf<Id>(event));
    }

    std::tuple<QList<zmsg::ReadResult<Ids>>...> m_reads;
    std::tuple<messagelog::Senders<Ids>...> m_senders;
    QList<int> m_order;
};

} // namespace zvtest
