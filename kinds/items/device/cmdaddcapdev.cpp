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

AddCapDev::AddCapDev(const QString &guid, const QString &groupGuid, const QStringList &description)
    : m_guid(guid), m_groupGuid(groupGuid)
{
    for (int i = 0; i < descriptionKeys().size(); ++i)
        m_description.append(description.value(i));
    writeArg(0, m_guid);
    writeArg(1, m_groupGuid);
    ZDataPack record = writeRecordArg(2);
    for (int i = 0; i < descriptionKeys().size(); ++i)
        record.setValue(descriptionKeys().at(i), m_description.at(i));
}

AddCapDev::AddCapDev(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_groupGuid);
    const ZDataPack record = readRecordArg(2);
    for (const QString &key : descriptionKeys())
        m_description.append(record.isValid() ? record.value(key).toString() : QString());
}

void AddCapDev::redo()
{
    traceMediaCommand("AddCapDev", "redo");
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid)) {
        auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_groupGuid));
        m_item = registerMadeItem(ZDeviceMediaItem::create(m_guid, m_description, group));
    }
    setResult(QVariant::fromValue<QObject *>(m_item));
}

void AddCapDev::undo()
{
    traceMediaCommand("AddCapDev", "undo");
}

} // namespace Media
} // namespace CmdImpl
