#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The machine's capture devices: V4L2 video capture nodes (from sysfs) and ALSA sound cards.
// One process-wide list, rebuilt under lock() by every enumeration.
class CCaptureDeviceList
{
public:
    struct Device
    {
        int32_t index;
        // The driver's card name (at most 127 characters)
        std::string friendlyName;
        // The device node, unique per device (at most 255 characters)
        std::string displayName;
    };

    // Rebuilds the process-wide list and answers a copy of it.
    static std::vector<Device> enumVideoCaptureDevices();
    // The device node for a name given in a capture URL: a node path, a display name or a
    // friendly name (with ':' written as '_'); empty when none matches.
    static std::string resolveVideoDevice(const std::string &name);
    // The ALSA device for a name given in a capture URL: "default", a card id or name, or an ALSA
    // device name with its first ':' written as '_'; empty for an empty name.
    static std::string resolveAudioDevice(const std::string &name);

    static std::mutex &lock();
    // Where devices are looked for; tests point these into temporary folders. Empty restores the
    // defaults (/sys/class/video4linux, /dev, /proc/asound/cards).
    static void setRoots(const std::string &sysfsRoot, const std::string &deviceRoot, const std::string &alsaCards);
};
