#include "base/core/st_zetaport.h"

namespace {

void putInt(ZDataPack &pack, const char *key, qint32 value)
{
    pack.setValue(QLatin1String(key), value);
}

qint32 getInt(const ZDataPack &pack, const char *key)
{
    return pack.value(QLatin1String(key), 0).toInt();
}

bool getBool(const ZDataPack &pack, const char *key)
{
    return pack.value(QLatin1String(key), false).toBool();
}

} // namespace

void st_ZetaPort::pack(ZDataPack pack) const
{
    putInt(pack, "iCard", iCard);
    putInt(pack, "iPort", iPort);
    putInt(pack, "iActive", iActive);
    putInt(pack, "iWidth", iWidth);
    putInt(pack, "iHeight", iHeight);
    pack.setValue(QStringLiteral("sName"), sName);
    pack.setValue(QStringLiteral("sDisplayName"), sDisplayName);
}

void st_ZetaPort::unpack(const ZDataPack &pack)
{
    iCard = getInt(pack, "iCard");
    iPort = getInt(pack, "iPort");
    iActive = getInt(pack, "iActive");
    iWidth = getInt(pack, "iWidth");
    iHeight = getInt(pack, "iHeight");
    sName = pack.stringValue(QStringLiteral("sName"));
    sDisplayName = pack.stringValue(QStringLiteral("sDisplayName"));
}

QSharedPointer<st_ZetaPort> st_ZetaPort::clone() const
{
    return QSharedPointer<st_ZetaPort>(new st_ZetaPort(*this));
}

void st_ZetaColourPort::packColours(ZDataPack &pack) const
{
    putInt(pack, "m_nRBrightness", m_nRBrightness);
    putInt(pack, "m_nGBrightness", m_nGBrightness);
    putInt(pack, "m_nBBrightness", m_nBBrightness);
    putInt(pack, "m_nRContrast", m_nRContrast);
    putInt(pack, "m_nGContrast", m_nGContrast);
    putInt(pack, "m_nBContrast", m_nBContrast);
}

void st_ZetaColourPort::unpackColours(const ZDataPack &pack)
{
    m_nRBrightness = getInt(pack, "m_nRBrightness");
    m_nGBrightness = getInt(pack, "m_nGBrightness");
    m_nBBrightness = getInt(pack, "m_nBBrightness");
    m_nRContrast = getInt(pack, "m_nRContrast");
    m_nGContrast = getInt(pack, "m_nGContrast");
    m_nBContrast = getInt(pack, "m_nBContrast");
}

void st_ZetaInputPortInfo::pack(ZDataPack pack) const
{
    st_ZetaPort::pack(pack);
    putInt(pack, "portType", portType);
    putInt(pack, "m_connect_mode", m_connect_mode);
    putInt(pack, "m_screen", m_screen);
    pack.setValue(QStringLiteral("m_enableEdid"), m_enableEdid);
    putInt(pack, "m_customizeWidth", m_customizeWidth);
    putInt(pack, "m_customizeHeight", m_customizeHeight);
    putInt(pack, "m_width", m_width);
    putInt(pack, "m_height", m_height);
    putInt(pack, "m_input_mode", m_input_mode);
    putInt(pack, "m_nHotBackupEn", m_nHotBackupEn);
    putInt(pack, "m_nHotBackupCardID", m_nHotBackupCardID);
    putInt(pack, "m_nHotBackupPortID", m_nHotBackupPortID);
    packColours(pack);
}

void st_ZetaInputPortInfo::unpack(const ZDataPack &pack)
{
    st_ZetaPort::unpack(pack);
    portType = getInt(pack, "portType");
    m_connect_mode = getInt(pack, "m_connect_mode");
    m_screen = getInt(pack, "m_screen");
    m_enableEdid = getBool(pack, "m_enableEdid");
    m_customizeWidth = getInt(pack, "m_customizeWidth");
    m_customizeHeight = getInt(pack, "m_customizeHeight");
    m_width = getInt(pack, "m_width");
    m_height = getInt(pack, "m_height");
    m_input_mode = getInt(pack, "m_input_mode");
    m_nHotBackupEn = getInt(pack, "m_nHotBackupEn");
    m_nHotBackupCardID = getInt(pack, "m_nHotBackupCardID");
    m_nHotBackupPortID = getInt(pack, "m_nHotBackupPortID");
    unpackColours(pack);
}

QSharedPointer<st_ZetaPort> st_ZetaInputPortInfo::clone() const
{
    return QSharedPointer<st_ZetaPort>(new st_ZetaInputPortInfo(*this));
}

QVector<qint32> st_ZetaInputPortInfo::deviceBlock() const
{
    return {m_input_mode,   m_width,        m_height,       m_nHotBackupEn, m_nHotBackupCardID, m_nHotBackupPortID,
            m_nRBrightness, m_nGBrightness, m_nBBrightness, m_nRContrast,   m_nGContrast,       m_nBContrast};
}

void st_ZetaOutputPortInfo::pack(ZDataPack pack) const
{
    st_ZetaPort::pack(pack);
    pack.setValue(QStringLiteral("m_bEnableOutput"), m_bEnableOutput);
    pack.setValue(QStringLiteral("bSetValidRect"), bSetValidRect);
    pack.setValue(QStringLiteral("bEnableBakup"), bEnableBakup);
    putInt(pack, "screen", screen);
    putInt(pack, "_outCardType", _outCardType);
    putInt(pack, "m_nPortEnable", m_nPortEnable);
    packColours(pack);
    putInt(pack, "m_iValidWidth", m_iValidWidth);
    putInt(pack, "m_iValidHeight", m_iValidHeight);
    putInt(pack, "m_iDisplayLeft", m_iDisplayLeft);
    putInt(pack, "m_iDisplayTop", m_iDisplayTop);
    putInt(pack, "m_iDisplayRight", m_iDisplayRight);
    putInt(pack, "m_iDisplayBottom", m_iDisplayBottom);
}

void st_ZetaOutputPortInfo::unpack(const ZDataPack &pack)
{
    st_ZetaPort::unpack(pack);
    m_bEnableOutput = getBool(pack, "m_bEnableOutput");
    bSetValidRect = getBool(pack, "bSetValidRect");
    bEnableBakup = getBool(pack, "bEnableBakup");
    screen = getInt(pack, "screen");
    _outCardType = getInt(pack, "_outCardType");
    m_nPortEnable = getInt(pack, "m_nPortEnable");
    unpackColours(pack);
    m_iValidWidth = getInt(pack, "m_iValidWidth");
    m_iValidHeight = getInt(pack, "m_iValidHeight");
    m_iDisplayLeft = getInt(pack, "m_iDisplayLeft");
    m_iDisplayTop = getInt(pack, "m_iDisplayTop");
    m_iDisplayRight = getInt(pack, "m_iDisplayRight");
    m_iDisplayBottom = getInt(pack, "m_iDisplayBottom");
}

QSharedPointer<st_ZetaPort> st_ZetaOutputPortInfo::clone() const
{
    return QSharedPointer<st_ZetaPort>(new st_ZetaOutputPortInfo(*this));
}

QVector<qint32> st_ZetaOutputPortInfo::deviceBlock() const
{
    QVector<qint32> block{m_nPortEnable};
    for (qint32 param : m_nOutputParams)
        block << param;
    block << m_iValidWidth << m_iValidHeight << m_iDisplayLeft << m_iDisplayTop << m_iDisplayRight << m_iDisplayBottom
          << m_nRBrightness << m_nGBrightness << m_nBBrightness << m_nRContrast << m_nGContrast << m_nBContrast;
    return block;
}

void st_ZetaCardInfoStru::pack(ZDataPack pack) const
{
    pack.setValue("iCardType", iCardType);
    pack.setValue("iCardID", iCardID);
    for (const QSharedPointer<st_ZetaPort> &port : ports) {
        ZDataPack child;
        child.setName(QStringLiteral("port"));
        if (port)
            port->pack(child);
        pack.appendChild(child);
    }
}

void st_ZetaCardInfoStru::unpack(const ZDataPack &pack)
{
    iCardType = pack.value("iCardType", 0).toInt();
    iCardID = pack.value("iCardID", 0).toInt();
    ports.clear();
    if (iCardType != 0 && iCardType != 1)
        return;
    for (const ZDataPack &child : pack.children()) {
        QSharedPointer<st_ZetaPort> port;
        if (iCardType == 0)
            port = QSharedPointer<st_ZetaInputPortInfo>::create();
        else
            port = QSharedPointer<st_ZetaOutputPortInfo>::create();
        port->unpack(child);
        ports.append(port);
    }
}
