#include "cengineobjectcalls.h"

#include "engine/playback/caudiomixer.h"
#include "cbstr.h"
#include "ccapturehub.h"
#include "ceffectinstance.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cengineobjectlists.h"
#include "cfilerender.h"
#include "coutput.h"
#include "coutputlist.h"
#include "coutputregistry.h"
#include "cplaylist.h"
#include "cprogramrender.h"
#include "crenderframe.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "itimesource.h"
#include "ivideorender.h"

CEngineObjectCalls::CEngineObjectCalls(Host &engine, CEngineObjectLists &lists, COutputList &outputs)
    : m_engine(engine), m_lists(lists), m_outputs(outputs)
{
    for (auto &handle : m_builtin)
        handle = 0;
}

void CEngineObjectCalls::setBuiltinPictures(int64_t audioOnly, int64_t waterMark, int64_t openFailed)
{
    m_builtin[0] = audioOnly;
    m_builtin[1] = waterMark;
    m_builtin[2] = openFailed;
}

template <class T, class I, class E>
HRESULT CEngineObjectCalls::handOut(const char *name, T *object, I **out, std::vector<E *> &list)
{
    object->AddRef();
    *out = object;
    auto insert = [&list, object] { list.push_back(object); };
    m_engine.runOrQueue(name, insert);
    return S_OK;
}

bool CEngineObjectCalls::running() const
{
    return m_engine.objectsRunning();
}

bool CEngineObjectCalls::fileActiveQuery(void *lists, IFileRender *file)
{
    return static_cast<CEngineObjectLists *>(lists)->programsContain(file);
}

HRESULT CEngineObjectCalls::CreateFileW(IZorvaneFile **file)
{
    if (!running() || !file)
        return E_FAIL;
    auto *object = new CFileRender;
    object->setRenderThreadId(m_engine.objectsRenderThreadId());
    object->SetRenderer(m_engine.renderer(), m_engine.objectsMixer());
    object->setHardwareDecoding(m_engine.objectsHardwareDecoding());
    object->setBuiltinPictures(m_builtin[0].load(), m_builtin[1].load(), m_builtin[2].load());
    object->SetCallback(m_engine.objectsHostCallback());
    return handOut("CProgramListRender::CreateFileW", object, file, m_lists.media);
}

HRESULT CEngineObjectCalls::CreatePlayList(IZorvanePlaylist **playlist)
{
    if (!running() || !playlist)
        return E_FAIL;
    auto *object = new CPlaylist;
    object->SetCallback(m_engine.objectsHostCallback());
    object->setRenderThreadId(m_engine.objectsRenderThreadId());
    return handOut("CProgramListRender::CreatePlayList", object, playlist, m_lists.media);
}

HRESULT CEngineObjectCalls::CreateProgram(IZorvaneProgram **program)
{
    if (!running() || !program)
        return E_FAIL;
    auto *object = new CProgramRender;
    object->setup(m_engine.objectsRenderThreadId(), m_engine.renderer(), m_engine.objectsHostCallback(), &m_lists,
                  &CEngineObjectCalls::fileActiveQuery, m_engine.objectsFrameRequest());
    return handOut("CProgramListRender::CreateProgram", object, program, m_lists.programs);
}

HRESULT CEngineObjectCalls::CreateRenderItem(IZorvaneRenderItem **item)
{
    if (!running() || !item)
        return E_FAIL;
    auto *object = new CRenderItem(m_engine.renderer());
    return handOut("CProgramListRender::CreateRenderItem", object, item, m_lists.directItems);
}

HRESULT CEngineObjectCalls::CreateRenderTarget(IZorvaneRenderTarget **target)
{
    if (!running() || !target)
        return E_FAIL;
    auto *object = new CRenderTarget;
    return handOut("CProgramListRender::CreateRenderTarget", object, target, m_lists.targets);
}

HRESULT CEngineObjectCalls::CreateOutput(const char *kind, IZorvaneOutput **output)
{
    if (!running() || !output || !kind)
        return E_FAIL;
    COutputList::Entry entry;
    if (COutputList::make(kind, OutputServices{m_engine.renderer(), m_engine.objectsMixer()}, &entry) != S_OK)
        return E_FAIL;
    *output = entry.output;
    auto insert = [this, entry] { m_outputs.add(entry); };
    m_engine.runOrQueue("CProgramListRender::CreateOutput", insert);
    return S_OK;
}

HRESULT CEngineObjectCalls::CreateEffectInstance(const char16_t *name, IZorvaneEffectInstance **instance)
{
    if (!running() || !instance)
        return E_FAIL;
    auto *object = new CEffectInstance(name, m_engine.renderer());
    return handOut("CProgramListRender::CreateEffectInstance", object, instance, m_lists.effects);
}

HRESULT CEngineObjectCalls::CreateFrame(IZorvaneFrame **frame)
{
    if (!frame)
        return E_FAIL;
    *frame = new CRenderFrame;
    return S_OK;
}

HRESULT CEngineObjectCalls::RemoveFile(IZorvaneFile *file)
{
    if (!running() || !file)
        return E_FAIL;
    return m_engine.runOrWait("CProgramListRender::RemoveFile", [this, file] { return m_lists.removeFile(file); });
}

HRESULT CEngineObjectCalls::RemovePlayList(IZorvanePlaylist *playlist)
{
    if (!running() || !playlist)
        return E_FAIL;
    return m_engine.runOrWait("CProgramListRender::RemovePlayList",
                              [this, playlist] { return m_lists.removePlaylist(playlist); });
}

HRESULT CEngineObjectCalls::RemoveProgram(IZorvaneProgram *program)
{
    if (!running() || !program)
        return E_FAIL;
    return m_engine.runOrAnswerLater("CProgramListRender::RemoveProgram",
                                     [this, program] { return m_lists.removeProgram(program); });
}

HRESULT CEngineObjectCalls::RemoveRenderItem(IZorvaneRenderItem *item)
{
    if (!running() || !item)
        return E_FAIL;
    if (m_engine.onRenderThread())
        return m_lists.removeRenderItem(item);
    m_engine.queueCall("CProgramListRender::RemoveRenderItem", [this, item] { m_lists.removeRenderItem(item); });
    if (auto *known = dynamic_cast<CRenderItem *>(item)) {
        known->SetAttached(false);
        // The render thread may be drawing it right now
        while (known->IsBusy())
            CEngineClock::timeSource()->sleepMs(1);
    }
    return S_OK;
}

HRESULT CEngineObjectCalls::RemoveRenderTarget(IZorvaneRenderTarget *target)
{
    if (!running() || !target)
        return E_FAIL;
    if (m_engine.onRenderThread())
        return m_lists.removeRenderTarget(target, m_engine.renderer().get());
    // A window's swap chain must be gone before its native window is: the caller waits for that
    auto *known = dynamic_cast<CRenderTarget *>(target);
    if (!known || known->Kind() == CRenderTarget::KindWindow)
        return m_engine.waitCall("CProgramListRender::RemoveRenderTarget", [this, target] {
            return m_lists.removeRenderTarget(target, m_engine.renderer().get());
        });
    // A canvas or real texture stays held by the list until the render thread drops it in its next
    // frame; the reference taken here keeps its address from being reused before then
    known->AddRef();
    m_engine.queueCall("CProgramListRender::RemoveRenderTarget", [this, known] {
        m_lists.removeRenderTarget(known, m_engine.renderer().get());
        known->Release();
    });
    return S_OK;
}

HRESULT CEngineObjectCalls::RemoveListedOutput(IZorvaneOutput *output, const char *kind, bool wait)
{
    if (!running() || !output)
        return E_FAIL;
    const std::string only = kind ? kind : "";
    auto work = [this, output, only] { return m_outputs.remove(output, only); };
    if (wait)
        return m_engine.runOrWait("CProgramListRender::RemoveListedOutput", work);
    return m_engine.runOrAnswerLater("CProgramListRender::RemoveListedOutput", work);
}

HRESULT CEngineObjectCalls::RemoveEffectInstance(IZorvaneEffectInstance *instance)
{
    if (!running() || !instance)
        return E_FAIL;
    return m_engine.runOrAnswerLater("CProgramListRender::RemoveEffectInstance",
                                     [this, instance] { return m_lists.removeEffectInstance(instance); });
}

HRESULT CEngineObjectCalls::CreateOutput(const char16_t *address, BSTR *url)
{
    if (!running())
        return E_FAIL;
    const std::string narrow = CTextConv::toUtf8(address ? address : u"");
    auto work = [this, narrow, url]() -> HRESULT {
        std::string endpoint;
        if (m_engine.objectsCaptureHub().mobile().openStream(narrow, &endpoint, m_engine.renderer()) != S_OK) {
            CEngineLog::logToHost("CProgramListRender::CreateOutput: no stream for %s", narrow.c_str());
            return E_FAIL;
        }
        if (url)
            *url = CBstr::fromUtf8(endpoint.c_str());
        return S_OK;
    };
    return m_engine.runOrWait("CProgramListRender::CreateOutput", work);
}

HRESULT CEngineObjectCalls::RemoveOutput(const char16_t *url)
{
    if (!running())
        return E_FAIL;
    const std::string narrow = CTextConv::toUtf8(url ? url : u"");
    auto work = [this, narrow]() -> HRESULT {
        m_engine.objectsCaptureHub().mobile().closeStream(narrow);
        return S_OK;
    };
    return m_engine.runOrWait("CProgramListRender::RemoveOutput", work);
}

HRESULT CEngineObjectCalls::AddOutput(COutput *output)
{
    if (!running() || !output)
        return E_FAIL;
    // Listed as the engine's encoder outputs are, without a capture of the engine's
    const COutputList::Entry entry{COutputRegistry::kEncoder, output, output, nullptr, true};
    auto insert = [this, entry] { m_outputs.add(entry); };
    m_engine.runOrQueue("CProgramListRender::AddOutput", insert);
    return S_OK;
}

HRESULT CEngineObjectCalls::AddMedia(IFileRender *media)
{
    if (!running() || !media)
        return E_FAIL;
    auto insert = [this, media] { m_lists.media.push_back(media); };
    m_engine.runOrQueue("CProgramListRender::AddMedia", insert);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Drawing order

HRESULT CEngineObjectCalls::ProgramSetLayer(IZorvaneProgram *program, int32_t index)
{
    if (!running())
        return E_FAIL;
    return m_engine.runOrAnswerLater("CProgramListRender::ProgramSetLayer", [this, program, index] {
        return CEngineObjectLists::moveToLayer(m_lists.programs, program, index);
    });
}

HRESULT CEngineObjectCalls::ProgramGetLayer(IZorvaneProgram *program, int32_t *index)
{
    if (!running())
        return E_FAIL;
    auto work = [this, program, index]() -> HRESULT {
        const int32_t position = CEngineObjectLists::layerOf(m_lists.programs, program);
        if (position >= 0 && index)
            *index = position;
        return S_OK;
    };
    return m_engine.runOrWait("CProgramListRender::ProgramGetLayer", work);
}

HRESULT CEngineObjectCalls::SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    return setItemLayer("CProgramListRender::SetProgToCanvasRenderItemLayer", m_lists.progToCanvasItems, item, index);
}

HRESULT CEngineObjectCalls::GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    return itemLayer("CProgramListRender::GetProgToCanvasRenderItemLayer", m_lists.progToCanvasItems, item, index);
}

HRESULT CEngineObjectCalls::SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index)
{
    return setItemLayer("CProgramListRender::SetCanvasToWinRenderItemLayer", m_lists.canvasToWinItems, item, index);
}

HRESULT CEngineObjectCalls::GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index)
{
    return itemLayer("CProgramListRender::GetCanvasToWinRenderItemLayer", m_lists.canvasToWinItems, item, index);
}

HRESULT CEngineObjectCalls::setItemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item,
                                         int32_t index)
{
    if (!running())
        return E_FAIL;
    return m_engine.runOrAnswerLater(name, [&list, item, index] {
        return CEngineObjectLists::moveToLayer(list, item, index);
    });
}

HRESULT CEngineObjectCalls::itemLayer(const char *name, std::vector<CRenderItem *> &list, IZorvaneRenderItem *item,
                                      int32_t *index)
{
    if (!running())
        return E_FAIL;
    return m_engine.runOrWait(name, [&list, item, index]() -> HRESULT {
        const int32_t position = CEngineObjectLists::layerOf(list, item);
        if (index)
            *index = position;
        return position >= 0 ? S_OK : E_FAIL;
    });
}
