#include "recordingengine.h"
#include "engine/playback/playbacktypes.h"

#include <cstdlib>
#include <cstring>

namespace recording {

template <class T>
HRESULT recordingAnswer(T *interface, void **ppv)
{
    *ppv = interface;
    interface->AddRef();
    return S_OK;
}

HRESULT Log::record(const QString &object, const QString &operation, const QList<qint64> &args)
{
    QStringList texts;
    for (qint64 arg : args)
        texts << QString::number(arg);
    calls << QStringLiteral("%1.%2(%3)").arg(object, operation, texts.join(QLatin1Char(',')));
    if (called)
        called(calls.last());
    // "PlayFile:file1+file2" fails as "PlayFile" too.
    const QString bare = operation.section(QLatin1Char(':'), 0, 0);
    if (failing.contains(bare) || failing.contains(object + QLatin1Char('.') + bare))
        return E_FAIL;
    return S_OK;
}

QStringList Log::callsOf(const QString &object) const
{
    QStringList found;
    for (const QString &call : calls) {
        if (call.startsWith(object + QLatin1Char('.')))
            found << call;
    }
    return found;
}

QString nameOf(IUnknown *object)
{
    auto *counted = dynamic_cast<Counted *>(object);
    return counted ? counted->name : QString();
}

// ---- Program ----

Program::~Program()
{
    for (IZorvaneRenderItem *item : items)
        item->Release();
}

HRESULT Program::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneProgram *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT Program::AddRenderItem(IZorvaneRenderItem *item)
{
    const HRESULT result = call("AddRenderItem:" + nameOf(item));
    if (result >= 0 && item && !items.contains(item)) {
        item->AddRef();
        items.append(item);
    }
    return result;
}

HRESULT Program::DeleteRenderItem(IZorvaneRenderItem *item)
{
    const HRESULT result = call("DeleteRenderItem:" + nameOf(item));
    if (result >= 0 && items.removeOne(item))
        item->Release();
    return result;
}

HRESULT Program::SetRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    const HRESULT result = call("SetRenderItemLayer:" + nameOf(item), {index});
    if (result >= 0 && items.contains(item))
        items.move(items.indexOf(item), qBound(0, int(index), int(items.size()) - 1));
    return result;
}

HRESULT Program::Seek(int64_t position, int64_t at)
{
    const HRESULT result = call("Seek", {position, at});
    if (result >= 0 && log->programSeekDone)
        log->programSeekDone(this);
    return result;
}

HRESULT Program::GetDuration(int64_t *value)
{
    const HRESULT result = call("GetDuration");
    if (result >= 0 && value)
        *value = duration;
    return result;
}

HRESULT Program::SetDuration(int64_t value)
{
    const HRESULT result = call("SetDuration", {value});
    if (result >= 0)
        duration = value;
    return result;
}

HRESULT Program::GetProgressInfo(int64_t *value)
{
    const HRESULT result = call("GetProgressInfo");
    if (result >= 0 && value)
        *value = progress;
    return result;
}

HRESULT Program::IsLoaded(int32_t *value)
{
    const HRESULT result = call("IsLoaded");
    if (result >= 0 && value)
        *value = loaded;
    return result;
}

QString recordingMediaNames(int32_t count, IZorvaneMedia **media)
{
    QStringList names;
    for (int32_t i = 0; i < count; ++i)
        names << (media && media[i] ? nameOf(media[i]) : QStringLiteral("null"));
    return names.join(QLatin1Char('+'));
}

QString recordingItemNames(int32_t count, IZorvaneRenderItem **items)
{
    QStringList names;
    for (int32_t i = 0; i < count; ++i)
        names << (items && items[i] ? nameOf(items[i]) : QStringLiteral("null"));
    return names.join(QLatin1Char('+'));
}

HRESULT Program::PlayFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media)
{
    return call("PlayFile:" + recordingMediaNames(count, media), {at, withClock, count});
}

HRESULT Program::PauseFile(int64_t at, int32_t withClock, int32_t count, IZorvaneMedia **media)
{
    return call("PauseFile:" + recordingMediaNames(count, media), {at, withClock, count});
}

HRESULT Program::SeekFile(int64_t position, int64_t at, int32_t count, IZorvaneMedia **media)
{
    return call("SeekFile:" + recordingMediaNames(count, media), {position, at, count});
}

HRESULT Program::SyncPlayProgress(IZorvaneProgram *target)
{
    return call("SyncPlayProgress:" + (target ? nameOf(target) : QStringLiteral("null")));
}

HRESULT Program::PlayEx(IZorvaneRenderItem **list, int32_t count, int64_t at)
{
    return call("PlayEx:" + recordingItemNames(count, list), {count, at});
}

HRESULT Program::PauseEx(IZorvaneRenderItem **list, int32_t count, int64_t at)
{
    return call("PauseEx:" + recordingItemNames(count, list), {count, at});
}

// ---- File ----

HRESULT File::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneFile *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT File::OpenFile(const char16_t *text)
{
    path = text ? QString::fromUtf16(text) : QString();
    return call("OpenFile");
}

HRESULT File::Open(int32_t async)
{
    const HRESULT result = call("Open", {async});
    if (result >= 0 && log->fileOpened)
        log->fileOpened(this);
    return result;
}

HRESULT File::GetCurrentPosition(int64_t *value)
{
    const HRESULT result = call("GetCurrentPosition");
    if (result >= 0 && value)
        *value = position;
    return result;
}

HRESULT File::GetPlayStatus(int32_t *value)
{
    const HRESULT result = log->failing.contains(name + ".GetPlayStatus") ? E_FAIL : S_OK;
    if (result >= 0 && value)
        *value = status;
    return result;
}

HRESULT File::GetSyncInfo(int64_t *clock, int64_t *positionAt, int32_t *state)
{
    const bool fails = log->failing.contains(QStringLiteral("GetSyncInfo")) || log->failing.contains(name + ".GetSyncInfo");
    if (fails)
        return E_FAIL;
    if (clock)
        *clock = syncClock;
    if (positionAt)
        *positionAt = syncPosition;
    if (state)
        *state = syncState;
    return S_OK;
}

HRESULT File::GetStartTime(int64_t *time)
{
    if (log->failing.contains(name + ".GetStartTime"))
        return E_FAIL;
    if (time)
        *time = startTime;
    return S_OK;
}

HRESULT File::GetBufferedTime(int64_t *time)
{
    if (log->failing.contains(name + ".GetBufferedTime"))
        return E_FAIL;
    if (time)
        *time = bufferedTime;
    return S_OK;
}

HRESULT File::SetAudioProperty(AUDIO_PROPERTY property)
{
    const HRESULT result = call("SetAudioProperty", {property.volume});
    if (result >= 0)
        volume = property.volume;
    return result;
}

HRESULT File::EnableStream(int32_t videoOn, int32_t audioOn)
{
    const HRESULT result = call("EnableStream", {videoOn, audioOn});
    if (result >= 0) {
        video = videoOn != 0;
        audio = audioOn != 0;
    }
    return result;
}

HRESULT File::SetVideoPreviewMode(tagVideoPreviewMode mode)
{
    const HRESULT result = call("SetVideoPreviewMode", {mode});
    if (result >= 0)
        previewMode = mode;
    return result;
}

HRESULT File::GetVideoPreviewMode(int32_t *mode)
{
    if (mode)
        *mode = previewMode;
    return S_OK;
}

HRESULT File::IsLoaded(int32_t *value)
{
    const HRESULT result = call("IsLoaded");
    if (result >= 0 && value)
        *value = loaded;
    return result;
}

// ---- Playlist ----

HRESULT Playlist::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvanePlaylist *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT Playlist::GetCurrentPosition(int64_t *value)
{
    const HRESULT result = call("GetCurrentPosition");
    if (result >= 0 && value)
        *value = position;
    return result;
}

HRESULT Playlist::GetPlayStatus(int32_t *value)
{
    const HRESULT result = log->failing.contains(name + ".GetPlayStatus") ? E_FAIL : S_OK;
    if (result >= 0 && value)
        *value = status;
    return result;
}

HRESULT Playlist::GetVideoPreviewMode(int32_t *mode)
{
    if (mode)
        *mode = 0;
    return S_OK;
}

// ---- Render item, target, frame ----

RenderItem::~RenderItem()
{
    if (source)
        source->Release();
    if (destination)
        destination->Release();
}

HRESULT RenderItem::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneRenderItem *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT RenderItem::SetMedia(IZorvaneRenderObject *newSource, const PointRect *newSourceRect,
                             IZorvaneRenderObject *newDestination, const PointRect *newDestinationRect)
{
    // References follow the objects.
    if (newSource)
        newSource->AddRef();
    if (newDestination)
        newDestination->AddRef();
    if (source)
        source->Release();
    if (destination)
        destination->Release();
    source = newSource;
    destination = newDestination;
    if (newSourceRect)
        sourceRect = *newSourceRect;
    if (newDestinationRect)
        destinationRect = *newDestinationRect;
    return call("SetMedia:" + nameOf(newSource) + ">" + nameOf(newDestination));
}

HRESULT RenderItem::GetRect(IZorvaneRenderObject **outSource, PointRect *outSourceRect,
                            IZorvaneRenderObject **outDestination, PointRect *outDestinationRect)
{
    if (outSource)
        *outSource = source;
    if (outSourceRect)
        *outSourceRect = sourceRect;
    if (outDestination)
        *outDestination = destination;
    if (outDestinationRect)
        *outDestinationRect = destinationRect;
    return S_OK;
}

HRESULT RenderItem::SetName(const char16_t *text)
{
    itemName = text ? QString::fromUtf16(text) : QString();
    return S_OK;
}

HRESULT RenderItem::SetVisible(int32_t on)
{
    visible = on != 0;
    return call("SetVisible", {on});
}

HRESULT RenderItem::SetVideoProperty(const VIDEO_PROPERTY *property)
{
    if (property)
        videoProperty = *property;
    return call("SetVideoProperty");
}

HRESULT RenderItem::GetVideoProperty(VIDEO_PROPERTY *property)
{
    if (!property)
        return E_POINTER;
    *property = videoProperty;
    return S_OK;
}

HRESULT Target::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneRenderTarget *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT EffectInstance::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneEffectInstance *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT Engine::CreateEffectInstance(const char16_t *, IZorvaneEffectInstance **instance)
{
    const HRESULT result = log->record("engine", "CreateEffectInstance");
    if (result < 0 || !instance)
        return result < 0 ? result : E_FAIL;
    // The caller holds the one reference
    *instance = new EffectInstance(log, nextName("effect"));
    return S_OK;
}

HRESULT RenderItem::SetPlayProperty(const PLAY_PROPERTY *p)
{
    if (!p)
        return call("SetPlayProperty");
    return call("SetPlayProperty", {p->llStartTime, p->llInPoint, p->llOutPoint, p->llDuration, p->bLoop,
                                    p->bHoldLastFrame, p->bUseInOut, p->iPlayTimeType, p->llPlayCount});
}

HRESULT Frame::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown)
        return recordingAnswer(static_cast<IZorvaneFrame *>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// ---- Engine ----

Engine::~Engine()
{
    for (File *file : files)
        file->Release();
    for (Playlist *playlist : playlists)
        playlist->Release();
    for (Program *program : programs)
        program->Release();
    for (RenderItem *item : topItems)
        item->Release();
    for (Target *target : targets)
        target->Release();
}

HRESULT Engine::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT Engine::CreateFileW(IZorvaneFile **file)
{
    if (!file)
        return E_FAIL;
    const HRESULT result = log->record("engine", "CreateFileW");
    if (result < 0)
        return result;
    auto *made = new File(log, nextName("file"));
    made->AddRef();
    files.append(made);
    *file = made;
    return S_OK;
}

HRESULT Engine::RemoveFile(IZorvaneFile *file)
{
    auto *known = dynamic_cast<File *>(file);
    log->record("engine", "RemoveFile:" + nameOf(file));
    if (!known || !files.removeOne(known))
        return E_FAIL;
    known->Release();
    return S_OK;
}

HRESULT Engine::CreatePlayList(IZorvanePlaylist **playlist)
{
    if (!playlist)
        return E_FAIL;
    const HRESULT result = log->record("engine", "CreatePlayList");
    if (result < 0)
        return result;
    auto *made = new Playlist(log, nextName("playlist"));
    made->AddRef();
    playlists.append(made);
    *playlist = made;
    return S_OK;
}

HRESULT Engine::RemovePlayList(IZorvanePlaylist *playlist)
{
    auto *known = dynamic_cast<Playlist *>(playlist);
    log->record("engine", "RemovePlayList:" + nameOf(playlist));
    if (!known || !playlists.removeOne(known))
        return E_FAIL;
    known->Release();
    return S_OK;
}

HRESULT Engine::CreateProgram(IZorvaneProgram **program)
{
    if (!program)
        return E_FAIL;
    const HRESULT result = log->record("engine", "CreateProgram");
    if (result < 0)
        return result;
    auto *made = new Program(log, nextName("program"));
    made->AddRef();
    programs.append(made);
    *program = made;
    return S_OK;
}

HRESULT Engine::RemoveProgram(IZorvaneProgram *program)
{
    auto *known = dynamic_cast<Program *>(program);
    log->record("engine", "RemoveProgram:" + nameOf(program));
    if (!known || !programs.removeOne(known))
        return E_FAIL;
    known->Release();
    return S_OK;
}

HRESULT Engine::CreateRenderItem(IZorvaneRenderItem **item)
{
    if (!item)
        return E_FAIL;
    const HRESULT result = log->record("engine", "CreateRenderItem");
    if (result < 0)
        return result;
    auto *made = new RenderItem(log, nextName("item"));
    made->AddRef();
    topItems.append(made);
    *item = made;
    return S_OK;
}

HRESULT Engine::RemoveRenderItem(IZorvaneRenderItem *item)
{
    auto *known = dynamic_cast<RenderItem *>(item);
    log->record("engine", "RemoveRenderItem:" + nameOf(item));
    if (!known || !topItems.removeOne(known))
        return E_FAIL;
    known->Release();
    return S_OK;
}

HRESULT Engine::CreateRenderTarget(IZorvaneRenderTarget **target)
{
    if (!target)
        return E_FAIL;
    const HRESULT result = log->record("engine", "CreateRenderTarget");
    if (result < 0)
        return result;
    auto *made = new Target(log, nextName("target"));
    made->AddRef();
    targets.append(made);
    *target = made;
    return S_OK;
}

HRESULT Engine::RemoveRenderTarget(IZorvaneRenderTarget *target)
{
    auto *known = dynamic_cast<Target *>(target);
    log->record("engine", "RemoveRenderTarget:" + nameOf(target));
    if (known && targets.removeOne(known))
        known->Release();
    return S_OK;
}

HRESULT Engine::CreateFrame(IZorvaneFrame **frame)
{
    if (!frame)
        return E_FAIL;
    *frame = new Frame(log, nextName("frame"));
    return S_OK;
}

HRESULT Engine::GetAlignedFrameTime(uint16_t framesAhead, int64_t *time)
{
    if (time)
        *time = clock + 40 * framesAhead;
    return S_OK;
}

HRESULT Engine::GetClockTime(int64_t *time)
{
    if (time)
        *time = clock;
    return S_OK;
}


// ---- Audio mixer ----

QString routesOf(const float weights[32][32])
{
    QStringList pairs;
    for (int in = 0; in < 32; ++in) {
        for (int out = 0; out < 32; ++out) {
            if (weights[in][out] != 0.0f)
                pairs.append(QStringLiteral("%1>%2").arg(in).arg(out));
        }
    }
    return pairs.join(',');
}

HRESULT Playlist::BindAudioDevice(int32_t device, const void *descriptor)
{
    routes = routesOf(static_cast<const float(*)[32]>(descriptor));
    return call("BindAudioDevice", {device});
}

HRESULT Mixer::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT Mixer::OutputStreamOpen(int32_t index)
{
    log->record("mixer", "OutputStreamOpen", {index});
    if (index < -1 || index >= deviceChannels.size() || deviceChannels.isEmpty())
        return 1;
    streams.append(index);
    return 0;
}

HRESULT Mixer::OutputStreamClose(int32_t index)
{
    log->record("mixer", "OutputStreamClose", {index});
    streams.removeOne(index);
    return 0;
}

HRESULT Mixer::OutputSetVolume(int32_t index, int32_t volume)
{
    log->record("mixer", "OutputSetVolume", {index, volume});
    return streams.contains(index) ? 0 : 1;
}

HRESULT Mixer::OutputSetMute(int32_t index, int32_t mute)
{
    log->record("mixer", "OutputSetMute", {index, mute});
    return streams.contains(index) ? 0 : 1;
}

HRESULT Mixer::InputBindOutputStream(IZorvaneFile *file, int32_t index, const float weights[32][32])
{
    const QString name = nameOf(file);
    log->record("mixer", "InputBindOutputStream:" + name, {index});
    if (!weights || !streams.contains(index))
        return 1;
    routes.insert(name, routesOf(weights));
    boundDevice.insert(name, index);
    return 0;
}

HRESULT Mixer::InputCancelBind(IZorvaneFile *file)
{
    const QString name = nameOf(file);
    log->record("mixer", "InputCancelBind:" + name);
    routes.remove(name);
    boundDevice.remove(name);
    return 0;
}

HRESULT Mixer::GetOutputStreamCount(int32_t *count)
{
    if (count)
        *count = int32_t(streams.size());
    return 0;
}

HRESULT Mixer::GetOutputStreamInfo(int32_t index, AUDIO_OUTPUT_STREAM_INFO *info)
{
    if (!info || !streams.contains(index))
        return 1;
    info->name = nullptr;
    info->channels = deviceChannels.value(index < 0 ? 0 : index);
    return 0;
}

HRESULT Mixer::GetDeviceCount(int32_t *count)
{
    if (count)
        *count = int32_t(deviceChannels.size());
    return 0;
}

HRESULT Mixer::GetDeviceInfo(int32_t index, AUDIO_DEVICE_INFO *info)
{
    const int at = index == -1 ? 0 : index;
    if (!info || at < 0 || at >= deviceChannels.size() || unreadable.contains(index))
        return 1;
    std::memset(info, 0, sizeof *info);
    info->format.nChannels = uint16_t(deviceChannels.at(at));
    info->isDefault = at == 0 ? 1 : 0;
    if (at < deviceNames.size()) {
        // An engine text: a length-prefixed block the caller frees
        const QString name = deviceNames.at(at);
        auto *block = static_cast<char *>(std::malloc(sizeof(uint32_t) + (name.size() + 1) * sizeof(char16_t)));
        const uint32_t bytes = uint32_t(name.size() * sizeof(char16_t));
        std::memcpy(block, &bytes, sizeof bytes);
        auto *text = reinterpret_cast<char16_t *>(block + sizeof(uint32_t));
        std::memcpy(text, name.utf16(), bytes);
        text[name.size()] = 0;
        info->name = text;
    }
    return 0;
}

} // namespace recording
