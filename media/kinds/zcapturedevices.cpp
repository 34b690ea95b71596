#include "zcapturedevices.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int retryIoctl(int fd, unsigned long request, void *argument)
{
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

// The first rate of a size as a frame interval in 100 ns units; 1 when the device names none.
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
    if (fraction.denominator == 0 || fraction.numerator == 0)
        return 1;
    return int(qBound<qint64>(1, qint64(10000000) * fraction.numerator / fraction.denominator, 0x7fffffff));
}

QStringList readSystemDevices()
{
    QStringList devices;
    const QDir sysfs(QStringLiteral("/sys/class/video4linux"));
    for (const QString &entry : sysfs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile nameFile(sysfs.filePath(entry + QStringLiteral("/name")));
        QString name = entry;
        if (nameFile.open(QIODevice::ReadOnly))
            name = QString::fromUtf8(nameFile.readAll()).trimmed();
        devices << QStringLiteral("Normal***/dev/") + entry + QStringLiteral("***") + name;
    }
    return devices;
}

const QString DefaultCardsFile = QStringLiteral("/proc/asound/cards");

using FormatReader = std::function<QList<CaptureVideoFormat>(const QString &)>;

struct DeviceState
{
    std::function<QStringList()> reader = readSystemDevices;
    FormatReader formatReader = readV4l2Formats;
    QString cardsFile = DefaultCardsFile;
    QStringList video;
    QStringList audio;
    QHash<QString, QList<CaptureVideoFormat>> formats;
};

DeviceState &deviceState()
{
    static DeviceState state;
    return state;
}

} // namespace

void refreshCaptureDevices()
{
    DeviceState &state = deviceState();
    state.video = state.reader();
    state.audio = readSoundCards(state.cardsFile);
    state.formats.clear();
    for (const QString &device : state.video) {
        const QStringList parts = device.split(QStringLiteral("***"));
        if (parts.size() == 3 && parts.at(0) == QLatin1String("Normal"))
            state.formats.insert(parts.at(1), state.formatReader(parts.at(1)));
    }
}

void insertCaptureFormat(QList<CaptureVideoFormat> &formats, const CaptureVideoFormat &format)
{
    if (format.width <= 0 || format.height <= 0 || formats.size() >= MaxCaptureFormats)
        return;
    int position = 0;
    for (const CaptureVideoFormat &listed : formats) {
        if (listed.width == format.width && listed.height == format.height)
            return;
    }
    while (position < formats.size() && formats.at(position).width >= format.width
           && formats.at(position).height >= format.height)
        ++position;
    formats.insert(position, format);
}

QList<CaptureVideoFormat> readV4l2Formats(const QString &node)
{
    QList<CaptureVideoFormat> formats;
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return formats;
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof capability);
    if (retryIoctl(fd, VIDIOC_QUERYCAP, &capability) == 0) {
        const quint32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        for (quint32 index = 0; (caps & V4L2_CAP_VIDEO_CAPTURE) && index < 64; ++index) {
            v4l2_fmtdesc description;
            std::memset(&description, 0, sizeof description);
            description.index = index;
            description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (retryIoctl(fd, VIDIOC_ENUM_FMT, &description) < 0)
                break;
            for (quint32 sizeIndex = 0; sizeIndex < 256; ++sizeIndex) {
                v4l2_frmsizeenum size;
                std::memset(&size, 0, sizeof size);
                size.index = sizeIndex;
                size.pixel_format = description.pixelformat;
                if (retryIoctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0)
                    break;
                // A stepwise or continuous range offers its largest size
                const quint32 width = size.type == V4L2_FRMSIZE_TYPE_DISCRETE ? size.discrete.width : size.stepwise.max_width;
                const quint32 height = size.type == V4L2_FRMSIZE_TYPE_DISCRETE ? size.discrete.height : size.stepwise.max_height;
                if (width > 0 && width <= 16384 && height > 0 && height <= 16384)
                    insertCaptureFormat(formats, {int(width), int(height),
                                                  firstFrameInterval(fd, description.pixelformat, width, height)});
                if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                    break;
            }
        }
    }
    ::close(fd);
    return formats;
}

QList<CaptureVideoFormat> videoCaptureFormats(const QString &displayName)
{
    return deviceState().formats.value(displayName);
}

void setCaptureFormatReader(const std::function<QList<CaptureVideoFormat>(const QString &node)> &reader)
{
    deviceState().formatReader = reader ? reader : FormatReader(readV4l2Formats);
}

QStringList audioCaptureDevices()
{
    return deviceState().audio;
}

QStringList readSoundCards(const QString &cardsFile)
{
    QStringList cards;
    QFile file(cardsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cards;
    // A card's first line: " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"; its second line
    // (the driver's long text) has no brackets
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096));
        const int open = line.indexOf(QLatin1Char('['));
        const int close = line.indexOf(QLatin1Char(']'), open + 1);
        bool numbered = false;
        line.left(qMax(open, 0)).trimmed().toInt(&numbered);
        if (open < 0 || close < 0 || !numbered)
            continue;
        const QString id = line.mid(open + 1, close - open - 1).trimmed();
        if (id.isEmpty())
            continue;
        const int dash = line.indexOf(QStringLiteral(" - "), close);
        const QString longName = dash < 0 ? QString() : line.mid(dash + 3).trimmed();
        cards << QStringLiteral("Normal***") + id + QStringLiteral("***") + (longName.isEmpty() ? id : longName);
    }
    return cards;
}

void setSoundCardsFile(const QString &cardsFile)
{
    deviceState().cardsFile = cardsFile.isEmpty() ? DefaultCardsFile : cardsFile;
}

QStringList videoCaptureDevices()
{
    return deviceState().video;
}

QStringList enumDeckLinkDevices()
{
    return QStringList();
}

void setCaptureDeviceReader(const std::function<QStringList()> &reader)
{
    deviceState().reader = reader ? reader : std::function<QStringList()>(readSystemDevices);
}
