#include "kinds/items/device/cmdaddcapdev.h"

#include "base/core/zdatapack.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "kinds/items/zmediacommandtrace.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

const QStringList &AddCapDev::descriptionKeys()
{
    static const QStringList keys{QStringLiteral("_name"), QStringLiteral("_videoPath"), QStringLiteral("_audioPath"),
                                  QStringLiteral("_otherInfo"), QStringLiteral("_params")};
    return keys;
}

void CapDevDescription::pack(ZDataPack &pack) const
{
    for (int i = 0; i < AddCapDev::descriptionKeys().size(); ++i)
        pack.setValue(AddCapDev::descriptionKeys().at(i), texts.value(i));
}

void CapDevDescription::unpack(const ZDataPack &pack)
{
    texts.clear();
    for (const QString &key : AddCapDev::descriptionKeys())
        texts.append(pack.value(key).toString());
}

AddCapDev::AddCapDev(const QString &guid, const QString &groupGuid, const QStringList &description)
    : m_guid(guid), m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid))
{
    for (int i = 0; i < descriptionKeys().size(); ++i)
        m_description.texts[i] = description.value(i);
    writeFields(*this);
}

AddCapDev::AddCapDev(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddCapDev::redo()
{
    traceMediaCommand("AddCapDev", "redo");
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid)) {
        m_item = registerMadeItem(ZDeviceMediaItem::create(m_guid, m_description.texts, m_group));
    }
    setResult(QVariant::fromValue<QObject *>(m_item));
}

void AddCapDev::undo()
{
    traceMediaCommand("AddCapDev", "undo");
}

} // namespace Media
} // namespace CmdImpl
