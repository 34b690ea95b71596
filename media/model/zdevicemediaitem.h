#pragma once

#include <QStringList>

#include "zcoresinglecoremediaitembase.h"

// A capture-card input: one engine object for all holders.
class ZV_EXPORT ZDeviceMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // The stored device text ("vendor,device name,...") and the second stored text.
    void setDeviceText(const QString &text, const QString &second)
    {
        m_deviceText = text;
        m_secondText = second;
    }
    // The third part of the device text split at "***"; empty unless it has exactly three parts.
    QString deviceTextLastPart() const
    {
        const QStringList parts = m_deviceText.split(QStringLiteral("***"));
        return parts.size() == 3 ? parts.at(2) : QString();
    }
    // The device text split at "," with the second text appended.
    QStringList deviceNameParts() const;
    // The stored format text ("input,mode,pixel format,rate" as chosen in the device settings).
    QString formatText() const { return m_formatText; }
    void setFormatText(const QString &text) { m_formatText = text; }
    // A detected input format ("format_code=...&video_input=...&raw_format=...").
    QString detectedFormat() const { return m_detectedFormat; }
    void setDetectedFormat(const QString &text) { m_detectedFormat = text; }
    // Opens the input again on the object: 0, or the engine's result (negative on failure).
    long openCore(IZorvaneMedia *core) override;
    // The device settings are read by the device kind's reader.
    void updateFromPack(const ZDataPack &pack) override;

private:
    QString m_deviceText;
    QString m_secondText;
    QString m_formatText;
    QString m_detectedFormat;
};
