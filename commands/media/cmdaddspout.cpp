#include "cmdaddspout.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zmediacreation.h"
#include "zmediagroup.h"
#include "zsafeobjectregistry.h"
#include "zspoutmediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddSpout> addSpoutRegistration(AddSpout::TypeId);
}

AddSpout::AddSpout(const QString &guid, ZMediaGroup *group, const st_SpoutSenderStru &sender)
    : m_guid(guid), m_group(group), m_sender(sender)
{
    writeArg(0, m_guid);
    writeObjectArg(1, group);
    ZDataPack record = writeRecordArg(2);
    m_sender.pack(record);
    addObjectPrecondition(1, m_group);
}

AddSpout::AddSpout(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack record = readRecordArg(2);
    if (record.isValid())
        m_sender.unpack(record);
    addObjectPrecondition(1, m_group);
}

void AddSpout::redo()
{
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_item = registerMadeItem(ZSpoutMediaItem::create(m_guid, m_sender, m_group));
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
