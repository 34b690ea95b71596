#include "model/stage/zetamonitoritem.h"

ZetaMonitorItem::ZetaMonitorItem(const QString &id, QObject *parent)
    : ZScreenItem(id, parent), m_zetaInfo(QSharedPointer<st_ZetaMonitorInfoStru>::create())
{
    m_zetaInfo->guid = id;
    m_zetaInfo->transform = ScreenTransformNone;
    m_info = m_zetaInfo;
}

ZetaMonitorItem::~ZetaMonitorItem()
{
    m_zetaInfo.reset();
}

void ZetaMonitorItem::bindZetaOutput(int card, int port)
{
    m_zetaInfo->cardID = card;
    m_zetaInfo->portID = port;
}
