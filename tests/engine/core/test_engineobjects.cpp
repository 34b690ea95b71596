// Object lifetimes through the facade: creation, listing, drawing order, removal, update
// batches and Close.

#include "enginehost.h"

#include "engine/playback/ibaseplayer.h"
#include "engine/core/iconnectionpointcontainer.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "zvtestenv.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

namespace {

PointRect objectsRect(double w, double h)
{
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

} // namespace

class EngineObjects : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        startStepped();
        runFrames(1);
        baseline = hooks->LiveObjectCount();
    }

    IZorvaneRenderTarget *newTarget(int kind, HWND window = 0)
    {
        IZorvaneRenderTarget *target = nullptr;
        EXPECT_EQ(com->CreateRenderTarget(&target), S_OK);
        if (kind == 2)
            target->BindCanvas();
        else if (kind == 3)
            target->BindRealTexture();
        else if (kind == 4)
            target->BindWindow(window);
        return target;
    }

    IZorvaneRenderItem *newItem(IZorvaneRenderObject *source, IZorvaneRenderObject *destination)
    {
        IZorvaneRenderItem *item = nullptr;
        EXPECT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect rect = objectsRect(100, 50);
        item->SetMedia(source, &rect, destination, &rect);
        return item;
    }

    int32_t baseline = 0;
};

TEST_F(EngineObjects, CreatedObjectsAreHandedOutAtOnceAndListedFromTheNextFrame)
{
    IZorvaneFile *file = nullptr;
    IZorvanePlaylist *playlist = nullptr;
    IZorvaneProgram *program = nullptr;
    IZorvaneRenderItem *item = nullptr;
    IZorvaneRenderTarget *target = nullptr;
    IZorvaneOutput *output = nullptr;
    IZorvaneOutput *ndi = nullptr;
    IZorvaneEffectInstance *effect = nullptr;
    ASSERT_EQ(com->CreateFileW(&file), S_OK);
    ASSERT_EQ(com->CreatePlayList(&playlist), S_OK);
    ASSERT_EQ(com->CreateProgram(&program), S_OK);
    ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
    ASSERT_EQ(com->CreateRenderTarget(&target), S_OK);
    ASSERT_EQ(com->CreateOutput2(&output), S_OK);
    ASSERT_EQ(com->CreateNdiOutput(&ndi), S_OK);
    ASSERT_EQ(com->CreateEffectInstance(u"Invert", &effect), S_OK);
    for (void *object : {static_cast<void *>(file), static_cast<void *>(playlist), static_cast<void *>(program),
                         static_cast<void *>(item), static_cast<void *>(target), static_cast<void *>(output),
                         static_cast<void *>(ndi), static_cast<void *>(effect)})
        EXPECT_NE(object, nullptr);

    const char *lists[] = {"media", "programs", "directItems", "targets", "outputs", "ndiCaptures", "effects"};
    for (const char *list : lists)
        EXPECT_EQ(engineValue(list), 0) << list << " before the next frame";
    runFrames(1);
    EXPECT_EQ(engineValue("media"), 2);
    for (const char *list : {"programs", "directItems", "targets", "outputs", "effects"})
        EXPECT_EQ(engineValue(list), 1) << list;
    // The stream output and the NDI output each bring a target capture
    EXPECT_EQ(engineValue("ndiCaptures"), 2);

    // Host and engine hold one reference each; the NDI output belongs to the host alone
    EXPECT_EQ(file->AddRef(), 3u);
    EXPECT_EQ(file->Release(), 2u);
    EXPECT_EQ(ndi->AddRef(), 2u);
    EXPECT_EQ(ndi->Release(), 1u);

    for (IUnknown *object : std::initializer_list<IUnknown *>{file, playlist, program, item, target, output, ndi, effect})
        object->Release();
    EXPECT_EQ(callWithFrames([&] { return com->Close(); }), S_OK);
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline) << "Close released the engine's references";
}

namespace {

// One object as the host reaches it: its three basic slots and the identifiers it offers.
struct QueriedObject
{
    const char *name;
    std::function<HRESULT(REFIID, void **)> query;
    std::function<uint32_t()> addRef;
    std::function<uint32_t()> release;
    std::vector<GUID> offered;
    GUID main;
    const void *mainPointer;
};

template <class I>
QueriedObject queried(const char *name, I *object, std::vector<GUID> offered)
{
    return {name,
            [object](REFIID id, void **out) { return object->QueryInterface(id, out); },
            [object] { return object->AddRef(); },
            [object] { return object->Release(); },
            offered,
            offered.front(),
            object};
}

} // namespace

// Every object the engine hands out answers QueryInterface from the table of what it offers: the
// identifier, a pointer and a reference, or null and E_NOINTERFACE; E_POINTER without an out
// pointer; never success without a pointer.
TEST_F(EngineObjects, EveryExportedObjectAnswersQueryInterfaceFromItsTable)
{
    IZorvaneFile *file = nullptr;
    IZorvanePlaylist *playlist = nullptr;
    IZorvaneProgram *program = nullptr;
    IZorvaneRenderItem *item = nullptr;
    IZorvaneRenderTarget *target = nullptr;
    IZorvaneFrame *frame = nullptr;
    IZorvaneOutput *output = nullptr;
    IZorvaneOutput *ndi = nullptr;
    IZorvaneEffectInstance *effect = nullptr;
    IZorvaneAudioMixer *mixer = nullptr;
    ASSERT_EQ(com->CreateFileW(&file), S_OK);
    ASSERT_EQ(com->CreatePlayList(&playlist), S_OK);
    ASSERT_EQ(com->CreateProgram(&program), S_OK);
    ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
    ASSERT_EQ(com->CreateRenderTarget(&target), S_OK);
    ASSERT_EQ(com->CreateFrame(&frame), S_OK);
    ASSERT_EQ(com->CreateOutput2(&output), S_OK);
    ASSERT_EQ(com->CreateNdiOutput(&ndi), S_OK);
    ASSERT_EQ(com->CreateEffectInstance(u"Invert", &effect), S_OK);
    ASSERT_EQ(com->GetAudioMixer(&mixer), S_OK);
    ASSERT_NE(mixer, nullptr);
    IBasePlayer *player = lib->createPlayer();
    ASSERT_NE(player, nullptr);

    const std::vector<QueriedObject> objects = {
        queried("file", file, {IID_IZorvaneFile, IID_IZorvaneMedia, IID_IZorvaneRenderObject, IID_IUnknown}),
        queried("playlist", playlist,
                {IID_IZorvanePlaylist, IID_IZorvaneMedia, IID_IZorvaneRenderObject, IID_IUnknown}),
        queried("program", program, {IID_IZorvaneProgram, IID_IZorvaneRenderObject, IID_IUnknown}),
        queried("render item", item, {IID_IZorvaneRenderItem, IID_IUnknown}),
        queried("render target", target, {IID_IZorvaneRenderTarget, IID_IZorvaneRenderObject, IID_IUnknown}),
        queried("frame", frame, {IID_IZorvaneFrame, IID_IZorvaneRenderObject, IID_IUnknown}),
        queried("output", output, {IID_IZorvaneOutput, IID_IUnknown}),
        queried("NDI output", ndi, {IID_IZorvaneOutput, IID_IUnknown}),
        queried("effect instance", effect, {IID_IZorvaneEffectInstance, IID_IUnknown}),
        queried("audio mixer", mixer, {IID_IZorvaneAudioMixer, IID_IUnknown}),
        queried("preview player", player, {IID_IBasePlayer}),
        queried("facade", com, {IID_IVideoPlayerCOM, IID_IDispatch, IID_IConnectionPointContainer, IID_IVideoPlayerEx}),
    };
    const GUID known[] = {IID_IUnknown,          IID_IDispatch,          IID_IConnectionPointContainer,
                          IID_IVideoPlayerCOM,   IID_IVideoPlayerEx,     IID_IZorvaneRenderObject,
                          IID_IZorvaneMedia,     IID_IZorvaneFile,       IID_IZorvanePlaylist,
                          IID_IZorvaneProgram,   IID_IZorvaneRenderItem, IID_IZorvaneRenderTarget,
                          IID_IZorvaneFrame,     IID_IZorvaneEffectInstance, IID_IZorvaneOutput,
                          IID_IZorvaneAudioMixer, IID_IBasePlayer,
                          GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const QueriedObject &object : objects) {
        SCOPED_TRACE(object.name);
        auto count = [&] {
            const uint32_t now = object.addRef();
            object.release();
            return now - 1;
        };
        EXPECT_EQ(object.query(object.main, nullptr), E_POINTER);
        void *main = nullptr;
        ASSERT_EQ(object.query(object.main, &main), S_OK);
        EXPECT_EQ(main, object.mainPointer) << "the main interface is the object the host holds";
        object.release();
        for (const GUID &id : known) {
            const bool offered = std::find(object.offered.begin(), object.offered.end(), id) != object.offered.end();
            const uint32_t before = count();
            void *out = reinterpret_cast<void *>(uintptr_t{1});
            const HRESULT result = object.query(id, &out);
            if (offered) {
                EXPECT_EQ(result, S_OK) << std::hex << id.Data1;
                EXPECT_NE(out, nullptr);
                EXPECT_EQ(count(), before + 1) << "a handed-out interface carries a reference";
                object.release();
            } else {
                EXPECT_EQ(result, E_NOINTERFACE) << std::hex << id.Data1;
                EXPECT_EQ(out, nullptr);
                EXPECT_EQ(count(), before);
            }
        }
    }
    EXPECT_EQ(player->Release(), 0u);
    frame->Release();
    for (IUnknown *object : std::initializer_list<IUnknown *>{file, playlist, program, item, target, output, ndi, effect})
        object->Release();
    EXPECT_EQ(callWithFrames([&] { return com->Close(); }), S_OK);
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
}

TEST_F(EngineObjects, CreateWithANullOutPointerFails)
{
    EXPECT_EQ(com->CreateFileW(nullptr), E_FAIL);
    EXPECT_EQ(com->CreatePlayList(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateProgram(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateRenderItem(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateRenderTarget(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateOutput2(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateNdiOutput(nullptr), E_FAIL);
    EXPECT_EQ(com->CreateEffectInstance(u"Invert", nullptr), E_FAIL);
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
}

TEST_F(EngineObjects, RemovalReleasesTheEnginesReference)
{
    IZorvaneFile *file = nullptr;
    IZorvaneProgram *program = nullptr;
    IZorvaneRenderItem *item = nullptr;
    IZorvaneEffectInstance *effect = nullptr;
    IZorvaneOutput *output = nullptr;
    IZorvanePlaylist *playlist = nullptr;
    com->CreateFileW(&file);
    com->CreateProgram(&program);
    com->CreateRenderItem(&item);
    com->CreateEffectInstance(u"Blur", &effect);
    com->CreateOutput2(&output);
    com->CreatePlayList(&playlist);
    runFrames(1);
    const int32_t created = hooks->LiveObjectCount();
    // The stream output brings its target capture
    EXPECT_EQ(created, baseline + 7);

    EXPECT_EQ(callWithFrames([&] { return com->RemoveFile(file); }), S_OK);
    EXPECT_EQ(callWithFrames([&] { return com->RemovePlayList(playlist); }), S_OK);
    EXPECT_EQ(com->RemoveProgram(program), S_OK);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveRenderItem(item); }), S_OK);
    EXPECT_EQ(com->RemoveEffectInstance(effect), S_OK);
    EXPECT_EQ(com->RemoveOutput2(output), S_OK);
    runFrames(1);
    for (const char *list : {"media", "programs", "directItems", "effects", "outputs"})
        EXPECT_EQ(engineValue(list), 0) << list;
    EXPECT_EQ(hooks->LiveObjectCount(), created - 1) << "the host's references keep them alive, the capture goes";
    EXPECT_EQ(file->Release(), 0u);
    EXPECT_EQ(program->Release(), 0u);
    EXPECT_EQ(item->Release(), 0u);
    EXPECT_EQ(effect->Release(), 0u);
    EXPECT_EQ(output->Release(), 0u);
    EXPECT_EQ(playlist->Release(), 0u);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
}

TEST_F(EngineObjects, RemovingWhatTheEngineDoesNotHold)
{
    IZorvaneFile *file = nullptr;
    IZorvaneRenderTarget *target = nullptr;
    IZorvaneOutput *ndi = nullptr;
    com->CreateFileW(&file);
    com->CreateRenderTarget(&target);
    com->CreateNdiOutput(&ndi);
    runFrames(1);
    ASSERT_EQ(callWithFrames([&] { return com->RemoveFile(file); }), S_OK);
    ASSERT_EQ(callWithFrames([&] { return com->RemoveRenderTarget(target); }), S_OK);
    ASSERT_EQ(callWithFrames([&] { return com->RemoveNdiOutput(ndi); }), S_OK);
    EXPECT_EQ(engineValue("ndiCaptures"), 0);

    // A second removal finds nothing: a waiting removal says so, a target answers 0
    EXPECT_EQ(callWithFrames([&] { return com->RemoveFile(file); }), E_FAIL);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveNdiOutput(ndi); }), E_FAIL);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveRenderTarget(target); }), S_OK);
    // Null arguments fail at once
    EXPECT_EQ(com->RemoveFile(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveProgram(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveRenderItem(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveRenderTarget(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveNdiOutput(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveEffectInstance(nullptr), E_FAIL);
    EXPECT_EQ(com->RemoveOutput2(nullptr), E_FAIL);
    EXPECT_EQ(com->RemovePlayList(nullptr), E_FAIL);

    file->Release();
    target->Release();
    EXPECT_EQ(ndi->Release(), 0u);
    // The target's last removal ends in the engine's next frame
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
}

TEST_F(EngineObjects, ProgramDrawingOrder)
{
    IZorvaneProgram *a = nullptr;
    IZorvaneProgram *b = nullptr;
    IZorvaneProgram *p = nullptr;
    com->CreateProgram(&a);
    com->CreateProgram(&b);
    com->CreateProgram(&p);
    runFrames(1);
    auto layer = [&](IZorvaneProgram *program) {
        int32_t index = -99;
        EXPECT_EQ(callWithFrames([&] { return com->ProgramGetLayer(program, &index); }), S_OK);
        return index;
    };
    EXPECT_EQ(layer(a), 0);
    EXPECT_EQ(layer(p), 2);
    EXPECT_EQ(com->ProgramSetLayer(p, 0), S_OK);
    runFrames(1);
    EXPECT_EQ(layer(p), 0);
    EXPECT_EQ(layer(a), 1);
    EXPECT_EQ(layer(b), 2);
    // An index outside the list changes nothing
    EXPECT_EQ(com->ProgramSetLayer(p, 3), S_OK) << "queued calls answer at once";
    EXPECT_EQ(com->ProgramSetLayer(p, -1), S_OK);
    runFrames(1);
    EXPECT_EQ(layer(p), 0);
    EXPECT_EQ(layer(b), 2);
    // A program the engine does not list leaves the answer untouched
    IZorvaneProgram *foreign = nullptr;
    com->CreateProgram(&foreign);
    runFrames(1);
    callWithFrames([&] { return com->RemoveProgram(foreign); });
    runFrames(1);
    EXPECT_EQ(layer(foreign), -99);
    for (IZorvaneProgram *program : {a, b, p, foreign})
        program->Release();
}

TEST_F(EngineObjects, ItemsAreSortedIntoTheirListsAndReordered)
{
    IZorvaneRenderTarget *canvas = newTarget(2);
    IZorvaneRenderTarget *window = newTarget(4, 0x4400001);
    IZorvaneProgram *program = nullptr;
    com->CreateProgram(&program);
    IZorvaneFrame *frame = nullptr;
    com->CreateFrame(&frame);
    IZorvaneRenderItem *c1 = newItem(canvas, window);
    IZorvaneRenderItem *c2 = newItem(canvas, window);
    IZorvaneRenderItem *c3 = newItem(canvas, window);
    IZorvaneRenderItem *p1 = newItem(program, canvas);
    IZorvaneRenderItem *p2 = newItem(program, window);
    IZorvaneRenderItem *f1 = newItem(frame, canvas);
    IZorvaneRenderItem *f2 = newItem(frame, window);
    IZorvaneRenderItem *direct = newItem(nullptr, canvas);
    runFrames(1);
    EXPECT_EQ(engineValue("canvasToWinItems"), 3);
    EXPECT_EQ(engineValue("progToCanvasItems"), 2);
    EXPECT_EQ(engineValue("frameToCanvasItems"), 1);
    EXPECT_EQ(engineValue("frameToWinItems"), 1);
    EXPECT_EQ(engineValue("directItems"), 1);

    auto canvasLayer = [&](IZorvaneRenderItem *item, HRESULT expected) {
        int32_t index = -99;
        EXPECT_EQ(callWithFrames([&] { return com->GetCanvasToWinRenderItemLayer(item, &index); }), expected);
        return index;
    };
    EXPECT_EQ(canvasLayer(c1, S_OK), 0);
    EXPECT_EQ(canvasLayer(c3, S_OK), 2);
    EXPECT_EQ(com->SetCanvasToWinRenderItemLayer(c3, 0), S_OK);
    runFrames(1);
    EXPECT_EQ(canvasLayer(c3, S_OK), 0);
    EXPECT_EQ(canvasLayer(c1, S_OK), 1);
    EXPECT_EQ(canvasLayer(c2, S_OK), 2);
    EXPECT_EQ(canvasLayer(p1, E_FAIL), -1) << "an item of another list";
    EXPECT_EQ(canvasLayer(direct, E_FAIL), -1);

    int32_t index = -99;
    EXPECT_EQ(com->SetProgToCanvasRenderItemLayer(p2, 0), S_OK);
    runFrames(1);
    EXPECT_EQ(callWithFrames([&] { return com->GetProgToCanvasRenderItemLayer(p2, &index); }), S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(callWithFrames([&] { return com->GetProgToCanvasRenderItemLayer(c1, &index); }), E_FAIL);
    EXPECT_EQ(index, -1);

    // Removal finds an item in any list
    EXPECT_EQ(callWithFrames([&] { return com->RemoveRenderItem(f2); }), S_OK);
    runFrames(1);
    EXPECT_EQ(engineValue("frameToWinItems"), 0);

    for (IUnknown *object : std::initializer_list<IUnknown *>{c1, c2, c3, p1, p2, f1, f2, direct, canvas, window,
                                                              program, frame})
        object->Release();
    EXPECT_EQ(callWithFrames([&] { return com->Close(); }), S_OK);
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
}

TEST_F(EngineObjects, UpdateBatchRules)
{
    EXPECT_EQ(com->EndUpdate(), E_FAIL) << "no batch open";
    EXPECT_EQ(com->BeginUpdate(), S_OK);
    EXPECT_EQ(com->BeginUpdate(), E_FAIL) << "a batch is open";
    EXPECT_EQ(com->EndUpdate(), S_OK);
    EXPECT_EQ(com->EndUpdate(), E_FAIL);
    EXPECT_EQ(com->BeginUpdate(), E_FAIL) << "the closed batch has not been applied yet";
    runFrames(1);
    EXPECT_EQ(com->BeginUpdate(), S_OK);
    EXPECT_EQ(com->EndUpdate(), S_OK);
}

TEST_F(EngineObjects, AnOpenBatchHoldsItemChangesUntilItCloses)
{
    IZorvaneRenderTarget *canvas = newTarget(2);
    IZorvaneRenderTarget *window = newTarget(4, 0x4400002);
    IZorvaneRenderItem *item = newItem(canvas, window);
    runFrames(2);
    auto lastAlpha = [&] {
        const auto notes = callback.notifications();
        return notes.empty() ? -1.0f : notes.back().alpha;
    };
    EXPECT_FLOAT_EQ(lastAlpha(), 1.0f);

    ASSERT_EQ(com->BeginUpdate(), S_OK);
    VIDEO_PROPERTY look{0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    item->SetVideoProperty(&look);
    runFrames(2);
    EXPECT_FLOAT_EQ(lastAlpha(), 1.0f) << "the item keeps its state while the batch is open";
    VIDEO_PROPERTY pending{};
    item->GetVideoProperty(&pending);
    EXPECT_FLOAT_EQ(pending.alpha, 0.25f) << "the pending value answers at once";

    ASSERT_EQ(com->EndUpdate(), S_OK);
    runFrames(1);
    EXPECT_FLOAT_EQ(lastAlpha(), 0.25f);
    for (IUnknown *object : std::initializer_list<IUnknown *>{item, canvas, window})
        object->Release();
}

TEST_F(EngineObjects, CloseReleasesEverythingAndTheEngineGoesOn)
{
    EXPECT_EQ(render->CallCount("LoadTextureFromResource"), 37);
    IZorvaneRenderTarget *window = newTarget(4, 0x4400003);
    IZorvaneFile *file = nullptr;
    IZorvaneProgram *program = nullptr;
    com->CreateFileW(&file);
    com->CreateProgram(&program);
    runFrames(2);
    EXPECT_EQ(render->CallCount("CreateSwapChain"), 1);
    window->Release();
    file->Release();
    program->Release();

    render->ClearCalls();
    EXPECT_EQ(callWithFrames([&] { return com->Close(); }), S_OK);
    runFrames(1);
    EXPECT_EQ(hooks->LiveObjectCount(), baseline);
    EXPECT_EQ(render->CallCount("ReleaseWindowResources"), 1);
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 37 + 1) << "the built-in pictures and the text texture are freed";
    EXPECT_EQ(render->CallCount("ReleaseFont"), 2);
    for (const char *list : {"media", "programs", "targets", "directItems"})
        EXPECT_EQ(engineValue(list), 0) << list;

    // New objects after Close work
    IZorvaneFile *again = nullptr;
    ASSERT_EQ(com->CreateFileW(&again), S_OK);
    runFrames(1);
    EXPECT_EQ(engineValue("media"), 1);
    again->Release();
}

TEST_F(EngineObjects, RemovingAWindowTargetFreesItsWindowResources)
{
    IZorvaneRenderTarget *window = newTarget(4, 0x4400004);
    window->SetName(u"Output 1");
    runFrames(1);
    EXPECT_EQ(render->CallCount("CreateSwapChain"), 1);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveRenderTarget(window); }), S_OK);
    EXPECT_EQ(render->CallCount("ReleaseWindowResources"), 1);
    EXPECT_EQ(window->Release(), 0u);
}

TEST_F(EngineObjects, ACanvasOrTextureTargetIsDroppedByTheRenderThreadWithoutTheCallerWaiting)
{
    for (int kind : {2, 3}) {
        IZorvaneRenderTarget *target = newTarget(kind);
        target->SetSize(64, 32);
        runFrames(1);
        const int64_t listed = engineValue("targets");
        render->ClearCalls();
        // No frame runs meanwhile: a removal that waited for the render thread would not return
        auto removal = std::async(std::launch::async, [&] { return com->RemoveRenderTarget(target); });
        const bool returned = removal.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(returned) << "kind " << kind;
        while (removal.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            runFrames(1);
        EXPECT_EQ(removal.get(), S_OK);
        // The host lets it go at once; the engine's list holds it until its next frame
        target->Release();
        EXPECT_EQ(engineValue("targets"), listed) << "kind " << kind;
        EXPECT_EQ(render->CallCount("ReleaseTexture"), 0) << "kind " << kind;
        runFrames(1);
        EXPECT_EQ(engineValue("targets"), listed - 1) << "kind " << kind;
        EXPECT_EQ(render->CallCount("ReleaseTexture"), 1) << "kind " << kind;
        EXPECT_EQ(hooks->LiveObjectCount(), baseline) << "kind " << kind;
    }
}

TEST_F(EngineObjects, PreviewStreamsGetAListeningEndpointEach)
{
    BSTR address = lib->allocString(u"127.0.0.1");
    BSTR first = nullptr;
    BSTR second = nullptr;
    EXPECT_EQ(callWithFrames([&] { return com->CreateOutput(&address, &first); }), S_OK);
    EXPECT_EQ(callWithFrames([&] { return com->CreateOutput(&address, &second); }), S_OK);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::u16string a(first);
    EXPECT_EQ(a.rfind(u"tcp://127.0.0.1:", 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 9), u"?listen=1");
    EXPECT_NE(a, std::u16string(second));
    EXPECT_EQ(com->CreateOutput(nullptr, &first), E_FAIL);
    // An address that would change the stream's URL is refused
    BSTR forged = lib->allocString(u"127.0.0.1?listen=0&x=1");
    BSTR none = nullptr;
    EXPECT_EQ(callWithFrames([&] { return com->CreateOutput(&forged, &none); }), E_FAIL);
    EXPECT_EQ(none, nullptr);
    lib->freeString(forged);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(&first); }), S_OK);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(&second); }), S_OK);
    // Unknown endpoints are ignored
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(&address); }), S_OK);
    lib->freeString(first);
    lib->freeString(second);
    lib->freeString(address);
}

TEST_F(EngineObjects, AntiAliasGoesThroughTheRenderer)
{
    render->SetAntiAliasMax(8);
    int32_t level = 0;
    EXPECT_EQ(callWithFrames([&] { return com->GetAntiAliasMax(&level); }), S_OK);
    EXPECT_EQ(level, 8);
    EXPECT_EQ(callWithFrames([&] { return com->GetAntiAliasMax(nullptr); }), E_FAIL);
    EXPECT_EQ(com->SetAntiAlias(4), S_OK);
    runFrames(1);
    EXPECT_EQ(com->GetAntiAlias(&level), S_OK);
    EXPECT_EQ(level, 4);
    render->SetAntiAliasMax(0);
    EXPECT_EQ(callWithFrames([&] { return com->GetAntiAliasMax(&level); }), E_FAIL);
}

TEST_F(EngineObjects, RecordingStartsTheOneStreamOutput)
{
    EXPECT_EQ(callWithFrames([&] { return com->StartEncode(ET_REALTIME); }), E_FAIL) << "no output listed";
    IZorvaneOutput *output = nullptr;
    ASSERT_EQ(com->CreateOutput2(&output), S_OK);
    runFrames(1);
    const QString file = zvtest::privateRoot() + QStringLiteral("/engine-record.mp4");
    output->SetVideoEncodeParam(28, 64, 48, 25, 100);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetOutputUrl(file.toStdU16String().c_str());
    EXPECT_EQ(callWithFrames([&] { return com->StartEncode(ET_REALTIME); }), E_FAIL)
        << "neither a refer file nor a duration";
    output->SetEncodeDuration(2000);
    EXPECT_EQ(callWithFrames([&] { return com->StartEncode(ET_REALTIME); }), S_OK);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(callWithFrames([&] { return com->CancelEncode(); }), S_OK);
    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput2(output); }), S_OK);
    runFrames(1);
    EXPECT_EQ(output->Release(), 0u);
}
