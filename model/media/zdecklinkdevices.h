#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "base/core/zglobal.h"

// DeckLink capture inputs: their listing with what the capture dialog offers for each, and the
// detection of the signal format at an input. The driver sits behind the small interface below;
// this host has no DeckLink driver, so the installed one lists nothing and detects nothing.

// Four-character codes of the driver, first character most significant.
constexpr uint32_t deckLinkCode(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}
constexpr uint32_t DeckLinkSupportsFormatDetection = deckLinkCode('i', 'n', 'f', 'd');
constexpr uint32_t DeckLinkVideoInputConnections = deckLinkCode('v', 'i', 'c', 'n');
constexpr uint32_t DeckLinkDetectedVideoInputMode = deckLinkCode('d', 'v', 'i', 'm');
constexpr uint32_t DeckLinkBusy = deckLinkCode('b', 'u', 's', 'y');
constexpr uint32_t DeckLinkMode1080p60 = deckLinkCode('H', 'p', '6', '0');
constexpr uint32_t DeckLinkPixelYuv8 = deckLinkCode('2', 'v', 'u', 'y');
constexpr uint32_t DeckLinkPixelBgra = deckLinkCode('B', 'G', 'R', 'A');
constexpr uint32_t DeckLinkLowerFieldFirst = deckLinkCode('l', 'o', 'w', 'r');
constexpr uint32_t DeckLinkUpperFieldFirst = deckLinkCode('u', 'p', 'p', 'r');
// Format-change notification bits and detected signal flags
constexpr uint32_t DeckLinkDisplayModeChanged = 1;
constexpr uint32_t DeckLinkColorspaceChanged = 4;
constexpr uint32_t DeckLinkSignalYCbCr422 = 1;
constexpr uint32_t DeckLinkSignalRGB444 = 2;
constexpr uint32_t DeckLinkEnableFormatDetection = 1;
constexpr int32_t DeckLinkNoInterface = int32_t(0x80004002u);

// One display mode as the driver describes it (code in reading order).
struct ZDeckLinkDisplayMode
{
    uint32_t code = 0;
    int width = 0;
    int height = 0;
    int64_t frameDuration = 0;
    int64_t timeScale = 0;
    uint32_t fieldDominance = 0;
};

// What the driver calls back while an input runs; from threads of its own.
class IZDeckLinkInputCallback
{
public:
    // The signal's format changed: notification bits, the new mode, detected signal flags.
    virtual int32_t videoInputFormatChanged(uint32_t events, const ZDeckLinkDisplayMode &mode, uint32_t signalFlags) = 0;
    // A frame arrived.
    virtual int32_t videoInputFrameArrived() = 0;
    // Interface query by id.
    virtual int32_t queryInterface(const QUuid &id, void **object) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    virtual ~IZDeckLinkInputCallback() = default;
};

// One device of the driver with its input, attributes and status.
class IZDeckLinkDevice
{
public:
    virtual ~IZDeckLinkDevice() = default;
    // The display name in UTF-8; false when it cannot be read.
    virtual bool displayName(QByteArray &name) = 0;
    // Whether the device has a capture input (cards with only outputs have none).
    virtual bool hasInput() = 0;
    // The input's display modes in the driver's order.
    virtual QList<ZDeckLinkDisplayMode> displayModes() = 0;
    // Attribute queries ('infd' flag, 'vicn' integer); false when the query fails.
    virtual bool attributeFlag(uint32_t id, bool &value) = 0;
    virtual bool attributeInt(uint32_t id, int64_t &value) = 0;
    // Status query ('dvim', 'busy'); false when the device gives no answer.
    virtual bool statusInt(uint32_t id, int64_t &value) = 0;
    // The input's callback (null: none); the driver holds a reference while it is set.
    virtual bool setCallback(IZDeckLinkInputCallback *callback) = 0;
    virtual bool enableVideoInput(uint32_t mode, uint32_t pixelFormat, uint32_t flags) = 0;
    virtual bool startStreams() = 0;
    virtual void stopStreams() = 0;
    virtual void disableVideoInput() = 0;
};
using ZDeckLinkDevicePtr = std::shared_ptr<IZDeckLinkDevice>;

// The driver's device iterator.
class IZDeckLinkDriver
{
public:
    virtual ~IZDeckLinkDriver() = default;
    // The devices; false when the iterator cannot be created (no driver installed).
    virtual bool devices(QList<ZDeckLinkDevicePtr> &devices) = 0;
};

// The driver asked by everything below (null: the host's, which has no driver).
ZV_EXPORT void setDeckLinkDriver(const std::shared_ptr<IZDeckLinkDriver> &driver);

// Raw data of one display mode; the code reversed (first character least significant).
struct st_DeckLinkModeInfoStru
{
    int modeCode = 0;
    int width = 0;
    int height = 0;
    int64_t frameDuration = 0;
    int64_t timeScale = 0;
    int fieldDominance = 0;
};

// One display mode as offered.
struct st_DeckLinkModeStru
{
    QString resolution;
    QString frameRate;
    int modeCode = 0;
};

// One listed DeckLink input.
struct st_DeckLinkDevStru
{
    QString name;
    QSet<QString> inputs;
    QSet<QString> colorFormats;
    QSet<QString> frameRates;
    QSet<QString> resolutions;
    QList<st_DeckLinkModeStru> modes;
};

// One slot of a walk over the devices: the name (1024 bytes at most) and the device.
struct ZDeckLinkSlot
{
    QByteArray name;
    ZDeckLinkDevicePtr device;
};

// The devices with an input; with entries, up to capacity of them are written. -1 without a driver
// or when a name cannot be read.
ZV_EXPORT int countDeckLinkDevices(ZDeckLinkSlot *entries, int capacity);
// The input's display modes, written up to capacity; -1 without an input.
ZV_EXPORT int listDeckLinkDisplayModes(IZDeckLinkDevice *device, st_DeckLinkModeInfoStru *modes, int capacity);
// The supported input connection bits (1 sdi … 32 s_video), written up to capacity.
ZV_EXPORT int listDeckLinkInputConnections(IZDeckLinkDevice *device, int *connections, int capacity);
// Appends every device with an input, a display mode and a connection.
ZV_EXPORT void enumDeckLinkDevices(QList<st_DeckLinkDevStru> &devices);
// Detects the input's mode and pixel format; 0 or -1.
ZV_EXPORT int detectDeckLinkFormat(IZDeckLinkDevice *device, st_DeckLinkModeInfoStru &mode, int &pixelFormat);
// Detection by name: the colour becomes "uyvy422" or "bgra" for each device of that name, the mode
// code that of a successful detection (the last device decides); nothing changes without one.
ZV_EXPORT void detectDeckLinkInputFormat(const QString &deviceName, QString &colour, int &modeCode);
// A reversed mode code's characters in reading order, up to the first zero byte.
ZV_EXPORT QString formatCodeText(int modeCode);
// The name of a connection bit ("sdi" …); empty for another value.
ZV_EXPORT QString deckLinkConnectionName(int bit);
// The colour formats offered for every device, in order.
ZV_EXPORT QStringList deckLinkColorFormats();

// One detection's callback: waits up to 500 ms for the driver's format-change notice. Lives until
// its last reference is released.
class ZV_EXPORT DetectDeviceInFormat : public QObject, public IZDeckLinkInputCallback
{
    Q_OBJECT

public:
    DetectDeviceInFormat();
    // Runs the detection; 0 (detectedMode may still be empty) or -1.
    int detect(IZDeckLinkDevice *device, std::unique_ptr<ZDeckLinkDisplayMode> &displayMode, int &pixelFormat);
    int32_t videoInputFormatChanged(uint32_t events, const ZDeckLinkDisplayMode &mode, uint32_t signalFlags) override;
    int32_t videoInputFrameArrived() override { return 0; }
    int32_t queryInterface(const QUuid &id, void **object) override;
    uint32_t addRef() override;
    uint32_t release() override;
    // The wait for a notice.
    static constexpr int WaitMs = 500;

private:
    ~DetectDeviceInFormat() override = default;

    std::atomic<int> m_refCount{1};
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
    bool m_done = true;
    uint32_t m_displayMode = DeckLinkMode1080p60;
    uint32_t m_pixelFormat = DeckLinkPixelYuv8;
    std::unique_ptr<ZDeckLinkDisplayMode> m_detectedMode;
};
