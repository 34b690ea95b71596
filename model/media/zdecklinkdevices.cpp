#include "model/media/zdecklinkdevices.h"

#include <chrono>
#include <vector>

namespace zdecklinkdevices {

// The host's driver: none is installed here, so its iterator cannot be created.
class NoDeckLinkDriver : public IZDeckLinkDriver
{
public:
    bool devices(QList<ZDeckLinkDevicePtr> &) override { return false; }
};

std::shared_ptr<IZDeckLinkDriver> &installed()
{
    static std::shared_ptr<IZDeckLinkDriver> driver = std::make_shared<NoDeckLinkDriver>();
    return driver;
}

// The driver at the moment of a call, kept alive through it.
std::shared_ptr<IZDeckLinkDriver> driver()
{
    return installed();
}

int reversed(uint32_t code)
{
    return int(((code & 0xff) << 24) | ((code & 0xff00) << 8) | ((code >> 8) & 0xff00) | (code >> 24));
}

struct Connection
{
    int bit;
    const char *name;
};
const Connection Connections[] = {{1, "sdi"},       {2, "hdmi"},       {4, "optical_sdi"},
                                  {8, "component"}, {16, "composite"}, {32, "s_video"}};

constexpr int NameBytes = 1024;

} // namespace zdecklinkdevices

void setDeckLinkDriver(const std::shared_ptr<IZDeckLinkDriver> &driver)
{
    zdecklinkdevices::installed() = driver ? driver : std::make_shared<zdecklinkdevices::NoDeckLinkDriver>();
}

int countDeckLinkDevices(ZDeckLinkSlot *entries, int capacity)
{
    QList<ZDeckLinkDevicePtr> devices;
    const std::shared_ptr<IZDeckLinkDriver> driver = zdecklinkdevices::driver();
    if (!driver || !driver->devices(devices))
        return -1;
    int count = 0;
    for (const ZDeckLinkDevicePtr &device : devices) {
        if (entries && count >= capacity)
            break;
        QByteArray name;
        if (!device || !device->displayName(name))
            return -1;
        if (!device->hasInput())
            continue;
        if (entries) {
            // The driver's name as it fits a zeroed buffer of 1024 bytes
            const int end = name.indexOf('\0');
            entries[count].name = name.left(qMin(end < 0 ? name.size() : end, zdecklinkdevices::NameBytes - 1));
            entries[count].device = device;
        }
        ++count;
    }
    return count;
}

int listDeckLinkDisplayModes(IZDeckLinkDevice *device, st_DeckLinkModeInfoStru *modes, int capacity)
{
    if (!device || !device->hasInput())
        return -1;
    int count = 0;
    for (const ZDeckLinkDisplayMode &mode : device->displayModes()) {
        if (modes) {
            if (count >= capacity)
                break;
            st_DeckLinkModeInfoStru &info = modes[count];
            info.frameDuration = mode.frameDuration;
            info.timeScale = mode.timeScale;
            info.modeCode = zdecklinkdevices::reversed(mode.code);
            info.width = mode.width;
            info.height = mode.height;
            info.fieldDominance = int(mode.fieldDominance);
        }
        ++count;
    }
    return count;
}

int listDeckLinkInputConnections(IZDeckLinkDevice *device, int *connections, int capacity)
{
    int count = 0;
    if (!device)
        return 0;
    for (const zdecklinkdevices::Connection &connection : zdecklinkdevices::Connections) {
        if (connections && count >= capacity)
            break;
        int64_t mask = 0;
        if (!device->attributeInt(DeckLinkVideoInputConnections, mask) || !(mask & connection.bit))
            continue;
        if (connections)
            connections[count] = connection.bit;
        ++count;
    }
    return count;
}

QString deckLinkConnectionName(int bit)
{
    for (const zdecklinkdevices::Connection &connection : zdecklinkdevices::Connections) {
        if (connection.bit == bit)
            return QLatin1String(connection.name);
    }
    return QString();
}

QStringList deckLinkColorFormats()
{
    return {QStringLiteral("uyvy422"), QStringLiteral("yuv422p10"), QStringLiteral("argb"), QStringLiteral("bgra"),
            QStringLiteral("rgb10")};
}

void enumDeckLinkDevices(QList<st_DeckLinkDevStru> &devices)
{
    const int count = countDeckLinkDevices(nullptr, 0);
    if (count <= 0)
        return;
    std::vector<ZDeckLinkSlot> entries(static_cast<size_t>(count));
    const int walked = countDeckLinkDevices(entries.data(), count);
    for (int i = 0; i < walked; ++i) {
        IZDeckLinkDevice *device = entries[size_t(i)].device.get();
        st_DeckLinkDevStru record;
        record.name = QString::fromUtf8(entries[size_t(i)].name);
        const int modeCount = listDeckLinkDisplayModes(device, nullptr, 0);
        if (modeCount <= 0)
            continue;
        std::vector<st_DeckLinkModeInfoStru> modes(static_cast<size_t>(modeCount));
        const int listed = listDeckLinkDisplayModes(device, modes.data(), modeCount);
        for (int m = 0; m < listed; ++m) {
            const st_DeckLinkModeInfoStru &mode = modes[size_t(m)];
            const QString resolution = QStringLiteral("%1*%2").arg(mode.width).arg(mode.height);
            QString rate = QString::number(mode.frameDuration != 0 ? mode.timeScale / mode.frameDuration : 0);
            if (uint32_t(mode.fieldDominance) == DeckLinkLowerFieldFirst || uint32_t(mode.fieldDominance) == DeckLinkUpperFieldFirst)
                rate += QLatin1Char('i');
            record.frameRates.insert(rate);
            record.resolutions.insert(resolution);
            record.modes.append({resolution, rate, mode.modeCode});
        }
        int connections[6] = {};
        const int connectionCount = listDeckLinkInputConnections(device, connections, 6);
        if (connectionCount <= 0)
            continue;
        for (int c = 0; c < connectionCount; ++c)
            record.inputs.insert(deckLinkConnectionName(connections[c]));
        for (const QString &colour : deckLinkColorFormats())
            record.colorFormats.insert(colour);
        devices.append(record);
    }
}

DetectDeviceInFormat::DetectDeviceInFormat() = default;

int DetectDeviceInFormat::detect(IZDeckLinkDevice *device, std::unique_ptr<ZDeckLinkDisplayMode> &displayMode,
                                 int &pixelFormat)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_displayMode = DeckLinkMode1080p60;
    m_pixelFormat = DeckLinkPixelYuv8;
    m_detectedMode.reset();
    displayMode.reset();
    bool detects = false;
    if (!device || !device->attributeFlag(DeckLinkSupportsFormatDetection, detects))
        return -1;
    if (!detects)
        return 0;
    if (!device->setCallback(this))
        return -1;
    int64_t present = 0;
    if (device->statusInt(DeckLinkDetectedVideoInputMode, present))
        m_displayMode = uint32_t(present);
    if (!device->enableVideoInput(m_displayMode, DeckLinkPixelYuv8, DeckLinkEnableFormatDetection)) {
        device->setCallback(nullptr);
        return -1;
    }
    if (!device->startStreams()) {
        device->disableVideoInput();
        device->setCallback(nullptr);
        return -1;
    }
    m_done = false;
    m_signalled = false;
    // One notice ends the wait; none within the deadline is no error
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    m_condition.wait_until(lock, deadline, [this] { return m_signalled; });
    m_done = true;
    // The driver's threads may call back while stopping: they wait for the mutex and then find done
    lock.unlock();
    device->stopStreams();
    device->disableVideoInput();
    device->setCallback(nullptr);
    lock.lock();
    if (!m_detectedMode) {
        for (const ZDeckLinkDisplayMode &mode : device->displayModes()) {
            if (mode.code == m_displayMode) {
                m_detectedMode = std::make_unique<ZDeckLinkDisplayMode>(mode);
                break;
            }
        }
    }
    displayMode = std::move(m_detectedMode);
    pixelFormat = int(m_pixelFormat);
    return 0;
}

int32_t DetectDeviceInFormat::videoInputFormatChanged(uint32_t events, const ZDeckLinkDisplayMode &mode, uint32_t signalFlags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_done) {
        if (events & DeckLinkColorspaceChanged) {
            if (signalFlags & DeckLinkSignalYCbCr422)
                m_pixelFormat = DeckLinkPixelYuv8;
            else if (signalFlags & DeckLinkSignalRGB444)
                m_pixelFormat = DeckLinkPixelBgra;
        }
        if (events & DeckLinkDisplayModeChanged) {
            m_displayMode = mode.code;
            m_detectedMode = std::make_unique<ZDeckLinkDisplayMode>(mode);
        }
        m_signalled = true;
        m_condition.notify_all();
    }
    return 0;
}

int32_t DetectDeviceInFormat::queryInterface(const QUuid &, void **object)
{
    if (object)
        *object = nullptr;
    return DeckLinkNoInterface;
}

uint32_t DetectDeviceInFormat::addRef()
{
    return uint32_t(++m_refCount);
}

uint32_t DetectDeviceInFormat::release()
{
    const int left = --m_refCount;
    if (left == 0)
        delete this;
    return uint32_t(qMax(left, 0));
}

int detectDeckLinkFormat(IZDeckLinkDevice *device, st_DeckLinkModeInfoStru &mode, int &pixelFormat)
{
    if (!device)
        return -1;
    int64_t busy = 0;
    if (device->statusInt(DeckLinkBusy, busy) && busy != 0)
        return -1;
    auto *detector = new DetectDeviceInFormat;
    std::unique_ptr<ZDeckLinkDisplayMode> detected;
    int detectedPixel = int(DeckLinkPixelYuv8);
    int result = detector->detect(device, detected, detectedPixel);
    if (result >= 0 && !detected)
        result = -1;
    if (result >= 0) {
        mode.modeCode = zdecklinkdevices::reversed(detected->code);
        mode.fieldDominance = int(detected->fieldDominance);
        mode.width = detected->width;
        mode.height = detected->height;
        mode.frameDuration = detected->frameDuration;
        mode.timeScale = detected->timeScale;
        pixelFormat = detectedPixel;
        result = 0;
    }
    detector->release();
    return result;
}

void detectDeckLinkInputFormat(const QString &deviceName, QString &colour, int &modeCode)
{
    const int count = countDeckLinkDevices(nullptr, 0);
    if (count <= 0)
        return;
    std::vector<ZDeckLinkSlot> entries(static_cast<size_t>(count));
    const int walked = countDeckLinkDevices(entries.data(), count);
    for (int i = 0; i < walked; ++i) {
        if (QString::fromUtf8(entries[size_t(i)].name) != deviceName)
            continue;
        st_DeckLinkModeInfoStru mode;
        int pixelFormat = 0;
        const bool found = detectDeckLinkFormat(entries[size_t(i)].device.get(), mode, pixelFormat) == 0;
        if (found)
            modeCode = mode.modeCode;
        colour = found && uint32_t(pixelFormat) == DeckLinkPixelYuv8 ? QStringLiteral("uyvy422") : QStringLiteral("bgra");
    }
}

QString formatCodeText(int modeCode)
{
    QString text;
    const uint32_t code = uint32_t(modeCode);
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char((code >> shift) & 0xff);
        if (c == 0)
            break;
        text.append(QLatin1Char(c));
    }
    return text;
}
