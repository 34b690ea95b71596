#include "zcommandbase.h"

namespace ZCMD {

ZCommandBase::ZCommandBase(int id)
    : m_id(id)
{
}

ZCommandBase::~ZCommandBase() = default;

} // namespace ZCMD
