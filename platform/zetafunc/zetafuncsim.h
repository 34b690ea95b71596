#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zetafunc.h"

// A simulated Zeta device behind the function object: windows are addressed by their window
// index; window changes are held pending until a submit with the window bit, play and pause change the device's play state, and every report
// reaches the update action from the worker thread, in call order.
class ZETAFUNC_EXPORT ZetaFuncSim final : public IZetaFunc
{
public:
    struct State
    {
        bool connected = false;
        // Windows by window index, per window mode: on the device (submitted) and pending.
        std::map<int32_t, Zeta::ZetaWindowInfo> windows[2];
        std::map<int32_t, Zeta::ZetaWindowInfo> pending[2];
        Zeta::Zeta_Play_Status playStatus = Zeta::Zeta_Stopped;
        Zeta::ZetaSwitchEffect switchEffect;
        int submits = 0;
        // "openWindow(0,3)", "submit(8)", "play()" ... in the order the device acted on them.
        std::vector<std::string> calls;
    };

    ZetaFuncSim();
    ZetaFuncSim(const ZetaFuncSim &) = delete;
    ZetaFuncSim &operator=(const ZetaFuncSim &) = delete;

    // The simulator behind a function object made by CreateZetaFunc; null for any other object.
    static ZetaFuncSim *of(IZetaFunc *func);

    // A copy of the device state.
    State state() const;
    // Waits until the device has acted on every call made so far; false when the time ran out.
    bool waitIdle(int timeoutMs) const;

    void release() override;
    void setUpdateAction(IUpdateAction *action) override;
    int32_t readAllInfo() override;
    int32_t connectSerial(int32_t port, int32_t baudRate) override;
    int32_t connectNetwork(const int32_t device[4], const int32_t local[4], int32_t port) override;
    int32_t getHardwareInfo(void *block) override;
    int32_t readDeviceInfo() override;
    int32_t submit(int32_t mask) override;
    int32_t openWindow(int32_t mode, const Zeta::ZetaWindowInfo &window) override;
    int32_t changeWindow(int32_t mode, const Zeta::ZetaWindowInfo &window) override;
    int32_t moveWindow(int32_t mode, int32_t oldIndex, int32_t newIndex) override;
    int32_t setOutputPortInfo(int32_t card, int32_t port, const int32_t block[22]) override;
    int32_t closeWindow(int32_t mode, int32_t index) override;
    int32_t play() override;
    int32_t setInputPortInfo(int32_t card, int32_t port, const int32_t block[12]) override;
    int32_t pause() override;
    int32_t clearWindows(int32_t mode) override;
    int32_t setSwitchEffect(Zeta::ZetaSwitchEffect effect) override;
    int32_t getDeviceInputInfo(void *block) override;

private:
    ~ZetaFuncSim();
    using Work = std::function<void(State &)>;
    using Report = std::function<void(IUpdateAction *)>;
    struct Call
    {
        std::string text;
        Work work;
        Report report;
    };
    // Queues device work and its report; refused after release.
    int32_t post(const std::string &call, Work work, Report report = nullptr);
    void run();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Call> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    State m_state;
    IUpdateAction *m_action = nullptr;
    std::thread m_worker;
};
