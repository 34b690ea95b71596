#include "actions/commands/cmdlayeradd.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Layer {

Add::Add(ZProgramItem *program, int index)
    : m_program(program), m_name(program ? program->uniqueLayerName() : QString()),
      m_guid(ZSafeObjectRegistry::createGuid()), m_index(index)
{
    writeFields(*this);
}

Add::Add(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Add::redo()
{
    ZProgramItem *program = m_program;
    if (!program)
        return;
    m_layer = program->addLayer(m_guid, m_name, m_index < -1 ? 0 : m_index);
}

} // namespace Layer
} // namespace CmdImpl
