#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// One port of a Zeta card: the fields every port has. Copied whole; packs its fields as
// attributes of the given pack.
struct ZV_EXPORT st_ZetaPort
{
    virtual ~st_ZetaPort() = default;
    virtual void pack(ZDataPack pack) const;
    // Missing keys read as 0, false or empty.
    virtual void unpack(const ZDataPack &pack);
    // A copy of the whole record, of its own kind.
    virtual QSharedPointer<st_ZetaPort> clone() const;

    qint32 iCard = 0;
    qint32 iPort = 0;
    qint32 iActive = 0;
    qint32 iWidth = 0;
    qint32 iHeight = 0;
    QString sName;
    QString sDisplayName;
};

// The colour levels both kinds of port carry, each 0..255.
struct ZV_EXPORT st_ZetaColourPort : public st_ZetaPort
{
    qint32 m_nRBrightness = 0;
    qint32 m_nGBrightness = 0;
    qint32 m_nBBrightness = 0;
    qint32 m_nRContrast = 0;
    qint32 m_nGContrast = 0;
    qint32 m_nBContrast = 0;

protected:
    // The six levels, brightness first, in red, green, blue order.
    void packColours(ZDataPack &pack) const;
    void unpackColours(const ZDataPack &pack);
};

// An input port; its device block is the twelve numbers from m_input_mode to m_nBContrast.
struct ZV_EXPORT st_ZetaInputPortInfo : public st_ZetaColourPort
{
    void pack(ZDataPack pack) const override;
    void unpack(const ZDataPack &pack) override;
    QSharedPointer<st_ZetaPort> clone() const override;
    QVector<qint32> deviceBlock() const;

    qint32 m_input_mode = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    qint32 m_nHotBackupEn = 0;
    qint32 m_nHotBackupCardID = 0;
    qint32 m_nHotBackupPortID = 0;
    qint32 m_connect_mode = 0;
    qint32 portType = 1;
    qint32 m_screen = -1;
    bool m_enableEdid = false;
    qint32 m_customizeWidth = 0;
    qint32 m_customizeHeight = 0;
};

// An output port; its device block is the twenty-two numbers from m_nPortEnable to m_nBContrast.
struct ZV_EXPORT st_ZetaOutputPortInfo : public st_ZetaColourPort
{
    void pack(ZDataPack pack) const override;
    void unpack(const ZDataPack &pack) override;
    QSharedPointer<st_ZetaPort> clone() const override;
    QVector<qint32> deviceBlock() const;

    qint32 m_nPortEnable = 0;
    // Not stored; sent as zeros
    qint32 m_nOutputParams[9] = {};
    qint32 m_iValidWidth = 0;
    qint32 m_iValidHeight = 0;
    qint32 m_iDisplayLeft = 0;
    qint32 m_iDisplayTop = 0;
    qint32 m_iDisplayRight = 0;
    qint32 m_iDisplayBottom = 0;
    qint32 _outCardType = 0;
    bool m_bEnableOutput = true;
    bool bSetValidRect = false;
    bool bEnableBakup = false;
    qint32 screen = -1;
};

// One card: type 0 input, 1 output; its ports in order.
struct ZV_EXPORT st_ZetaCardInfoStru
{
    // "iCardType" and "iCardID", then one child "port" per port.
    void pack(ZDataPack pack) const;
    // Ports of an input (0) or output (1) card; a card of another type keeps none.
    void unpack(const ZDataPack &pack);

    qint32 iCardType = 0;
    qint32 iCardID = 0;
    QList<QSharedPointer<st_ZetaPort>> ports;
};
