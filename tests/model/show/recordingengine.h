#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

// A video engine that records every call made to it and its objects, can be told to fail named
// operations, and reports play states as the engine's status thread would. Each call is logged as
// "<object>.<operation>(<arguments>)"; objects are named program1, file1, item1, target1, frame1...
namespace recording {

class Log
{
public:
    HRESULT record(const QString &object, const QString &operation, const QList<qint64> &args = {});
    QStringList calls;
    // Operations ("Play", or "program1.Play" for one object) that answer E_FAIL.
    QSet<QString> failing;
    QStringList callsOf(const QString &object) const;
    int count(const QString &call) const { return calls.count(call); }
    void clear() { calls.clear(); }
    std::atomic<int> liveObjects{0};
    // What IsClockSynced answers: whether the engine clock follows the clock server yet.
    std::atomic<int> clockSynced{1};
    // When set, a program's accepted seek is reported finished through it (the fixture queues
    // the report as the engine's status thread does); unset, no seek ever finishes.
    std::function<void(IZorvaneProgram *core)> programSeekDone;
    // When set, a file's accepted Open is reported opened through it, as programSeekDone.
    std::function<void(IZorvaneFile *file)> fileOpened;
    // When set, called with each call's text after it is logged.
    std::function<void(const QString &call)> called;
};

// Reference counting and identity shared by the recording objects.
class Counted
{
public:
    Counted(Log *log, const QString &name) : log(log), name(name) { ++log->liveObjects; }
    virtual ~Counted() { --log->liveObjects; }
    uint32_t addRef() { return ++refs; }
    uint32_t release()
    {
        const uint32_t left = --refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT call(const QString &operation, const QList<qint64> &args = {}) { return log->record(name, operation, args); }
    Log *log;
    QString name;
    std::atomic<uint32_t> refs{1};
};

class Program : public IZorvaneProgram, public Counted
{
public:
    Program(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }

    HRESULT AddRenderItem(IZorvaneRenderItem *item) override;
    HRESULT DeleteRenderItem(IZorvaneRenderItem *item) override;
    HRESULT SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override;
    HRESULT SetEnable(int32_t enable) override { return call("SetEnable", {enable}); }
    HRESULT Play(int64_t at) override { return call("Play", {at}); }
    HRESULT Pause(int64_t at) override { return call("Pause", {at}); }
    HRESULT Stop(int64_t at) override { return call("Stop", {at}); }
    HRESULT Seek(int64_t position, int64_t at) override;
    HRESULT GetDuration(int64_t *value) override;
    HRESULT SetDuration(int64_t value) override;
    HRESULT GetProgressInfo(int64_t *value) override;
    HRESULT SetAudioVolume(int32_t volume) override { return call("SetAudioVolume", {volume}); }
    HRESULT SetSyncMode(int32_t sync) override { return call("SetSyncMode", {sync}); }
    HRESULT IsLoaded(int32_t *loaded) override;
    HRESULT PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) override;
    HRESULT PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media) override;
    HRESULT SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media) override;
    HRESULT SyncPlayProgress(IZorvaneProgram *target) override;
    HRESULT PlayEx(IZorvaneRenderItem **items, int32_t count, int64_t at) override;
    HRESULT PauseEx(IZorvaneRenderItem **items, int32_t count, int64_t at) override;

    QList<IZorvaneRenderItem *> items;
    int64_t duration = 0;
    int64_t progress = 0;
    int32_t loaded = 1;

private:
    ~Program() override;
};

class File : public IZorvaneFile, public Counted
{
public:
    File(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }

    HRESULT OpenFile(const char16_t *path) override;
    HRESULT Open(int32_t async) override;
    HRESULT Play(int64_t at) override { return call("Play", {at}); }
    HRESULT Pause(int64_t at) override { return call("Pause", {at}); }
    HRESULT Stop(int64_t at) override { return call("Stop", {at}); }
    HRESULT Close() override { return call("Close"); }
    HRESULT Seek(int64_t position, int64_t at) override { return call("Seek", {position, at}); }
    HRESULT GetCurrentPosition(int64_t *value) override;
    HRESULT GetPlayStatus(int32_t *value) override;
    HRESULT SetAudioProperty(AUDIO_PROPERTY property) override;
    HRESULT EnableStream(int32_t video, int32_t audio) override;
    HRESULT SetVideoPreviewMode(tagVideoPreviewMode mode) override;
    HRESULT GetVideoPreviewMode(int32_t *mode) override;
    HRESULT IsLoaded(int32_t *value) override;
    HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state) override
    {
        return call("SetForceSyncInfo", {clock, position, state});
    }
    HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state) override;
    HRESULT GetStartTime(int64_t *time) override;
    HRESULT GetBufferedTime(int64_t *time) override;

    QString path;
    int32_t status = 0;
    int64_t position = 0;
    int32_t previewMode = 0;
    int32_t loaded = 1;
    int64_t startTime = 0;
    int64_t bufferedTime = 0;
    int64_t syncClock = 0;
    int64_t syncPosition = 0;
    int32_t syncState = 0;
    bool video = true;
    bool audio = true;
    // The volume the object plays at (the engine's own until one is set).
    int32_t volume = 100;

private:
    ~File() override = default;
};

class Playlist : public IZorvanePlaylist, public Counted
{
public:
    Playlist(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }

    HRESULT Play(int64_t at) override { return call("Play", {at}); }
    HRESULT Pause(int64_t at) override { return call("Pause", {at}); }
    HRESULT Stop(int64_t at) override { return call("Stop", {at}); }
    HRESULT Seek(int64_t position, int64_t at) override { return call("Seek", {position, at}); }
    HRESULT GetCurrentPosition(int64_t *value) override;
    HRESULT GetPlayStatus(int32_t *value) override;
    HRESULT GetVideoPreviewMode(int32_t *mode) override;
    HRESULT EnableStream(int32_t video, int32_t audio) override { return call("EnableStream", {video, audio}); }
    HRESULT BindAudioDevice(int32_t device, const void *descriptor) override;
    HRESULT CancelBindAudioDevice() override { return call("CancelBindAudioDevice"); }

    int32_t status = 0;
    int64_t position = 0;
    // The routes of the last audio binding, "in>out" pairs.
    QString routes;

private:
    ~Playlist() override = default;
};

// The engine's audio mixer: devices by their channel counts (index -1 is the first), streams
// opened on them, and the routes each file's sound is bound with. Calls are logged as "mixer.*".
class Mixer : public IZorvaneAudioMixer
{
public:
    explicit Mixer(Log *log) : log(log) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT OutputStreamOpen(int32_t index) override;
    HRESULT OutputStreamOpenWithChannels(int32_t index, int32_t channels) override { return OutputStreamOpen(index); }
    HRESULT OutputStreamClose(int32_t index) override;
    HRESULT OutputSetVolume(int32_t index, int32_t volume) override;
    HRESULT OutputSetMute(int32_t index, int32_t mute) override;
    HRESULT InputBindOutputStream(IZorvaneFile *file, int32_t index, const float weights[32][32]) override;
    HRESULT InputCancelBind(IZorvaneFile *file) override;
    HRESULT GetOutputStreamCount(int32_t *count) override;
    HRESULT GetOutputStreamInfo(int32_t index, AUDIO_OUTPUT_STREAM_INFO *info) override;
    HRESULT GetDeviceCount(int32_t *count) override;
    HRESULT GetDeviceInfo(int32_t index, AUDIO_DEVICE_INFO *info) override;
    HRESULT GetOutputLevel(int32_t index, int16_t levels[2]) override { return 1; }

    Log *log;
    QList<int> deviceChannels;
    // Names of the devices, by index; a device past the list has none.
    QStringList deviceNames;
    // Devices whose record cannot be read.
    QList<int> unreadable;
    QList<int> streams;
    // File name to "in>out" pairs of its binding, and the device it is bound to.
    QMap<QString, QString> routes;
    QMap<QString, int> boundDevice;
};

// "in>out" pairs of a routing matrix, in row order.
QString routesOf(const float weights[32][32]);

class RenderItem : public IZorvaneRenderItem, public Counted
{
public:
    RenderItem(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }
    HRESULT SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect, IZorvaneRenderObject *destination,
                     const PointRect *destinationRect) override;
    HRESULT GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                    PointRect *destinationRect) override;
    HRESULT SetName(const char16_t *name) override;
    HRESULT SetWaterMark(int32_t on) override { return call("SetWaterMark", {on}); }
    HRESULT SetAlphaChannelEnabled(int32_t on) override { return call("SetAlphaChannelEnabled", {on}); }
    HRESULT SetVisible(int32_t on) override;
    HRESULT SetVideoProperty(const VIDEO_PROPERTY *property) override;
    HRESULT GetVideoProperty(VIDEO_PROPERTY *property) override;
    HRESULT SetHorMirror(int32_t on) override { return call("SetHorMirror", {on}); }
    HRESULT SetVerMirror(int32_t on) override { return call("SetVerMirror", {on}); }
    // Offset, cut in and out, length, loop, hold at the end, cut used, play mode, count
    HRESULT SetPlayProperty(const PLAY_PROPERTY *property) override;
    // The rest of the engine's render item, recorded by name
    HRESULT GetPlayProperty(PLAY_PROPERTY *) override { return call("GetPlayProperty"); }
    HRESULT SetRatioEnabled(int32_t enabled, int32_t noBars) override { return call("SetRatioEnabled", {enabled, noBars}); }
    HRESULT SetRatioInfo(float, uint32_t) override { return call("SetRatioInfo"); }
    HRESULT SetYCStretch(int32_t on) override { return call("SetYCStretch", {on}); }
    HRESULT SetMergeEnable(int32_t on) override { return call("SetMergeEnable", {on}); }
    HRESULT SetMergeMapImage(const MEMORY_IMAGE_INFO *) override { return call("SetMergeMapImage"); }
    HRESULT SetMergeReverse(int32_t on) override { return call("SetMergeReverse", {on}); }
    HRESULT SetMatteEnable(int32_t on) override { return call("SetMatteEnable", {on}); }
    HRESULT SetMatteColor(uint32_t color) override { return call("SetMatteColor", {color}); }
    HRESULT SetMatteRange(float) override { return call("SetMatteRange"); }
    HRESULT SetFrameRender(int32_t on) override { return call("SetFrameRender", {on}); }
    HRESULT AddEffect(IZorvaneEffectInstance *) override { return call("AddEffect"); }
    HRESULT RemoveEffect(IZorvaneEffectInstance *) override { return call("RemoveEffect"); }
    HRESULT SetEffectOrder(IZorvaneEffectInstance *, int32_t index) override { return call("SetEffectOrder", {index}); }
    HRESULT SetEffectEnabled(IZorvaneEffectInstance *, int32_t on) override { return call("SetEffectEnabled", {on}); }
    HRESULT SetHdrToSdr(int32_t on) override { return call("SetHdrToSdr", {on}); }
    HRESULT SetSpecialShapedEnable(int32_t on) override { return call("SetSpecialShapedEnable", {on}); }
    HRESULT SetSpecialShapedMapImage(const MEMORY_IMAGE_INFO *) override { return call("SetSpecialShapedMapImage"); }
    HRESULT SetDeforEnable(int32_t on) override { return call("SetDeforEnable", {on}); }
    HRESULT SetDeforMapImage(const MEMORY_IMAGE_INFO *) override { return call("SetDeforMapImage"); }
    HRESULT SetDeforMapDstRect(const PointRect *) override { return call("SetDeforMapDstRect"); }
    HRESULT SetClipStretch(int32_t on) override { return call("SetClipStretch", {on}); }
    HRESULT SetRatioMode(int32_t mode) override { return call("SetRatioMode", {mode}); }
    HRESULT SetRatio(int32_t noBars, float, uint32_t) override { return call("SetRatio", {noBars}); }
    HRESULT SetForeColor(int32_t on, uint32_t color) override { return call("SetForeColor", {on, color}); }
    HRESULT SetDarkCompensate(int32_t on, uint32_t color) override { return call("SetDarkCompensate", {on, color}); }

    IZorvaneRenderObject *source = nullptr;
    IZorvaneRenderObject *destination = nullptr;
    PointRect sourceRect{};
    PointRect destinationRect{};
    QString itemName;
    bool visible = true;
    VIDEO_PROPERTY videoProperty{};

private:
    ~RenderItem() override;
};

class Target : public IZorvaneRenderTarget, public Counted
{
public:
    Target(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }
    HRESULT SetName(const char16_t *) override { return call("SetName"); }
    HRESULT BindCanvas() override { return call("BindCanvas"); }
    HRESULT BindRealTexture() override { return call("BindRealTexture"); }
    HRESULT BindWindow(HWND) override { return call("BindWindow"); }
    HRESULT SetSize(int32_t w, int32_t h) override { return call("SetSize", {w, h}); }
    HRESULT GetSize(int32_t *, int32_t *) override { return call("GetSize"); }
    HRESULT SetBackColor(uint32_t) override { return call("SetBackColor"); }
    HRESULT SetPreventCrash(int32_t) override { return call("SetPreventCrash"); }
    HRESULT SetCaptureToMobile(int32_t) override { return call("SetCaptureToMobile"); }
    HRESULT SetWaterMark(int32_t) override { return call("SetWaterMark"); }
    HRESULT SetTestOutput(int32_t) override { return call("SetTestOutput"); }
    HRESULT SetSyncTimestamp(int32_t) override { return call("SetSyncTimestamp"); }
    HRESULT SetFPS(int32_t) override { return call("SetFPS"); }
    HRESULT SetOutputDisplayNo(int32_t) override { return call("SetOutputDisplayNo"); }
    HRESULT PrintOutputDisplayNo(int32_t) override { return call("PrintOutputDisplayNo"); }
    HRESULT SetVisible(int32_t on) override
    {
        visible = on != 0;
        return call("SetVisible", {on});
    }
    HRESULT SetSpliceMode(int32_t, int32_t) override { return call("SetSpliceMode"); }
    bool visible = true;

private:
    ~Target() override = default;
};

class Frame : public IZorvaneFrame, public Counted
{
public:
    Frame(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }
    // The engine's frame, recorded by name
    HRESULT SetName(const char16_t *) override { return call("SetName"); }
    HRESULT SetFrameProperty(const FRAME_PROPERTY *) override { return call("SetFrameProperty"); }
    HRESULT AddItem(const char16_t *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t visible, int32_t,
                    int32_t) override
    {
        return call("AddItem", {visible});
    }
    HRESULT SetItemFontSize(const char16_t *, int32_t size) override { return call("SetItemFontSize", {size}); }
    HRESULT SetItemVisible(const char16_t *, int32_t visible) override { return call("SetItemVisible", {visible}); }
    HRESULT SetItemColor(const char16_t *, int32_t, int32_t) override { return call("SetItemColor"); }
    HRESULT SetItemSize(const char16_t *, int32_t w, int32_t h) override { return call("SetItemSize", {w, h}); }
    HRESULT SetItemAlign(const char16_t *, int32_t h, int32_t v) override { return call("SetItemAlign", {h, v}); }
    HRESULT RemoveItem(const char16_t *) override { return call("RemoveItem"); }
    HRESULT SetItemText(const char16_t *, const char16_t *) override { return call("SetItemText"); }
    HRESULT SetFramePassIndex(int32_t index) override { return call("SetFramePassIndex", {index}); }
    HRESULT SetFramePropertySecond(int32_t value) override { return call("SetFramePropertySecond", {value}); }
    HRESULT SetFrameColor(int32_t color) override { return call("SetFrameColor", {color}); }
    HRESULT SetFPSVisible(int32_t on) override { return call("SetFPSVisible", {on}); }
    HRESULT SetFPSSource(IZorvaneRenderObject *) override { return call("SetFPSSource"); }
    HRESULT SetShowCoordinates(int32_t on) override { return call("SetShowCoordinates", {on}); }
    HRESULT SetRect(const PointRect *) override { return call("SetRect"); }
    HRESULT SetLabelColor(int32_t color) override { return call("SetLabelColor", {color}); }

private:
    ~Frame() override = default;
};

// An effect instance: its calls recorded by name ("SetParam" with the type code).
class EffectInstance : public IZorvaneEffectInstance, public Counted
{
public:
    EffectInstance(Log *log, const QString &name) : Counted(log, name) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }
    HRESULT SetParam(const char16_t *, int32_t type, const char16_t *) override { return call("SetParam", {type}); }
    HRESULT SetOutputSize(int32_t w, int32_t h) override { return call("SetOutputSize", {w, h}); }
    HRESULT SetClearColor(uint32_t color) override { return call("SetClearColor", {qint64(color)}); }
    HRESULT SetCoverImage(const MEMORY_IMAGE_INFO *) override { return call("SetCoverImage"); }

private:
    ~EffectInstance() override = default;
};

// The engine facade. Objects it makes are listed (with a reference of the engine's own) until
// they are removed.
class Engine : public IVideoPlayerCOM
{
public:
    explicit Engine(Log *log) : log(log) {}
    ~Engine();

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT CreateFileW(IZorvaneFile **file) override;
    HRESULT RemoveFile(IZorvaneFile *file) override;
    HRESULT CreateProgram(IZorvaneProgram **program) override;
    HRESULT RemoveProgram(IZorvaneProgram *program) override;
    HRESULT CreateRenderItem(IZorvaneRenderItem **item) override;
    HRESULT RemoveRenderItem(IZorvaneRenderItem *item) override;
    HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) override;
    HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) override;
    HRESULT CreateFrame(IZorvaneFrame **frame) override;
    HRESULT BeginUpdate() override { return log->record("engine", "BeginUpdate"); }
    HRESULT EndUpdate() override { return log->record("engine", "EndUpdate"); }
    HRESULT GetAlignedFrameTime(uint16_t framesAhead, int64_t *time) override;
    HRESULT GetClockTime(int64_t *time) override;
    HRESULT SetVolume(int32_t volume) override { return log->record("engine", "SetVolume"); }
    HRESULT Capture(IZorvaneRenderObject **objects, PointRect *rects, uint32_t count, uint32_t width, uint32_t height, const char16_t *path) override { return log->record("engine", "Capture"); }
    HRESULT Close() override { return log->record("engine", "Close"); }
    HRESULT SetMessageWindow(HWND window) override { return log->record("engine", "SetMessageWindow"); }
    HRESULT OnWindowSizeChange(int32_t a, int32_t b, int32_t c) override { return log->record("engine", "OnWindowSizeChange"); }
    HRESULT GetAdapterCount(int32_t *count) override { return log->record("engine", "GetAdapterCount"); }
    HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info) override { return log->record("engine", "GetAdapterInfo"); }
    HRESULT SetAdapter(int32_t adapter) override { return log->record("engine", "SetAdapter"); }
    HRESULT GetAdapter(int32_t *adapter) override { return log->record("engine", "GetAdapter"); }
    HRESULT SetDeviceCount(int32_t count) override { return log->record("engine", "SetDeviceCount"); }
    HRESULT SetAdapterForDevice(int32_t device, int32_t adapter) override { return log->record("engine", "SetAdapterForDevice"); }
    HRESULT Reserved() override { return log->record("engine", "Reserved"); }
    HRESULT SetHardwareDecoding(int32_t on) override { return log->record("engine", "SetHardwareDecoding"); }
    HRESULT SetFPS(int32_t fps) override { return log->record("engine", "SetFPS"); }
    HRESULT SetDropFrame(int32_t on) override { return log->record("engine", "SetDropFrame"); }
    HRESULT GetAntiAliasMax(int32_t *level) override { return log->record("engine", "GetAntiAliasMax"); }
    HRESULT SetAntiAlias(int32_t level) override { return log->record("engine", "SetAntiAlias"); }
    HRESULT GetAntiAlias(int32_t *level) override { return log->record("engine", "GetAntiAlias"); }
    HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex) override { return log->record("engine", "ProgramSetLayer"); }
    HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index) override { return log->record("engine", "ProgramGetLayer"); }
    HRESULT CreatePlayList(IZorvanePlaylist **playlist) override;
    HRESULT RemovePlayList(IZorvanePlaylist *playlist) override;
    HRESULT RemoveFrame(IZorvaneFrame *frame) override { return log->record("engine", "RemoveFrame"); }
    HRESULT InvalidateRender() override { return log->record("engine", "InvalidateRender"); }
    HRESULT CreateOutput2(IZorvaneOutput **output) override { return log->record("engine", "CreateOutput2"); }
    HRESULT RemoveOutput2(IZorvaneOutput *output) override { return log->record("engine", "RemoveOutput2"); }
    HRESULT CreateOutput(BSTR *address, BSTR *url) override { return log->record("engine", "CreateOutput"); }
    HRESULT RemoveOutput(BSTR *url) override { return log->record("engine", "RemoveOutput"); }
    HRESULT CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance) override;
    HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) override { return log->record("engine", "RemoveEffectInstance"); }
    HRESULT SetClockServer(const char *address, int32_t port) override { return log->record("engine", "SetClockServer"); }
    HRESULT SetRunMode(int32_t mode) override { return log->record("engine", "SetRunMode"); }
    HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port) override { return log->record("engine", "SetClockRunMode"); }
    HRESULT SetClockSource(int32_t source) override { return log->record("engine", "SetClockSource", {source}); }
    HRESULT GetRenderClock(int64_t *time) override { return log->record("engine", "GetRenderClock"); }
    HRESULT IsClockSynced(int32_t *synced) override
    {
        if (synced)
            *synced = log->clockSynced.load();
        return log->record("engine", "IsClockSynced");
    }
    HRESULT SetReservedFlag(int32_t flag) override { return log->record("engine", "SetReservedFlag"); }
    HRESULT SetBaseTime(int64_t time) override { return log->record("engine", "SetBaseTime"); }
    HRESULT GetBaseTime(int64_t *time) override { return log->record("engine", "GetBaseTime"); }
    HRESULT SetCorrectClock(int32_t on) override { return log->record("engine", "SetCorrectClock"); }
    HRESULT SetClockLog(int32_t on) override { return log->record("engine", "SetClockLog", {on}); }
    HRESULT StartEncode(tagEncodeType type) override { return log->record("engine", "StartEncode"); }
    HRESULT CancelEncode() override { return log->record("engine", "CancelEncode"); }
    HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override { return log->record("engine", "SetProgToCanvasRenderItemLayer"); }
    HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override { return log->record("engine", "GetProgToCanvasRenderItemLayer"); }
    HRESULT GetAudioMixer(IZorvaneAudioMixer **result) override
    {
        if (result)
            *result = &mixer;
        return S_OK;
    }
    HRESULT StartHibernation(intptr_t a, intptr_t b, intptr_t c) override { return log->record("engine", "StartHibernation"); }
    HRESULT CancelHibernation(intptr_t a, intptr_t b, intptr_t c) override { return log->record("engine", "CancelHibernation"); }
    HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index) override { return log->record("engine", "SetCanvasToWinRenderItemLayer"); }
    HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) override { return log->record("engine", "GetCanvasToWinRenderItemLayer"); }
    HRESULT SetVerticalSync(int32_t on) override { return log->record("engine", "SetVerticalSync"); }
    HRESULT SetRenderEngine(int32_t engine) override { return log->record("engine", "SetRenderEngine"); }
    HRESULT EnableDecode(int32_t on) override { return log->record("engine", "EnableDecode"); }
    HRESULT EnableRender(int32_t on) override { return log->record("engine", "EnableRender"); }
    HRESULT GetRenderStatus(BSTR *text) override { return log->record("engine", "GetRenderStatus"); }
    HRESULT CreateNdiOutput(IZorvaneOutput **output) override { return log->record("engine", "CreateNdiOutput"); }
    HRESULT RemoveNdiOutput(IZorvaneOutput *output) override { return log->record("engine", "RemoveNdiOutput"); }
    HRESULT SetCorrectFPS(float fps) override { return log->record("engine", "SetCorrectFPS"); }
    HRESULT SetRenderOptimizeOff(int32_t off) override { return log->record("engine", "SetRenderOptimizeOff"); }
    HRESULT EnableThreeTexDrawYUV(int32_t on) override { return log->record("engine", "EnableThreeTexDrawYUV"); }
    HRESULT SetPresentOnlyOnChange(int32_t on) override { return log->record("engine", "SetPresentOnlyOnChange"); }
    HRESULT SetClockGroupKey(const char *key) override { return log->record("engine", "SetClockGroupKey"); }
    HRESULT GetTypeInfoCount(uint32_t *count) override { return log->record("engine", "GetTypeInfoCount"); }
    HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, void **typeInfo) override { return log->record("engine", "GetTypeInfo"); }
    HRESULT GetIDsOfNames(REFIID riid, char16_t **names, uint32_t count, uint32_t lcid, int32_t *dispIds) override { return log->record("engine", "GetIDsOfNames"); }
    HRESULT Invoke(int32_t dispId, REFIID riid, uint32_t lcid, uint16_t flags, void *params, void *result, void *excepInfo, uint32_t *argErr) override { return log->record("engine", "Invoke"); }

    Log *log;
    Mixer mixer{log};
    int64_t clock = 1000;
    QList<File *> files;
    QList<Playlist *> playlists;
    QList<Program *> programs;
    QList<RenderItem *> topItems;
    QList<Target *> targets;

private:
    int m_next = 0;
    QString nextName(const QString &kind) { return kind + QString::number(++m_next); }
};

// The name of a recording object behind an engine interface pointer ("" when it is none).
QString nameOf(IUnknown *object);

} // namespace recording
