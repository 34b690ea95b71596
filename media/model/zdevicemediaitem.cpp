#include "zdevicemediaitem.h"

#include "izorvanemedia.h"
#include "zshowengine.h"

QStringList ZDeviceMediaItem::deviceNameParts() const
{
    QStringList parts = m_deviceText.split(QLatin1Char(','));
    parts.append(m_secondText);
    return parts;
}

long ZDeviceMediaItem::openCore(IZorvaneMedia *core)
{
    if (!core)
        return 1;
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(core);
    if (!ops)
        return -1;
    ops->Close();
    const HRESULT result = ops->Open(1);
    return result < 0 ? int(result) : 0;
}

void ZDeviceMediaItem::updateFromPack(const ZDataPack &pack)
{
    Q_UNUSED(pack)
}
