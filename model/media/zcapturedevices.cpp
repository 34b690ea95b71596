#include "model/media/zcapturedevices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zcapturedevices {

int retryIoctl(int fd, unsigned long request, void *argument)
{
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

// The first rate of a size as a frame interval in 100 ns units; 1 when the node names none.
int firstFrameInterval(int fd, quint32 pixelFormat, quint32 width, quint32 height)
{
    v4l2_frmivalenum interval;
    std::memset(&interval, 0, sizeof interval);
    interval.pixel_format = pixelFormat;
    interval.width = width;
    interval.height = height;
    if (retryIoctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) < 0)
        return 1;
    const v4l2_fract fraction = interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete : interval.stepwise.min;
    if (fraction.denominator == 0)
        return 1;
    // The low 32 bits, as the interval is kept
    return int(quint32(quint64(10000000) * fraction.numerator / fraction.denominator));
}

// A trailing number of a folder entry ("video12" → 12), for node order.
int entryNumber(const QString &entry, const QString &prefix)
{
    bool number = false;
    const int value = entry.mid(prefix.size()).toInt(&number);
    return number ? value : -1;
}

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

struct DeviceState
{
    ZCaptureDeviceRoots roots;
    ZVideoFormatReader reader;
    QList<st_VideoInputDevStru> video;
    QList<st_AudioInputDevStru> audio;
};

DeviceState &state()
{
    static DeviceState shared;
    return shared;
}

} // namespace zcapturedevices

int refreshCaptureDevices()
{
    using namespace zcapturedevices;
    enumV4l2VideoInputs(state().video);
    return enumAlsaAudioInputs(state().audio);
}

QList<st_VideoInputDevStru> videoInputDevices()
{
    return zcapturedevices::state().video;
}

QList<st_AudioInputDevStru> audioInputDevices()
{
    QList<st_AudioInputDevStru> devices = zcapturedevices::state().audio;
    for (int i = devices.size() - 1; i >= 0; --i) {
        if (devices.at(i).friendlyName.contains(QLatin1String("Blackmagic"))) {
            devices.removeAt(i);
            break;
        }
    }
    return devices;
}

int enumV4l2VideoInputs(QList<st_VideoInputDevStru> &devices)
{
    using namespace zcapturedevices;
    devices.clear();
    const ZCaptureDeviceRoots roots = state().roots;
    const QDir classDir(roots.sys + QStringLiteral("/class/video4linux"));
    if (!classDir.exists())
        return -1;
    const QString prefix = QStringLiteral("video");
    QStringList entries = classDir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&prefix](const QString &entry) { return entryNumber(entry, prefix) < 0; }),
                  entries.end());
    std::sort(entries.begin(), entries.end(), [&prefix](const QString &a, const QString &b) {
        return entryNumber(a, prefix) < entryNumber(b, prefix);
    });
    const ZVideoFormatReader reader = state().reader ? state().reader : ZVideoFormatReader(readVideoFormats);
    for (const QString &entry : entries) {
        const QString name = readLine(classDir.filePath(entry + QStringLiteral("/name")));
        if (name.isEmpty())
            continue;
        auto device = std::make_unique<st_VideoInputDevStru>();
        device->friendlyName = name.left(MaxCaptureFriendlyName);
        device->displayName = (roots.dev + QLatin1Char('/') + entry).left(MaxCaptureDisplayName);
        device->index = devices.size();
        // Metadata and output nodes are not capture inputs
        if (reader(device->displayName, *device) < 0)
            continue;
        devices.append(*device);
    }
    return 0;
}

int enumAlsaAudioInputs(QList<st_AudioInputDevStru> &devices)
{
    using namespace zcapturedevices;
    devices.clear();
    const QString root = state().roots.asound;
    QFile cards(root + QStringLiteral("/cards"));
    if (!cards.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A card's first line: " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"; its second line
    // (the long name) has no brackets
    static const QRegularExpression cardLine(QStringLiteral("^\\s*(\\d+)\\s*\\[([^\\]]*)\\]:[^-]*-\\s*(.*)$"));
    static const QRegularExpression capturePcm(QStringLiteral("^pcm\\d+c$"));
    for (int lines = 0; !cards.atEnd() && lines < 4096; ++lines) {
        const QString line = QString::fromUtf8(cards.readLine(4096)).trimmed();
        const QRegularExpressionMatch match = cardLine.match(line);
        if (!match.hasMatch())
            continue;
        const QString id = match.captured(2).trimmed();
        if (id.isEmpty())
            continue;
        const QDir card(root + QStringLiteral("/card") + match.captured(1));
        const QStringList pcms = card.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (std::none_of(pcms.begin(), pcms.end(), [](const QString &pcm) { return capturePcm.match(pcm).hasMatch(); }))
            continue;
        const QString name = match.captured(3).trimmed();
        st_AudioInputDevStru device;
        device.index = devices.size();
        device.friendlyName = (name.isEmpty() ? id : name).left(MaxCaptureFriendlyName);
        device.displayName = id.left(MaxCaptureDisplayName);
        devices.append(device);
    }
    return 0;
}

void insertVideoFormat(st_VideoInputDevStru &device, const st_VideoFormatStru &format)
{
    if (device.formatCount >= MaxVideoFormats || device.formatCount < 0)
        return;
    for (int i = 0; i < device.formatCount; ++i) {
        if (device.formats[i].width == format.width && device.formats[i].height == format.height)
            return;
    }
    int position = 0;
    while (position < device.formatCount && device.formats[position].width >= format.width
           && device.formats[position].height >= format.height)
        ++position;
    for (int i = device.formatCount; i > position; --i)
        device.formats[i] = device.formats[i - 1];
    device.formats[position] = format;
    ++device.formatCount;
}

int readVideoFormats(const QString &node, st_VideoInputDevStru &device)
{
    using namespace zcapturedevices;
    device.formatCount = 0;
    std::fill(std::begin(device.formats), std::end(device.formats), st_VideoFormatStru());
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 1;
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof capability);
    int result = 0;
    if (retryIoctl(fd, VIDIOC_QUERYCAP, &capability) < 0) {
        result = -1;
    } else {
        const quint32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE))
            result = -1;
        for (quint32 index = 0; result == 0 && index < 256; ++index) {
            v4l2_fmtdesc description;
            std::memset(&description, 0, sizeof description);
            description.index = index;
            description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (retryIoctl(fd, VIDIOC_ENUM_FMT, &description) < 0)
                break;
            for (quint32 sizeIndex = 0; sizeIndex < 1024; ++sizeIndex) {
                v4l2_frmsizeenum size;
                std::memset(&size, 0, sizeof size);
                size.index = sizeIndex;
                size.pixel_format = description.pixelformat;
                if (retryIoctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0)
                    break;
                // A stepwise or continuous range offers its largest size
                const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
                const quint32 width = discrete ? size.discrete.width : size.stepwise.max_width;
                const quint32 height = discrete ? size.discrete.height : size.stepwise.max_height;
                if (width > 0 && width <= 65535 && height > 0 && height <= 65535)
                    insertVideoFormat(device, {int(width), int(height),
                                               firstFrameInterval(fd, description.pixelformat, width, height)});
                if (!discrete)
                    break;
            }
        }
    }
    ::close(fd);
    return result;
}

void setCaptureDeviceRoots(const ZCaptureDeviceRoots &roots)
{
    zcapturedevices::state().roots = roots;
}

ZCaptureDeviceRoots captureDeviceRoots()
{
    return zcapturedevices::state().roots;
}

void setVideoFormatReader(const ZVideoFormatReader &reader)
{
    zcapturedevices::state().reader = reader;
}

QString captureDeviceText(const QString &displayName, const QString &friendlyName)
{
    return QStringLiteral("Normal***") + displayName + QStringLiteral("***") + friendlyName;
}

QStringList videoCaptureDeviceTexts()
{
    QStringList texts;
    for (const st_VideoInputDevStru &device : zcapturedevices::state().video)
        texts << captureDeviceText(device.displayName, device.friendlyName);
    return texts;
}

QStringList audioCaptureDeviceTexts()
{
    QStringList texts;
    for (const st_AudioInputDevStru &device : zcapturedevices::state().audio)
        texts << captureDeviceText(device.displayName, device.friendlyName);
    return texts;
}
