#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRect>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>

#include "drivers/devices/zdevprotocol.h"

// Paints the status page of a Nimbus server's front-panel display (device type 7) once a second
// from a thread of its own, started by the panel's first answer: uptime, processor and memory
// load with level bars, up to two capture inputs and up to four display outputs. The media and
// output lists belong to the main thread, which refreshes a snapshot the page thread draws.
class ZV_EXPORT ZDispanelProtocol : public ZDevProtocol
{
    Q_OBJECT

public:
    static constexpr int kPassMs = 20;
    static constexpr int kPassesPerPage = 50;
    static constexpr const char *kLabelAttributes = "0,129,1,255,255,31";
    static constexpr const char *kResolutionAttributes = "0,129,1,7,255,0,31";

    // What one page shows, read from the main thread.
    struct Snapshot
    {
        QStringList inputs;  // "WxH" of the capture items
        QStringList outputs; // "WxH" of the display outputs but the primary screen
    };
    // Values drawn last; -1 draws the element at the next page.
    struct Cache
    {
        int cpu = -1;
        int memory = -1;
        int outputs = -1;
    };

    // Sends the greeting and power on.
    explicit ZDispanelProtocol(ZControlDev *device);
    // Ends the page thread and waits for it.
    ~ZDispanelProtocol() override;
    // Ends the page thread and waits for it.
    void stop() override;

    // Frames of the panel.
    static QByteArray coordinate(int value);
    static QByteArray greetingFrame();
    static QByteArray powerFrame(bool on);
    static QByteArray fillFrame(int code, const QRect &rect);
    static QByteArray textFrame(int x, int y, const char *attributes, const QString &text);
    // 2 below 70 %, 3 from 70 to 89 %, 4 from 90 %.
    static int levelCode(int percent);
    // The filled part of a 75-pixel bar.
    static int barWidth(int percent);
    // hours (mod 24):minutes:seconds of a run time.
    static QString uptimeText(qint64 seconds);
    // The frames of one page, in drawing order; updates the cache.
    static QList<QByteArray> pageFrames(qint64 uptime, int cpu, int memory, const Snapshot &snapshot, Cache *cache);
    // The snapshot of this process's media library and outputs. Main thread.
    static Snapshot readSnapshot();

    // Greeting and power on while the page loop is not running.
    void greet();
    void setPower(bool on);
    // Power off; every element is drawn again at the next page.
    void powerOff();
    // Any answer of the panel: power on, and the page thread starts once.
    void parseData(const QByteArray &bytes, const QByteArray &peer) override;
    bool pageThreadStarted() const { return m_started.load(); }

public slots:
    // The outputs are drawn again at the next page.
    void screenChanged();

private:
    void onDeviceState(int state);
    void pageLoop();
    void drawPage();
    void requestSnapshot();
    void send(const QByteArray &frame);

    struct Shared
    {
        QMutex mutex;
        Snapshot snapshot;
    };
    const qint64 m_startTime;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_resetCache{false};
    std::atomic<bool> m_resetOutputs{false};
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    Cache m_cache; // page thread only
    std::thread m_pageThread;
};
