#include "stageprobe.h"

#include <gtest/gtest.h>

#include "base/core/zmsgengine.h"
#include "base/core/zshowengine.h"
#include "zvmessagerecord.h"

namespace stagetest {

Probe::Probe(std::initializer_list<int> ids) : m_ids(ids)
{
    for (int id : m_ids)
        ZMsgEngine::instance()->subscribe(this, id);
}

Probe::~Probe()
{
    for (int id : m_ids)
        ZMsgEngine::instance()->unsubscribe(this, id);
}

QList<int> Probe::ids() const
{
    QList<int> result;
    for (const Message &m : messages)
        result << m.id;
    return result;
}

int Probe::count(int id) const
{
    return int(std::count_if(messages.begin(), messages.end(), [id](const Message &m) { return m.id == id; }));
}

void Probe::customEvent(QEvent *event)
{
    if (!m_ids.contains(int(event->type())))
        return;
    const zvtest::MessageRecord record = zvtest::readMessage(event);
    messages.append({int(event->type()), record.sender, record.payload});
}

} // namespace stagetest

namespace stagetest {

// Without a test of its own installing one, no engine is loaded: the stages keep no targets.
class NoEngine : public ::testing::Environment
{
public:
    void SetUp() override { ZShowEngine::setPlayer(nullptr); }
};

[[maybe_unused]] ::testing::Environment *const noEngine = ::testing::AddGlobalTestEnvironment(new NoEngine);

} // namespace stagetest
