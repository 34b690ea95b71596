#include "base/common/widgets/zmirrorretreat.h"

#include <QDataStream>

ZMirrorRetreat::ZMirrorRetreat()
    : QObject(nullptr)
    , m_current(std::make_shared<State>())
    , m_oldest(m_current)
{
}

ZMirrorRetreat::~ZMirrorRetreat()
{
    // Unlink iteratively so a long chain is not freed by deep recursion.
    std::shared_ptr<State> node = std::move(m_oldest);
    m_current.reset();
    while (node) {
        std::shared_ptr<State> next = std::move(node->next);
        node = std::move(next);
    }
}

void ZMirrorRetreat::setCallbacks(StreamCallback load, StreamCallback save)
{
    m_load = std::move(load);
    m_save = std::move(save);
}

void ZMirrorRetreat::start()
{
    m_started = true;
}

void ZMirrorRetreat::writeSnapshot(State &state)
{
    {
        QDataStream stream(&state.data, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_12);
        if (m_save)
            m_save(stream);
    }
    // A written snapshot is never null, even when the editor wrote nothing.
    if (state.data.isNull())
        state.data = QByteArray("", 0);
}

void ZMirrorRetreat::readSnapshot(const State &state)
{
    QDataStream stream(state.data);
    stream.setVersion(QDataStream::Qt_5_12);
    if (m_load)
        m_load(stream);
}

void ZMirrorRetreat::record()
{
    if (!m_recordingAllowed || !m_started)
        return;
    if (m_current->data.isNull())
        writeSnapshot(*m_current);

    auto node = std::make_shared<State>();
    node->prev = m_current;
    m_current->next = node; // drops the old redo branch
    m_current = node;

    if (m_position + 1 > m_limit) {
        m_oldest = m_oldest->next;
        m_oldest->prev.reset();
    } else {
        ++m_position;
    }
}

void ZMirrorRetreat::undo()
{
    std::shared_ptr<State> previous = m_current->prev.lock();
    if (!previous)
        return;
    m_recordingAllowed = false;
    if (m_current->data.isNull())
        writeSnapshot(*m_current);
    m_current = previous;
    readSnapshot(*m_current);
    --m_position;
    m_recordingAllowed = true;
}

void ZMirrorRetreat::redo()
{
    if (!m_current->next)
        return;
    m_recordingAllowed = false;
    m_current = m_current->next;
    readSnapshot(*m_current);
    ++m_position;
    m_recordingAllowed = true;
}

bool ZMirrorRetreat::isOldest() const
{
    return m_current->prev.expired();
}

bool ZMirrorRetreat::isNewest() const
{
    return !m_current->next;
}
