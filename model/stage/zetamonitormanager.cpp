#include "model/stage/zetamonitormanager.h"

#include "model/stage/st_zetamonitorinfostru.h"
#include "base/core/izetacards.h"
#include "model/stage/zmonitoritem.h"

ZetaMonitorManager::ZetaMonitorManager()
{
    Instance<ZetaMonitorManager>::autoRelease = true;
}

ZDataPack ZetaMonitorManager::packLayout() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("Zeta"));
    pack.appendChild(packMonitors());
    pack.appendChild(packScreens());
    pack.appendChild(zetaCards()->saveCards());
    return pack;
}

void ZetaMonitorManager::loadLayout(ZDataPack pack)
{
    const ZDataPack layout = firstChildNamed(pack, QStringLiteral("Zeta"));
    if (!layout.isValid())
        return;
    const ZDataPack screens = firstChildNamed(layout, QStringLiteral("Screens"));
    if (screens.isValid())
        loadScreens(screens);
    const ZDataPack cards = firstChildNamed(layout, QStringLiteral("Cards"));
    if (cards.isValid())
        zetaCards()->loadCards(cards);
}

void ZetaMonitorManager::loadMonitors(ZDataPack pack)
{
    Q_UNUSED(pack)
}

void ZetaMonitorManager::loadScreens(ZDataPack pack)
{
    IMonitorContainer *container = monitorSet();
    for (const ZDataPack &child : pack.children()) {
        st_ZetaMonitorInfoStru record;
        record.unpack(child);
        QStringList taken;
        for (ZMonitorItem *screen : screenList())
            taken << screen->getInfo().name;
        // A stored name stays unless it is empty or taken
        if (record.name.isEmpty() || taken.contains(record.name))
            record.name = nextScreenName();
        if (container)
            container->createScreen(record);
    }
}

void ZetaMonitorManager::customEvent(QEvent *event)
{
    Q_UNUSED(event)
}
