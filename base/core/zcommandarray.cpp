#include "base/core/zcommandarray.h"

namespace ZCMD {

ZCommandArray::ZCommandArray() = default;

void ZCommandArray::redo()
{
    const QList<ZCommandPtr> list = m_commands;
    for (const ZCommandPtr &command : list)
        command->redo();
}

void ZCommandArray::undo()
{
    const QList<ZCommandPtr> list = m_commands;
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        (*it)->undo();
}

bool ZCommandArray::isSame(const ZCommandBase &other) const
{
    if (!ZCommandBase::isSame(other))
        return false;
    const auto *array = dynamic_cast<const ZCommandArray *>(&other);
    if (!array || array->m_commands.size() != m_commands.size())
        return false;
    for (int i = 0; i < m_commands.size(); ++i) {
        if (!m_commands.at(i)->isSame(*array->m_commands.at(i)))
            return false;
    }
    return true;
}

} // namespace ZCMD
