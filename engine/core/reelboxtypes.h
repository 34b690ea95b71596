#pragma once

// Shared types of the Reelbox engine interfaces: COM-style results, interface ids, engine
// strings, window handles and the records that cross to the host.

#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
#define REELBOX_EXPORT __attribute__((visibility("default")))
#else
#define REELBOX_EXPORT
#endif

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// No type library is registered or embedded: the dispatch slots answer this.
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);

// X11 Window id of an output window (QWidget::winId()).
using HWND = uintptr_t;

// Engine strings: UTF-16 buffers allocated and freed by the engine (ReelboxAllocString,
// ReelboxFreeString). The length in bytes is kept in front of the characters.
using BSTR = char16_t *;

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using REFIID = const GUID &;

inline bool operator==(const GUID &a, const GUID &b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator!=(const GUID &a, const GUID &b)
{
    return !(a == b);
}

// {00000000-0000-0000-C000-000000000046}
constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020400-0000-0000-C000-000000000046}
constexpr GUID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {B196B284-BAB4-101A-B69C-00AA00341D07}
constexpr GUID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {88B8BD51-5F4F-472D-9BE5-5E239C532800}
constexpr GUID IID_IVideoPlayerCOM = {0x88B8BD51, 0x5F4F, 0x472D, {0x9B, 0xE5, 0x5E, 0x23, 0x9C, 0x53, 0x28, 0x00}};
// {88B8BD51-5F4F-472D-9BE5-5E239C53270E}
constexpr GUID IID_IVideoPlayerEx = {0x88B8BD51, 0x5F4F, 0x472D, {0x9B, 0xE5, 0x5E, 0x23, 0x9C, 0x53, 0x27, 0x0E}};

// The engine objects' interfaces, {5A0F3C10-7D2E-4B61-9E07-0000000000nn}.
constexpr GUID zorvaneInterfaceId(uint8_t n)
{
    return GUID{0x5A0F3C10, 0x7D2E, 0x4B61, {0x9E, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, n}};
}
constexpr GUID IID_IZorvaneRenderObject = zorvaneInterfaceId(0x01);
constexpr GUID IID_IZorvaneMedia = zorvaneInterfaceId(0x02);
constexpr GUID IID_IZorvaneFile = zorvaneInterfaceId(0x03);
constexpr GUID IID_IZorvanePlaylist = zorvaneInterfaceId(0x04);
constexpr GUID IID_IZorvaneProgram = zorvaneInterfaceId(0x05);
constexpr GUID IID_IZorvaneRenderItem = zorvaneInterfaceId(0x06);
constexpr GUID IID_IZorvaneRenderTarget = zorvaneInterfaceId(0x07);
constexpr GUID IID_IZorvaneFrame = zorvaneInterfaceId(0x08);
constexpr GUID IID_IZorvaneEffectInstance = zorvaneInterfaceId(0x09);
constexpr GUID IID_IZorvaneOutput = zorvaneInterfaceId(0x0A);
constexpr GUID IID_IZorvaneAudioMixer = zorvaneInterfaceId(0x0B);
constexpr GUID IID_IBasePlayer = zorvaneInterfaceId(0x0C);

// A quadrilateral: first, second, third, fourth corner. Upright: top left, top right, bottom
// left, bottom right; the outline runs first, second, fourth, third.
struct PointD
{
    double x;
    double y;
};
#ifdef QT_CORE_LIB
class QString;
#endif
struct PointRect
{
    PointD pt[4];

    // Second corner x minus first corner x, cut to a whole number
    int intWidth() const { return static_cast<int>(pt[1].x - pt[0].x); }
    // Third corner y minus first corner y, cut to a whole number
    int intHeight() const { return static_cast<int>(pt[2].y - pt[0].y); }
#ifdef QT_CORE_LIB
    // The eight doubles in corner order, "x1,y1,...,x4,y4", each in the shortest exact form
    QString toString() const;
#endif
};

struct VIDEO_PROPERTY
{
    float alpha;
    float brightness;
    float contrast;
    float saturation;
    float feather;
    int32_t reserved;
    float cornerRadius;
    float clipLeft;
    float clipRight;
    float clipTop;
    float clipBottom;
};

// What GetAdapterInfo fills; the caller frees both strings with ReelboxFreeString.
struct ADAPTER_INFO
{
    BSTR Description;
    BSTR DeviceId;
    uint32_t Width;
    uint32_t Height;
    uint32_t MaxTextureWidth;
    uint32_t MaxTextureHeight;
    uint32_t RefreshRate;
};

// Play state of a media object or program as reported to the host.
enum PLAYER_STATE : int32_t {
    PS_READY = 0,
    PS_OPENING = 1,
    PS_OPENED = 2,
    PS_OPEN_FAILED = 3,
    PS_BUFFERING = 4,
    PS_SEEKING = 5,
    PS_SEEK_COMPLETE = 6,
    PS_PAUSING = 7,
    PS_PAUSED = 8,
    PS_PLAYING = 9,
    PS_LOOPED = 10,
    PS_PLAY_COMPLETE = 11,
    PS_STOPING = 12,
    PS_STOPED = 13,
    PS_CLOSING = 14,
    PS_CLOSED = 15,
};

// Layout of a host picture in memory.
enum tagColorDataType : int32_t {
    CDT_BGR0 = 0,
    CDT_BGRA = 1,
    CDT_BGR24 = 2,
};

// Encoding runs: real time, or frame-stepped (every other value counts as real time).
enum tagEncodeType : int32_t {
    ET_REALTIME = 0,
    ET_OFFLINE = 1,
};

// The record handed to IVideoPlayerCallback::OnPlayStatus.
struct EnginePlayStatus
{
    int32_t kind;
    int32_t category;
    intptr_t object;
    int64_t value;
};

// Play-status categories.
enum PlayStatusCategory : int32_t {
    PSC_PLAYLIST = 0,
    PSC_FILE = 1,
    PSC_PROGRAM = 2,
    PSC_CLOCK = 3,
    PSC_RENDER_ITEM = 4,
    PSC_ENCODE = 5,
    PSC_STREAM_OUTPUT = 6,
};

// Clock event kinds of category PSC_CLOCK.
enum ClockStatusKind : int32_t {
    CSK_SECOND_TICK = 16,
    CSK_BASE_CHANGED = 17,
    CSK_BASE_MISSED = 18,
    CSK_HARD_CLOCK_UNAVAILABLE = 19,
    CSK_NETWORK_SYNCED = 20,
};

// The geometry record of a render notification: look, source quad, destination quad.
struct RenderNotifyRecord
{
    VIDEO_PROPERTY videoProperty;
    PointRect sourceRect;
    PointRect destinationRect;
};

// A frame overlay's look: border colour (ARGB), border width, pass kind (also the border style:
// 1 solid, 2 patterned, 3 and 4 filled), rotation in degrees (a float's bits), decoration bits,
// pass index, selected handle (1-based, 0 none).
struct FRAME_PROPERTY
{
    int32_t color;
    int32_t width;
    int32_t kind;
    int32_t angle;
    int32_t decorations;
    int32_t passIndex;
    int32_t selectedHandle;
};

struct FILE_INFO;
class IBasePlayer;
