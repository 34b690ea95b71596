#include "zlaunchertoolentries.h"

#include <QCoreApplication>

#include "cmdaddnumclock.h"
#include "zcommandmanager.h"
#include "zentrancemeidaitem.h"
#include "zmediagroup.h"
#include "zmediaitembase.h"
#include "zmediamanager.h"

namespace ZLauncherToolEntries {

const char *const ClockEntryGuid = "{3B7E2A51-90C4-4F6D-8E1B-6C0D2F4A9E37}";

namespace {

constexpr int ClockType = 0x800;

// The clock an entry makes: through the add command, so the library registers and announces it
// and the other hosts make the same clock under the same GUID
ZMediaItemBase *makeClock(const QString &guid, ZMediaGroup *group)
{
    const QVariant made =
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddNumClock(guid, group)));
    return qobject_cast<ZMediaItemBase *>(made.value<QObject *>());
}

void addClockEntry(ZMediaGroup *tools)
{
    st_EntryMeidaInfo entry;
    entry.name = QCoreApplication::translate("ZLauncherToolEntries", "数字时钟");
    entry.type = ClockType;
    entry.iconPath = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_clock2.png");
    entry.color = QColor(118, 188, 177, 255);
    ZMediaItemBase *made = ZEntranceMeidaItem::create(FriendAccess<ZMediaManager>(), entry, tools,
                                                      QString::fromLatin1(ClockEntryGuid), &makeClock);
    // Found by its GUID, as a drag out of the library names it (the manager logs a GUID in use)
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->registerCreatedItem(made);
}

} // namespace

void fill()
{
    auto &creators = ZEntranceMeidaItem::entranceCreators();
    if (!creators.contains(ClockType))
        creators.insert(ClockType, &addClockEntry);
}

} // namespace ZLauncherToolEntries
