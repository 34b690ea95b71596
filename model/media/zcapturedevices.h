#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"

// The machine's capture inputs in two process-wide lists: the V4L2 video capture nodes, each
// with the frame sizes it offers, and the ALSA cards that have a capture PCM. Filled by
// refreshCaptureDevices, read as copies. Main thread; the lists are not locked.

// One frame size a video input offers; an empty slot is 0, 0, 1.
struct st_VideoFormatStru
{
    int width = 0;
    int height = 0;
    // The first listed rate's frame interval in 100 ns units
    int frameInterval = 1;
    bool operator==(const st_VideoFormatStru &other) const
    {
        return width == other.width && height == other.height && frameInterval == other.frameInterval;
    }
};

// Frame-size slots per video input.
constexpr int MaxVideoFormats = 100;
// Longest names kept, in UTF-16 units.
constexpr int MaxCaptureFriendlyName = 127;
constexpr int MaxCaptureDisplayName = 255;

// One video input: the card name of its node and the node's path.
struct st_VideoInputDevStru
{
    int index = 0;
    QString friendlyName;
    QString displayName;
    int formatCount = 0;
    st_VideoFormatStru formats[MaxVideoFormats];
};

// One audio input: the ALSA card's name and its id.
struct st_AudioInputDevStru
{
    int index = 0;
    QString friendlyName;
    QString displayName;
};

// Where the lists are read from: the sysfs, device and ALSA proc folders.
struct ZCaptureDeviceRoots
{
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
    QString asound = QStringLiteral("/proc/asound");
};

// Reads one node's frame sizes into the record: 0, 1 when the node's formats cannot be listed,
// -1 when the node is no video capture node (it is then not listed).
using ZVideoFormatReader = std::function<int(const QString &node, st_VideoInputDevStru &device)>;

// Empties both lists and reads them again. Answers the audio enumeration's result.
ZV_EXPORT int refreshCaptureDevices();
// A copy of the video input list.
ZV_EXPORT QList<st_VideoInputDevStru> videoInputDevices();
// A copy of the audio input list less its last entry whose friendly name contains "Blackmagic"
// (case-sensitive): a DeckLink card's own sound, offered with the card. The shared list stays whole.
ZV_EXPORT QList<st_AudioInputDevStru> audioInputDevices();
// The V4L2 video capture nodes under the roots: sysfs class video4linux entries in node order,
// card name from their "name", node under the device root. Answers 0, or -1 without the folder.
ZV_EXPORT int enumV4l2VideoInputs(QList<st_VideoInputDevStru> &devices);
// The ALSA cards of the proc folder's "cards" list that have a capture PCM (a "pcmNc" folder):
// card id as display name, the card's name as friendly name. Answers 0, or -1 without the list.
ZV_EXPORT int enumAlsaAudioInputs(QList<st_AudioInputDevStru> &devices);
// Reads a V4L2 node's sizes: every pixel format's frame sizes (a stepwise range offers its
// largest) with the first interval of each.
ZV_EXPORT int readVideoFormats(const QString &node, st_VideoInputDevStru &device);
// Adds a size: a size already listed and sizes past the hundredth are left out; a new size goes
// before the first listed one that is narrower or lower, so larger sizes come first.
ZV_EXPORT void insertVideoFormat(st_VideoInputDevStru &device, const st_VideoFormatStru &format);
// The roots and the format reader of later refreshes (a reader left empty: readVideoFormats).
ZV_EXPORT void setCaptureDeviceRoots(const ZCaptureDeviceRoots &roots);
ZV_EXPORT ZCaptureDeviceRoots captureDeviceRoots();
ZV_EXPORT void setVideoFormatReader(const ZVideoFormatReader &reader);

// The device texts of media items: kind ("Normal" here), display name and friendly name.
ZV_EXPORT QString captureDeviceText(const QString &displayName, const QString &friendlyName);
// The texts of the refreshed video and audio inputs (the audio list whole).
ZV_EXPORT QStringList videoCaptureDeviceTexts();
ZV_EXPORT QStringList audioCaptureDeviceTexts();
