#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "zglobal.h"

// The capture inputs the add dialog offers. Each device is a device text of three parts joined
// by "***": the kind ("Normal" for V4L2 video devices and ALSA sound cards, "BlackMagic" for
// DeckLink inputs), the device's display name (the node path; the card id) and its friendly
// name. Main thread.
// Reads the devices again: the V4L2 devices of /sys/class/video4linux and the sound cards of
// /proc/asound/cards.
ZV_EXPORT void refreshCaptureDevices();
// The video capture devices of the last refresh.
ZV_EXPORT QStringList videoCaptureDevices();
// The ALSA sound cards of the last refresh, in the file's order.
ZV_EXPORT QStringList audioCaptureDevices();
// The sound cards listed in an ALSA cards file (lines " N [id   ]: driver - long name"): the
// card id as display name, the long name (the id without one) as friendly name.
ZV_EXPORT QStringList readSoundCards(const QString &cardsFile);
// Where the refresh reads the sound cards (empty: /proc/asound/cards).
ZV_EXPORT void setSoundCardsFile(const QString &cardsFile);
// One frame size a video device offers, with the frame interval of its first listed rate in
// 100 ns units (1 when none is known).
struct CaptureVideoFormat
{
    int width = 0;
    int height = 0;
    int frameInterval = 1;
    bool operator==(const CaptureVideoFormat &other) const
    {
        return width == other.width && height == other.height && frameInterval == other.frameInterval;
    }
};
// At most this many sizes are kept per device.
constexpr int MaxCaptureFormats = 100;
// Adds a size to a device's list: a size already listed (the first one that brought it decides
// its interval) and sizes beyond the hundredth are left out; a new size goes before the first
// listed one that is narrower or lower than it, so larger sizes come first.
ZV_EXPORT void insertCaptureFormat(QList<CaptureVideoFormat> &formats, const CaptureVideoFormat &format);
// The frame sizes a V4L2 node offers for video capture, in every pixel format it lists, in the
// order insertCaptureFormat gives; empty for a node that cannot be opened or is no capture device.
ZV_EXPORT QList<CaptureVideoFormat> readV4l2Formats(const QString &node);
// The sizes of a video device of the last refresh, by its display name (the node path).
ZV_EXPORT QList<CaptureVideoFormat> videoCaptureFormats(const QString &displayName);
// Replaces the reading of a device's sizes at the refresh (empty function: readV4l2Formats).
ZV_EXPORT void setCaptureFormatReader(const std::function<QList<CaptureVideoFormat>(const QString &node)> &reader);
// DeckLink inputs: none on this platform.
ZV_EXPORT QStringList enumDeckLinkDevices();
// Replaces the reading of the refresh (empty function: the system's devices again).
ZV_EXPORT void setCaptureDeviceReader(const std::function<QStringList()> &reader);
