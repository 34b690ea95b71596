#pragma once

#include <QStringList>
#include <functional>

#include "zglobal.h"

// The capture inputs the add dialog offers. Each device is a device text of three parts joined
// by "***": the kind ("Normal" for V4L2 video devices, "BlackMagic" for DeckLink inputs), the
// device path and the device name. Main thread.
// Reads the video devices again (V4L2 devices of /sys/class/video4linux).
ZV_EXPORT void refreshCaptureDevices();
// The video capture devices of the last refresh.
ZV_EXPORT QStringList videoCaptureDevices();
// DeckLink inputs: none on this platform.
ZV_EXPORT QStringList enumDeckLinkDevices();
// Replaces the reading of the refresh (empty function: the system's devices again).
ZV_EXPORT void setCaptureDeviceReader(const std::function<QStringList()> &reader);
