#include "cmdaddsubtitle.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zmediacreation.h"
#include "zmediagroup.h"
#include "zsafeobjectregistry.h"
#include "zsubtitlemediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddSubtitle> addSubtitleRegistration(AddSubtitle::TypeId);
}

AddSubtitle::AddSubtitle(const QString &guid, ZMediaGroup *group, const st_SubtitleMediaStru &settings)
    : m_guid(guid), m_group(group), m_settings(settings)
{
    writeArg(0, m_guid);
    writeObjectArg(1, group);
    ZDataPack record = writeRecordArg(2);
    m_settings.pack(record);
    addObjectPrecondition(1, m_group);
}

AddSubtitle::AddSubtitle(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack record = readRecordArg(2);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(1, m_group);
}

void AddSubtitle::redo()
{
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_item = registerMadeItem(ZSubtitleMediaItem::create(m_guid, m_settings, m_group));
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
