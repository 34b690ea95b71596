#pragma once

// A DeckLink driver of the test's own (this machine has no DeckLink card): devices with names,
// display modes, connections and status answers; a started input announces its signal from a
// thread of its own, as the driver does. Installed for the test's life, the host's afterwards.

#include <QList>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "model/media/zdecklinkdevices.h"

class ZvFakeDeckLinkDevice : public IZDeckLinkDevice
{
public:
    QByteArray name;
    bool nameReadable = true;
    bool input = true;
    QList<ZDeckLinkDisplayMode> modes;
    // 'vicn': the mask, or none when the query fails
    std::optional<int64_t> connections = 1 | 2;
    bool detects = true;
    std::optional<int64_t> detectedStatus;
    int64_t busy = 0;
    bool startFails = false;
    // The signal the started input announces (events 0: none)
    uint32_t signalEvents = 0;
    ZDeckLinkDisplayMode signalMode;
    uint32_t signalFlags = 0;
    // What the detection asked of it
    std::atomic<int> starts{0};
    uint32_t enabledMode = 0;

    ~ZvFakeDeckLinkDevice() override { join(); }
    bool displayName(QByteArray &out) override
    {
        out = name;
        return nameReadable;
    }
    bool hasInput() override { return input; }
    QList<ZDeckLinkDisplayMode> displayModes() override { return modes; }
    bool attributeFlag(uint32_t id, bool &value) override
    {
        value = detects;
        return id == DeckLinkSupportsFormatDetection;
    }
    bool attributeInt(uint32_t id, int64_t &value) override
    {
        if (id != DeckLinkVideoInputConnections || !connections)
            return false;
        value = *connections;
        return true;
    }
    bool statusInt(uint32_t id, int64_t &value) override
    {
        if (id == DeckLinkBusy) {
            value = busy;
            return true;
        }
        if (id == DeckLinkDetectedVideoInputMode && detectedStatus) {
            value = *detectedStatus;
            return true;
        }
        return false;
    }
    bool setCallback(IZDeckLinkInputCallback *callback) override
    {
        if (callback)
            callback->addRef();
        if (m_callback)
            m_callback->release();
        m_callback = callback;
        return true;
    }
    bool enableVideoInput(uint32_t mode, uint32_t, uint32_t) override
    {
        enabledMode = mode;
        return true;
    }
    bool startStreams() override
    {
        if (startFails)
            return false;
        ++starts;
        if (signalEvents && m_callback) {
            IZDeckLinkInputCallback *callback = m_callback;
            callback->addRef();
            m_thread = std::thread([this, callback] {
                callback->videoInputFormatChanged(signalEvents, signalMode, signalFlags);
                callback->release();
            });
        }
        return true;
    }
    void stopStreams() override { join(); }
    void disableVideoInput() override {}

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    IZDeckLinkInputCallback *m_callback = nullptr;
    std::thread m_thread;
};

class ZvFakeDeckLinkDriver : public IZDeckLinkDriver
{
public:
    QList<std::shared_ptr<ZvFakeDeckLinkDevice>> cards;
    bool devices(QList<ZDeckLinkDevicePtr> &devices) override
    {
        for (const auto &card : cards)
            devices << card;
        return true;
    }
};

// Installs a fresh fake driver; the host's driver again when it goes.
class ZvDeckLinkScope
{
public:
    ZvDeckLinkScope() : driver(std::make_shared<ZvFakeDeckLinkDriver>()) { setDeckLinkDriver(driver); }
    ~ZvDeckLinkScope() { setDeckLinkDriver(nullptr); }
    std::shared_ptr<ZvFakeDeckLinkDevice> addCard(const QByteArray &name, const QList<ZDeckLinkDisplayMode> &modes)
    {
        auto card = std::make_shared<ZvFakeDeckLinkDevice>();
        card->name = name;
        card->modes = modes;
        driver->cards << card;
        return card;
    }
    std::shared_ptr<ZvFakeDeckLinkDriver> driver;
};

// Modes of the examples: code, size, duration, scale, field dominance.
inline ZDeckLinkDisplayMode zvDeckLinkMode(uint32_t code, int width, int height, int64_t duration, int64_t scale,
                                           uint32_t field = deckLinkCode('p', 'r', 'o', 'g'))
{
    ZDeckLinkDisplayMode mode;
    mode.code = code;
    mode.width = width;
    mode.height = height;
    mode.frameDuration = duration;
    mode.timeScale = scale;
    mode.fieldDominance = field;
    return mode;
}
