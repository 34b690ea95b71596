#include "ccapturedevicelist.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>

namespace {
std::mutex captureListRootsLock;
std::string captureListSysfs = "/sys/class/video4linux";
std::string captureListDev = "/dev";
std::string captureListCards = "/proc/asound/cards";
std::vector<CCaptureDeviceList::Device> captureListDevices;

std::string captureListReadLine(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

std::string captureListTrim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string captureListUnderscores(std::string text)
{
    std::replace(text.begin(), text.end(), ':', '_');
    return text;
}
} // namespace

std::mutex &CCaptureDeviceList::lock()
{
    static std::mutex listLock;
    return listLock;
}

void CCaptureDeviceList::setRoots(const std::string &sysfsRoot, const std::string &deviceRoot,
                                  const std::string &alsaCards)
{
    std::lock_guard<std::mutex> guard(captureListRootsLock);
    captureListSysfs = sysfsRoot.empty() ? "/sys/class/video4linux" : sysfsRoot;
    captureListDev = deviceRoot.empty() ? "/dev" : deviceRoot;
    captureListCards = alsaCards.empty() ? "/proc/asound/cards" : alsaCards;
}

std::vector<CCaptureDeviceList::Device> CCaptureDeviceList::enumVideoCaptureDevices()
{
    std::string sysfs, dev;
    {
        std::lock_guard<std::mutex> guard(captureListRootsLock);
        sysfs = captureListSysfs;
        dev = captureListDev;
    }
    // Opens on several threads rebuild the list one after another
    std::lock_guard<std::mutex> listGuard(lock());
    std::vector<std::pair<int, std::string>> nodes;
    if (DIR *dir = opendir(sysfs.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, 5, "video") != 0 || name.size() == 5)
                continue;
            const std::string digits = name.substr(5);
            if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
                digits.size() > 6)
                continue;
            nodes.emplace_back(std::stoi(digits), name);
        }
        closedir(dir);
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<Device> devices;
    for (const auto &node : nodes) {
        const std::string folder = sysfs + "/" + node.second;
        // Metadata nodes of a camera carry an index above 0
        const std::string index = captureListReadLine(folder + "/index");
        if (!index.empty() && index != "0")
            continue;
        std::string friendly = captureListReadLine(folder + "/name");
        std::string display = dev + "/" + node.second;
        if (friendly.empty())
            continue;
        friendly.resize(std::min<size_t>(friendly.size(), 127));
        display.resize(std::min<size_t>(display.size(), 255));
        devices.push_back(Device{static_cast<int32_t>(devices.size()), friendly, display});
    }
    captureListDevices = devices;
    return devices;
}

std::string CCaptureDeviceList::resolveVideoDevice(const std::string &name)
{
    if (name.empty())
        return std::string();
    if (name[0] == '/')
        return name;
    const std::vector<Device> devices = enumVideoCaptureDevices();
    for (const Device &device : devices)
        if (captureListUnderscores(device.displayName) == name || device.displayName == name)
            return device.displayName;
    for (const Device &device : devices)
        if (device.friendlyName == name || captureListUnderscores(device.friendlyName) == name)
            return device.displayName;
    return std::string();
}

std::string CCaptureDeviceList::resolveAudioDevice(const std::string &name)
{
    if (name.empty())
        return std::string();
    if (name == "default")
        return name;
    std::string cards;
    {
        std::lock_guard<std::mutex> guard(captureListRootsLock);
        cards = captureListCards;
    }
    // Lines such as " 1 [Device         ]: USB-Audio - USB Audio Device"
    std::ifstream in(cards);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('[');
        const size_t close = line.find(']', open == std::string::npos ? 0 : open);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string id = captureListTrim(line.substr(open + 1, close - open - 1));
        const size_t dash = line.find(" - ", close);
        const std::string longName = dash == std::string::npos ? std::string() : captureListTrim(line.substr(dash + 3));
        if (id.empty())
            continue;
        if (name == id || name == longName || name == captureListUnderscores(longName))
            return "plughw:CARD=" + id;
    }
    for (const char *prefix : {"hw_", "plughw_", "dsnoop_"}) {
        const std::string p(prefix);
        if (name.compare(0, p.size(), p) == 0)
            return p.substr(0, p.size() - 1) + ":" + name.substr(p.size());
    }
    return name;
}
