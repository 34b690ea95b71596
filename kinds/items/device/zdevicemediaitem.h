#pragma once

#include <QSize>
#include <QStringList>

#include "model/media/zcoresinglecoremediaitembase.h"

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
    // Video entry, audio entry, options and description ("input,colour,W*H,rate").
    QStringList deviceDescription() const { return m_description; }
    // Only with exactly five strings (name, video entry, audio entry, options, description; false
    // otherwise): takes the name (announced); when any of the other four differs from the stored
    // ones, stores them, takes the size of a "W*H" resolution, rebuilds the source text and
    // reopens the device on its object. Main thread.
    bool applyDevice(const QStringList &description);
    // The picture size of a description's "W*H" resolution (its third comma part); invalid when
    // it is not two numbers.
    static QSize describedSize(const QString &description);
    // How often the device was reopened for a changed description.
    int reopenCount() const { return m_reopens; }

    // The stored device text ("vendor,device name,...") and the second stored text.
    void setDeviceText(const QString &text, const QString &second)
    {
        m_deviceText = text;
        m_secondText = second;
    }
    // The friendly name of the video entry (its third "***" part when it has three); the device
    // text's when the item has no video entry.
    QString videoFriendlyName() const;
    // The engine's source text of a video entry ("Normal***" display name "***" friendly name, or
    // "BlackMagic***" device name), an audio entry (of the first form, or "NULL"; empty counts as
    // "NULL") and the device options: "DEVICE:video=" + the display name (colons as "_") [+
    // ":audio=" + the audio display name] + "," + options; "DECKLINK:" + name + "," + options [+
    // "&audio_input=1"]; "DEVICE:error" for any other entry.
    static QString buildSource(const QString &video, const QString &audio, const QString &options);
    // A "Normal" entry whose friendly name names a device present now under another display
    // name takes the device's display name; other entries stay.
    static QString refreshedEntry(const QString &entry, const QStringList &devices);
    // The device text split at "," with the second text appended.
    QStringList deviceNameParts() const;
    // The stored format text ("input,mode,pixel format,rate" as chosen in the device settings).
    QString formatText() const { return m_formatText; }
    void setFormatText(const QString &text) { m_formatText = text; }
    // A detected input format ("format_code=...&video_input=...&raw_format=...").
    QString detectedFormat() const { return m_detectedFormat; }
    void setDetectedFormat(const QString &text) { m_detectedFormat = text; }
    // Opens the object on the source text (the path), closing it first: 0, 1 for no file
    // object, or the engine's result (negative on failure).
    long openCore(IZorvaneMedia *core) override;
    // The engine's reports as every item takes them; besides, a pausing or paused input (the
    // picture size of a card can change on the way) stores the object's video size and aspect
    // and tells of it (1613, queued) unless the item is a split part.
    void onWatchedNotify(IZorvaneMedia *core, int *state) override;
    // The item of a saved pack: its name, its entries ("videoPath": video entry "***" options,
    // "audioPath"), its description ("inputFormat", "colorFormat", "resolusion", "fps") and its
    // size; owned by the caller. A "videoPath" of other than four "***" parts gives empty entries.
    // Registered for 0x20.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys without "path" (the source text is rebuilt on loading), "videoPath",
    // "audioPath", then the four description keys when the description has four comma parts.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its name, entries and description (applyDevice).
    void updateFromPack(const ZDataPack &pack) override;

private:
    // The source text of the stored entries (the video entry refreshed against the devices
    // present) as the path.
    void applySource();

    QStringList m_description{QString(), QString(), QString(), QString()};
    int m_reopens = 0;
    QString m_deviceText;
    QString m_secondText;
    QString m_formatText;
    QString m_detectedFormat;
};
