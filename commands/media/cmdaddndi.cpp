#include "cmdaddndi.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zmediacreation.h"
#include "zmediagroup.h"
#include "zndimediaitem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddNDI> addNdiRegistration(AddNDI::TypeId);
}

AddNDI::AddNDI(const QString &guid, ZMediaGroup *group, const st_NDIConnectDataStru &source)
    : m_guid(guid), m_group(group), m_source(source)
{
    writeArg(0, m_guid);
    writeObjectArg(1, group);
    ZDataPack record = writeRecordArg(2);
    m_source.pack(record);
    addObjectPrecondition(1, m_group);
}

AddNDI::AddNDI(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack record = readRecordArg(2);
    if (record.isValid())
        m_source.unpack(record);
    addObjectPrecondition(1, m_group);
}

void AddNDI::redo()
{
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid)) {
        ZNdiMediaItem *item = ZNdiMediaItem::create(m_guid, m_source.sourceText(), m_group);
        item->rename(m_source._uiName, true);
        m_item = registerMadeItem(item);
    }
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
