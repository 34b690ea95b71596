#pragma once

#include <QStringList>

#include "zmediaitembase.h"

// A capture-card input.
class ZV_EXPORT ZDeviceMediaItem : public ZMediaItemBase
{
    Q_OBJECT

public:
    using ZMediaItemBase::ZMediaItemBase;

    // The stored device text ("vendor,device name,...") and the second stored text.
    void setDeviceText(const QString &text, const QString &second)
    {
        m_deviceText = text;
        m_secondText = second;
    }
    // The device text split at "," with the second text appended.
    QStringList deviceNameParts() const;
    // The stored format text ("input,mode,pixel format,rate" as chosen in the device settings).
    QString formatText() const { return m_formatText; }
    void setFormatText(const QString &text) { m_formatText = text; }
    // A detected input format ("format_code=...&video_input=...&raw_format=...").
    QString detectedFormat() const { return m_detectedFormat; }
    void setDetectedFormat(const QString &text) { m_detectedFormat = text; }
    // Opens the input again on the object: the engine's result (negative on failure).
    int openCore(IZorvaneMedia *core) override;

private:
    QString m_deviceText;
    QString m_secondText;
    QString m_formatText;
    QString m_detectedFormat;
};
