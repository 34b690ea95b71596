#include "cmdprogramfileclone.h"

#include "zdatapack.h"
#include "zpointrect.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

Clone::Clone(const QString &newGuid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &position)
    : ZCMD::ZCommandAction(), m_guid(newGuid), m_source(sourceGuid), m_media(mediaGuid), m_position(position)
{
}

void Clone::redo()
{
    auto *source = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_source));
    if (!source)
        return setResult(QVariant::fromValue<ZProgramFileItemBase *>(nullptr));
    ZDataPack bound = source->pack();
    bound.updateBoundValuesRecursive();
    ZDataPack pack = bound.clone();
    pack.setValue(QStringLiteral("guid"), m_guid);
    pack.setValue(QStringLiteral("position"), pointRectToString(m_position));
    return setResult(QVariant::fromValue(source->clone(pack, nullptr, false, QStringLiteral("invalid"))));
}

} // namespace ProgramFile
} // namespace CmdImpl
