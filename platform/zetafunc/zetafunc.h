#pragma once

#include <cstdint>

#if defined(ZETAFUNC_LIBRARY)
#define ZETAFUNC_EXPORT __attribute__((visibility("default")))
#else
#define ZETAFUNC_EXPORT
#endif

namespace Zeta {

// Which set of device windows a call addresses: 0 the output side, 1 the pre-edit side.
enum Zeta_WINDOW_MODE : int32_t
{
    Zeta_Window_Output = 0,
    Zeta_Window_Preedit = 1,
};

enum Zeta_Play_Status : int32_t
{
    Zeta_Stopped = 0,
    Zeta_Playing = 1,
    Zeta_Paused = 2,
};

// One device window: an input source of the device placed on the output with its crop and alpha.
struct ZetaWindowInfo
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t sourceFirst = -1;
    int32_t sourceSecond = -1;
    int32_t windowIndex = -1;
    int32_t cutLeft = 0;
    int32_t cutUp = 0;
    int32_t cutRight = 0;
    int32_t cutDown = 0;
    bool freeze = false;
    int32_t alpha = 255;
};

// Two numbers passed by value: the effect kind (0) and its length in frames.
struct ZetaSwitchEffect
{
    int32_t kind = 0;
    int32_t frames = 0;
};

// Submit masks.
constexpr int32_t SubmitOutputPort = 2;
constexpr int32_t SubmitInputPort = 4;
constexpr int32_t SubmitWindows = 8;
constexpr int32_t SubmitAll = 255;

constexpr int HardwareInfoSize = 816;
constexpr int DeviceInputInfoSize = 320;

} // namespace Zeta

// Callbacks of the device library, called from the library's own thread.
class IUpdateAction
{
public:
    virtual void UpdateConnectState(bool connected) = 0;
    virtual void UpdateAllInfo() = 0;
    virtual void UpdateHardwareInfo() = 0;
    virtual void Reserved3() {}
    virtual void UpdateDeviceInputInfo() = 0;
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void UpdatePlayState(Zeta::Zeta_Play_Status status) = 0;
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}

protected:
    ~IUpdateAction() = default;
};

// The device function object. Calls return at once; the device acts on them in order on the
// library's worker thread. Results: 0 accepted, negative refused (bad arguments or released).
class IZetaFunc
{
public:
    virtual void release() = 0;
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual void setUpdateAction(IUpdateAction *action) = 0;
    virtual int32_t readAllInfo() = 0;
    virtual int32_t connectSerial(int32_t port, int32_t baudRate) = 0;
    virtual int32_t connectNetwork(const int32_t device[4], const int32_t local[4], int32_t port) = 0;
    // Fills Zeta::HardwareInfoSize bytes.
    virtual int32_t getHardwareInfo(void *block) = 0;
    virtual int32_t readDeviceInfo() = 0;
    // Makes the pending changes named by the mask take effect on the device.
    virtual int32_t submit(int32_t mask) = 0;
    virtual int32_t openWindow(int32_t mode, const Zeta::ZetaWindowInfo &window) = 0;
    virtual int32_t changeWindow(int32_t mode, const Zeta::ZetaWindowInfo &window) = 0;
    virtual int32_t moveWindow(int32_t mode, int32_t oldIndex, int32_t newIndex) = 0;
    virtual int32_t setOutputPortInfo(int32_t card, int32_t port, const int32_t block[22]) = 0;
    virtual int32_t closeWindow(int32_t mode, int32_t index) = 0;
    virtual int32_t play() = 0;
    virtual int32_t setInputPortInfo(int32_t card, int32_t port, const int32_t block[12]) = 0;
    virtual int32_t pause() = 0;
    virtual int32_t clearWindows(int32_t mode) = 0;
    virtual int32_t setSwitchEffect(Zeta::ZetaSwitchEffect effect) = 0;
    // Fills Zeta::DeviceInputInfoSize bytes.
    virtual int32_t getDeviceInputInfo(void *block) = 0;

    // The commit of window changes.
    int32_t apply(int32_t mask) { return submit(mask); }

protected:
    ~IZetaFunc() = default;
};

// The function object of the installed device library; null when none is installed (this
// platform has no Zeta device library, so nothing drives a device unless one is installed).
extern "C" ZETAFUNC_EXPORT IZetaFunc *CreateZetaFunc();
// Installs the maker of the device library's function objects (null: none).
extern "C" ZETAFUNC_EXPORT void SetZetaFuncFactory(IZetaFunc *(*factory)());
