#include "zetafuncsim.h"

#include <chrono>
#include <cstring>

namespace zetafuncsim {
constexpr char HardwareSignature[] = "ZETA-SIM 1.0";

bool validMode(int32_t mode)
{
    return mode == 0 || mode == 1;
}

std::string callText(const char *name, std::initializer_list<int32_t> args)
{
    std::string text = std::string(name) + "(";
    bool first = true;
    for (int32_t arg : args) {
        if (!first)
            text += ",";
        text += std::to_string(arg);
        first = false;
    }
    return text + ")";
}
} // namespace zetafuncsim

namespace zetafuncsim {
IZetaFunc *makeSimulator()
{
    return new ZetaFuncSim();
}

// A program that loads the simulator gets it as its device library
[[maybe_unused]] const bool installed = (SetZetaFuncFactory(&makeSimulator), true);
} // namespace zetafuncsim

ZetaFuncSim::ZetaFuncSim() : m_worker([this] { run(); }) {}

ZetaFuncSim::~ZetaFuncSim()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

ZetaFuncSim *ZetaFuncSim::of(IZetaFunc *func)
{
    return dynamic_cast<ZetaFuncSim *>(func);
}

void ZetaFuncSim::release()
{
    delete this;
}

ZetaFuncSim::State ZetaFuncSim::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

bool ZetaFuncSim::waitIdle(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_queue.empty() && !m_busy; });
}

int32_t ZetaFuncSim::post(const std::string &call, Work work, Report report)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return -1;
        m_queue.push_back(Call{call, std::move(work), std::move(report)});
    }
    m_changed.notify_all();
    return 0;
}

void ZetaFuncSim::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty() && m_stopping)
            return;
        Call call = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        m_state.calls.push_back(call.text);
        if (call.work)
            call.work(m_state);
        // Reports go out without the lock, so that a callback may call the device again.
        IUpdateAction *action = m_action;
        lock.unlock();
        if (call.report && action)
            call.report(action);
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

void ZetaFuncSim::setUpdateAction(IUpdateAction *action)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_action = action;
}

int32_t ZetaFuncSim::readAllInfo()
{
    return post("readAllInfo()", nullptr, [](IUpdateAction *action) { action->UpdateAllInfo(); });
}

int32_t ZetaFuncSim::connectSerial(int32_t port, int32_t baudRate)
{
    if (port < 0 || baudRate <= 0)
        return -1;
    return post(zetafuncsim::callText("connectSerial", {port, baudRate}), [](State &state) { state.connected = true; },
                [](IUpdateAction *action) { action->UpdateConnectState(true); });
}

int32_t ZetaFuncSim::connectNetwork(const int32_t device[4], const int32_t local[4], int32_t port)
{
    if (!device || !local || port <= 0 || port > 65535)
        return -1;
    for (int i = 0; i < 4; ++i) {
        if (device[i] < 0 || device[i] > 255 || local[i] < 0 || local[i] > 255)
            return -1;
    }
    return post(zetafuncsim::callText("connectNetwork", {device[0], device[1], device[2], device[3], port}),
                [](State &state) { state.connected = true; },
                [](IUpdateAction *action) { action->UpdateConnectState(true); });
}

int32_t ZetaFuncSim::getHardwareInfo(void *block)
{
    if (!block)
        return -1;
    std::memset(block, 0, Zeta::HardwareInfoSize);
    std::memcpy(block, zetafuncsim::HardwareSignature, sizeof(zetafuncsim::HardwareSignature));
    return 0;
}

int32_t ZetaFuncSim::readDeviceInfo()
{
    return post("readDeviceInfo()", nullptr, [](IUpdateAction *action) { action->UpdateDeviceInputInfo(); });
}

int32_t ZetaFuncSim::submit(int32_t mask)
{
    return post(zetafuncsim::callText("submit", {mask}), [mask](State &state) {
        ++state.submits;
        if (mask & Zeta::SubmitWindows) {
            state.windows[0] = state.pending[0];
            state.windows[1] = state.pending[1];
        }
    });
}

int32_t ZetaFuncSim::openWindow(int32_t mode, const Zeta::ZetaWindowInfo &window)
{
    if (!zetafuncsim::validMode(mode) || window.windowIndex < 0)
        return -1;
    return post(zetafuncsim::callText("openWindow", {mode, window.windowIndex}), [mode, window](State &state) {
        state.pending[mode][window.windowIndex] = window;
    });
}

int32_t ZetaFuncSim::changeWindow(int32_t mode, const Zeta::ZetaWindowInfo &window)
{
    if (!zetafuncsim::validMode(mode) || window.windowIndex < 0)
        return -1;
    return post(zetafuncsim::callText("changeWindow", {mode, window.windowIndex}), [mode, window](State &state) {
        auto &windows = state.pending[mode];
        auto found = windows.find(window.windowIndex);
        if (found != windows.end())
            found->second = window;
    });
}

int32_t ZetaFuncSim::moveWindow(int32_t mode, int32_t oldIndex, int32_t newIndex)
{
    if (!zetafuncsim::validMode(mode) || oldIndex < 0 || newIndex < 0)
        return -1;
    return post(zetafuncsim::callText("moveWindow", {mode, oldIndex, newIndex}), [=](State &state) {
        auto &windows = state.pending[mode];
        auto found = windows.find(oldIndex);
        if (found == windows.end())
            return;
        Zeta::ZetaWindowInfo moved = found->second;
        windows.erase(found);
        moved.windowIndex = newIndex;
        windows[newIndex] = moved;
    });
}

int32_t ZetaFuncSim::setOutputPortInfo(int32_t card, int32_t port, const int32_t block[22])
{
    if (!block)
        return -1;
    return post(zetafuncsim::callText("setOutputPortInfo", {card, port}), nullptr);
}

int32_t ZetaFuncSim::closeWindow(int32_t mode, int32_t index)
{
    if (!zetafuncsim::validMode(mode) || index < 0)
        return -1;
    return post(zetafuncsim::callText("closeWindow", {mode, index}), [mode, index](State &state) {
        state.pending[mode].erase(index);
    });
}

int32_t ZetaFuncSim::play()
{
    return post("play()", [](State &state) { state.playStatus = Zeta::Zeta_Playing; },
                [](IUpdateAction *action) { action->UpdatePlayState(Zeta::Zeta_Playing); });
}

int32_t ZetaFuncSim::setInputPortInfo(int32_t card, int32_t port, const int32_t block[12])
{
    if (!block)
        return -1;
    return post(zetafuncsim::callText("setInputPortInfo", {card, port}), nullptr);
}

int32_t ZetaFuncSim::pause()
{
    return post("pause()", [](State &state) { state.playStatus = Zeta::Zeta_Paused; },
                [](IUpdateAction *action) { action->UpdatePlayState(Zeta::Zeta_Paused); });
}

int32_t ZetaFuncSim::clearWindows(int32_t mode)
{
    if (!zetafuncsim::validMode(mode))
        return -1;
    return post(zetafuncsim::callText("clearWindows", {mode}), [mode](State &state) {
        state.pending[mode].clear();
    });
}

int32_t ZetaFuncSim::setSwitchEffect(Zeta::ZetaSwitchEffect effect)
{
    if (effect.frames < 0)
        return -1;
    return post(zetafuncsim::callText("setSwitchEffect", {effect.kind, effect.frames}), [effect](State &state) {
        state.switchEffect = effect;
    });
}

int32_t ZetaFuncSim::getDeviceInputInfo(void *block)
{
    if (!block)
        return -1;
    std::memset(block, 0, Zeta::DeviceInputInfoSize);
    return 0;
}
