#include "actions/commands/cmdlayeradd.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Layer {

Add::Add(ZProgramItem *program, int index)
    : m_program(program), m_name(program ? program->uniqueLayerName() : QString()),
      m_guid(ZSafeObjectRegistry::createGuid()), m_index(index)
{
    writeArg(0, m_guid);
    writeObjectArg(1, program);
    writeArg(2, m_name);
    writeArg(3, index);
    addObjectPrecondition(1, m_program);
}

Add::Add(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(2, m_name);
    readArg(3, m_index);
    addObjectPrecondition(1, m_program);
}

void Add::redo()
{
    if (!m_program)
        return;
    m_layer = m_program->addLayer(m_guid, m_name, m_index < -1 ? 0 : m_index);
}

} // namespace Layer
} // namespace CmdImpl
