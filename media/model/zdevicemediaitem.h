#pragma once

#include <QStringList>

#include "zcoresinglecoremediaitembase.h"

class ZMediaGroup;

// A capture-card input: one engine object for all holders.
class ZV_EXPORT ZDeviceMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // A capture card (0x20) under the GUID from a description of name, video path, audio path,
    // other information and parameters (missing ones empty), named after the name with
    // notification, its object kept open; added last to the group (null: no parent) without
    // notification. The caller registers it with the media manager.
    static ZDeviceMediaItem *create(const QString &guid, const QStringList &description, ZMediaGroup *group);
    // Video path, audio path, other information and parameters.
    QStringList deviceDescription() const { return m_description; }
    // Only with exactly five strings (false otherwise): takes the first as its name; when any of
    // the other four differs from the stored description, stores them and reopens the device on
    // its object. Main thread.
    bool refreshCore(const QStringList &description);
    // How often the device was reopened for a changed description.
    int reopenCount() const { return m_reopens; }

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
    // The item of a saved pack: its name and description ("videoPath", "audioPath", "otherInfo",
    // "parameters"), its size; owned by the caller. Registered for 0x20.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys without "path", then the four description keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its name and description taken (refreshCore).
    void updateFromPack(const ZDataPack &pack) override;

private:
    QStringList m_description{QString(), QString(), QString(), QString()};
    int m_reopens = 0;
    QString m_deviceText;
    QString m_secondText;
    QString m_formatText;
    QString m_detectedFormat;
};
