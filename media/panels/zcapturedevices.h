#pragma once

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
// DeckLink inputs: none on this platform.
ZV_EXPORT QStringList enumDeckLinkDevices();
// Replaces the reading of the refresh (empty function: the system's devices again).
ZV_EXPORT void setCaptureDeviceReader(const std::function<QStringList()> &reader);
