#include "zlauncherentrances.h"

#include <QDebug>
#include <QUuid>

#include "base/core/zcommandmanager.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace zlauncherentrances {

using Command = std::function<ZCMD::ZCommandBase *(const QString &guid, ZMediaGroup *group)>;

// The item the command made under the GUID, null when it made none.
ZMediaItemBase *made(const Command &command, const QString &guid, ZMediaGroup *group)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(command(guid, group)));
    return dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
}

// An entrance's GUID follows from its kind, so every host names it alike.
QString entranceGuid(int type)
{
    static const QUuid space(QStringLiteral("{8a0f3c52-5d2e-4b8e-9a51-2f4c7e61d0b3}"));
    return QUuid::createUuidV5(space, QString::number(type, 16)).toString().toUpper();
}

} // namespace zlauncherentrances

QString ZvEntranceIconPath(int type)
{
    // The concrete kind's own small icon where it has one; the tile's picture comes from the
    // type's thumbnail either way
    return ZMediaKinds::find(type) ? ZMediaKinds::entranceIcon(type) : ZMediaKinds::typeIcon(type);
}

int ZvFillEntranceCreators()
{
    using namespace zlauncherentrances;
    auto &creators = ZEntranceMeidaItem::entranceCreators();
    const int before = int(creators.size());
    creators.clear();
    for (const int type : ZMediaKinds::entranceKinds()) {
        const ZMediaKindInfo *kind = ZMediaKinds::find(type);
        const Command command = *kind->addCommand;
        if (!command) {
            qWarning().noquote() << QStringLiteral("media kind 0x%1 has an entrance but no add command").arg(type, 0, 16);
            continue;
        }
        creators.insert(type, [type, command](ZMediaGroup *group) {
            st_EntryMeidaInfo info;
            info.name = ZMediaManager::typeName(type);
            info.type = type;
            info.iconPath = ZvEntranceIconPath(type);
            // A kind with a tile colour shows its icon on a plate of that colour
            info.color = ZMediaKinds::tileColour(type);
            ZMediaItemBase *entry = ZEntranceMeidaItem::create(
                FriendAccess<ZMediaManager>(), info, group, entranceGuid(type),
                [command](const QString &guid, ZMediaGroup *target) { return made(command, guid, target); });
            // Found by its GUID, as a drag out of the library names it
            if (ZMediaManager *manager = ZMediaManager::instance())
                manager->registerCreatedItem(entry);
        });
    }
    return before;
}
