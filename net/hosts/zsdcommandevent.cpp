#include "zsdcommandevent.h"

ZSDCommandEvent::ZSDCommandEvent(int commandType, const ZDataPack &pack, const ZCMD::ZCommandOrigin &origin)
    : QEvent(QEvent::Type(EventType)), m_commandType(commandType), m_pack(pack), m_origin(origin)
{
}

ZSDCommandEvent::~ZSDCommandEvent() = default;
