#pragma once

#include <QList>
#include <QObject>
#include <any>
#include <initializer_list>

class QEvent;

namespace stagetest {

// Records the messages of some ids, in delivery order, each read in its id's declared form (see
// zvtest::MessageRecord).
class Probe : public QObject
{
public:
    struct Message
    {
        int id;
        QObject *sender;
        std::any payload;
    };
    explicit Probe(std::initializer_list<int> ids);
    ~Probe() override;
    QList<int> ids() const;
    int count(int id) const;
    // The payload of the n-th message of that id, as T (default when absent or of another type).
    template <class T>
    T payloadOf(int id, int n = 0) const
    {
        for (const Message &m : messages) {
            if (m.id == id && n-- == 0) {
                const T *value = std::any_cast<T>(&m.payload);
                return value ? *value : T();
            }
        }
        return T();
    }
    QList<Message> messages;

protected:
    void customEvent(QEvent *event) override;

private:
    QList<int> m_ids;
};

} // namespace stagetest
