#include "zlauncherentrances.h"

#include <QColor>
#include <QUuid>

#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/table/cmdaddtable.h"
#include "actions/media/cmdaddtimer.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zuitables.h"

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

template <class T>
Command plain()
{
    return [](const QString &guid, ZMediaGroup *group) { return new T(guid, group); };
}

Command timer(bool countDown)
{
    return [countDown](const QString &guid, ZMediaGroup *group) {
        return new CmdImpl::Media::AddTimer(guid, group, countDown);
    };
}

// The icons the kinds give their own items
const QMap<int, QString> &kindIcons()
{
    static const QMap<int, QString> icons = {
        {0x800, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock2.png")},
        {0x8000000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_huancaizi.png")},
        {0x200000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock.png")},
        {0x40000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_countdown.png")},
        {0x400000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_countdown2.png")},
        {0x100000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_weather.png")},
        {0x1000000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_goods.png")},
        {0x20000000, QStringLiteral(":/mediaitem/Resources/mediaItem/icon_boxBodyS.png")},
    };
    return icons;
}

} // namespace zlauncherentrances

QString ZvEntranceIconPath(int type)
{
    // The concrete kind's own small icon where it has one; the tile's picture comes from the
    // type's thumbnail either way
    return zlauncherentrances::kindIcons().value(type, g_MediaTypeIcons.value(type));
}

int ZvFillEntranceCreators()
{
    using namespace zlauncherentrances;
    const QList<QPair<int, Command>> kinds = {
        {0x800, plain<CmdImpl::Media::AddNumClock>()},
        {0x200000, plain<CmdImpl::Media::AddSimClock>()},
        {0x40000, timer(true)},
        {0x400000, timer(false)},
        {0x80000, plain<CmdImpl::Media::AddTable>()},
        {0x100000, plain<CmdImpl::Media::AddWeather>()},
        {0x1000000, plain<CmdImpl::Media::AddLottery>()},
        {0x8000000, plain<CmdImpl::Media::AddColorfulWord>()},
        {0x20000000, plain<CmdImpl::Media::AddBoxBody>()},
    };
    auto &creators = ZEntranceMeidaItem::entranceCreators();
    const int before = int(creators.size());
    creators.clear();
    for (const auto &kind : kinds) {
        const int type = kind.first;
        const Command command = kind.second;
        creators.insert(type, [type, command](ZMediaGroup *group) {
            st_EntryMeidaInfo info;
            info.name = ZMediaManager::typeName(type);
            info.type = type;
            info.iconPath = ZvEntranceIconPath(type);
            // The digital clock's and the art text's tiles: the kind's icon on a plate of its colour
            if (type == 0x800)
                info.color = QColor(118, 188, 177, 255);
            else if (type == 0x8000000)
                info.color = QColor(QStringLiteral("#4a6e6e"));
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
