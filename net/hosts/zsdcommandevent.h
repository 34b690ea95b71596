#pragma once

#include <QEvent>

#include "zcommandmanager.h"
#include "zdatapack.h"

// Event 2520: a command another host sent, as the network client received it.
class ZV_EXPORT ZSDCommandEvent : public QEvent
{
public:
    static constexpr int EventType = 2520;

    ZSDCommandEvent(int commandType, const ZDataPack &pack, const ZCMD::ZCommandOrigin &origin);
    ~ZSDCommandEvent() override;

    int commandType() const { return m_commandType; }
    ZDataPack pack() const { return m_pack; }
    ZCMD::ZCommandOrigin origin() const { return m_origin; }

private:
    int m_commandType = 0;
    ZDataPack m_pack;
    ZCMD::ZCommandOrigin m_origin;
};
