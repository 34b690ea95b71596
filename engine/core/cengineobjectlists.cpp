#include "cengineobjectlists.h"

#include "ceffectinstance.h"
#include "cprogramrender.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ifilerender.h"
#include "ivideorender.h"
#include "izorvanefile.h"
#include "izorvaneplaylist.h"

namespace engineobjectlists {
template <class T>
void releaseAllOf(std::vector<T *> &list)
{
    std::vector<T *> taken;
    taken.swap(list);
    for (T *object : taken)
        object->Release();
}

// Takes the first entry that matches out of the list (leaving it first) and releases the list's
// reference; E_FAIL when none matches.
template <class T, class Match, class Leave = void (*)(T *)>
HRESULT takeOut(std::vector<T *> &list, Match matches, Leave leave = [](T *) {})
{
    auto it = std::find_if(list.begin(), list.end(), matches);
    if (it == list.end())
        return E_FAIL;
    T *entry = *it;
    leave(entry);
    list.erase(it);
    entry->Release();
    return S_OK;
}
} // namespace engineobjectlists

CEngineObjectLists::~CEngineObjectLists()
{
    releaseAll();
}

SceneLists CEngineObjectLists::sceneLists()
{
    SceneLists lists;
    lists.directItems = &directItems;
    lists.canvasToWinItems = &canvasToWinItems;
    lists.frameToCanvasItems = &frameToCanvasItems;
    lists.frameToWinItems = &frameToWinItems;
    lists.progToCanvasItems = &progToCanvasItems;
    lists.targets = &targets;
    lists.programs = &programs;
    return lists;
}

std::vector<std::vector<CRenderItem *> *> CEngineObjectLists::itemLists()
{
    return {&directItems, &canvasToWinItems, &frameToCanvasItems, &frameToWinItems, &progToCanvasItems};
}

HRESULT CEngineObjectLists::removeFile(IZorvaneFile *file)
{
    return engineobjectlists::takeOut(
        media, [file](IFileRender *entry) { return dynamic_cast<IZorvaneFile *>(entry) == file; },
        [](IFileRender *entry) { entry->SetAcceptCalls(false); });
}

HRESULT CEngineObjectLists::removePlaylist(IZorvanePlaylist *playlist)
{
    return engineobjectlists::takeOut(
        media, [playlist](IFileRender *entry) { return dynamic_cast<IZorvanePlaylist *>(entry) == playlist; });
}

HRESULT CEngineObjectLists::removeProgram(IZorvaneProgram *program)
{
    return engineobjectlists::takeOut(
        programs, [program](CProgramRender *entry) { return static_cast<IZorvaneProgram *>(entry) == program; });
}

HRESULT CEngineObjectLists::removeRenderItem(IZorvaneRenderItem *item)
{
    for (auto *list : itemLists()) {
        if (engineobjectlists::takeOut(
                *list, [item](CRenderItem *entry) { return static_cast<IZorvaneRenderItem *>(entry) == item; }) == S_OK)
            return S_OK;
    }
    return E_FAIL;
}

HRESULT CEngineObjectLists::removeRenderTarget(IZorvaneRenderTarget *target, IVideoRender *render)
{
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](CRenderTarget *t) { return static_cast<IZorvaneRenderTarget *>(t) == target; });
    if (it == targets.end())
        return S_OK;
    CRenderTarget *entry = *it;
    if (render) {
        if (entry->swapChain()) {
            render->ReleaseWindowResources(entry->swapChain());
            entry->setSwapChain(0);
        }
        if (entry->texture()) {
            render->ReleaseTexture(entry->texture());
            entry->setTexture(0);
        }
        if (entry->secondSurface()) {
            render->ReleaseTexture(entry->secondSurface());
            entry->setSecondSurface(0);
        }
        auto backup = windowBackups.find(entry);
        if (backup != windowBackups.end()) {
            render->ReleaseTexture(backup->second);
            windowBackups.erase(backup);
        }
    }
    targets.erase(it);
    entry->Release();
    return S_OK;
}

HRESULT CEngineObjectLists::removeEffectInstance(IZorvaneEffectInstance *instance)
{
    return engineobjectlists::takeOut(effects, [instance](CEffectInstance *entry) {
        return static_cast<IZorvaneEffectInstance *>(entry) == instance;
    });
}

void CEngineObjectLists::releaseAll()
{
    engineobjectlists::releaseAllOf(media);
    engineobjectlists::releaseAllOf(programs);
    for (auto *list : itemLists())
        engineobjectlists::releaseAllOf(*list);
    engineobjectlists::releaseAllOf(targets);
    engineobjectlists::releaseAllOf(effects);
}

CRenderTarget *CEngineObjectLists::findTarget(IZorvaneRenderTarget *target) const
{
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](CRenderTarget *t) { return static_cast<IZorvaneRenderTarget *>(t) == target; });
    return it == targets.end() ? nullptr : *it;
}

HRESULT CEngineObjectLists::readTargetPixels(IVideoRender *render, IZorvaneRenderTarget *target, uint8_t *buffer,
                                             int32_t capacity, int32_t *width, int32_t *height) const
{
    CRenderTarget *entry = findTarget(target);
    if (!render || !entry)
        return E_FAIL;
    int32_t w = 0;
    int32_t h = 0;
    int64_t texture = entry->texture();
    int64_t copy = 0;
    if (entry->Kind() == CRenderTarget::KindWindow) {
        entry->secondSurfaceSize(&w, &h);
        if (!entry->swapChain() || w <= 0 || h <= 0 ||
            !render->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 1, &copy))
            return E_FAIL;
        texture = copy;
        render->CopySwapChainToTexture(entry->swapChain(), copy);
    } else if (!texture || !render->GetTextureSize(texture, &w, &h)) {
        return E_FAIL;
    }
    bool ok = static_cast<int64_t>(w) * h * 4 <= capacity && render->PrepareRead(texture);
    int32_t size = capacity;
    ok = ok && render->ReadTexture(texture, nullptr, buffer, 0, &size);
    if (copy)
        render->ReleaseTexture(copy);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return ok ? S_OK : S_FALSE;
}

bool CEngineObjectLists::programsContain(IFileRender *file) const
{
    for (CProgramRender *program : programs)
        if (program->ContainsFile(file))
            return true;
    return false;
}

bool CEngineObjectLists::itemShowsMedia(CRenderItem *item, IFileRender **media) const
{
    IZorvaneRenderObject *source = item->current().source;
    IFileRender *file = source ? dynamic_cast<IFileRender *>(source) : nullptr;
    if (media)
        *media = file;
    return file != nullptr;
}

void CEngineObjectLists::forEachDirectMedia(const std::function<void(IFileRender *)> &call) const
{
    std::vector<IFileRender *> done;
    for (CRenderItem *item : directItems) {
        IFileRender *shown = nullptr;
        if (itemShowsMedia(item, &shown) && std::find(done.begin(), done.end(), shown) == done.end()) {
            done.push_back(shown);
            call(shown);
        }
    }
}

void CEngineObjectLists::mediaDeviceLost()
{
    for (IFileRender *entry : media)
        entry->OnDeviceLost();
}

void CEngineObjectLists::mediaDeviceReset()
{
    for (IFileRender *entry : media)
        entry->OnDeviceReset();
}

void CEngineObjectLists::programsReleaseEffects()
{
    for (CProgramRender *program : programs)
        program->ReleaseEffectResources();
}

void CEngineObjectLists::saveOrRestoreWindowImages(IVideoRender *render, bool redraw)
{
    for (CRenderTarget *target : targets) {
        if (target->Kind() != CRenderTarget::KindWindow || !target->swapChain())
            continue;
        auto backup = windowBackups.find(target);
        if (backup == windowBackups.end()) {
            const RenderTargetProperties &state = target->current();
            int64_t texture = 0;
            const uint32_t width = state.width > 0 ? static_cast<uint32_t>(state.width) : 1920u;
            const uint32_t height = state.height > 0 ? static_cast<uint32_t>(state.height) : 1080u;
            if (!render->CreateTexture(width, height, 1, 1, &texture))
                continue;
            backup = windowBackups.emplace(target, texture).first;
        }
        if (redraw) {
            render->CopySwapChainToTexture(target->swapChain(), backup->second);
        } else if (render->SetRenderTarget(RTK_SWAP_CHAIN, target->swapChain())) {
            // A frame without a redraw shows the last composed picture
            render->ClearTarget(target->BackColor());
            render->SetDrawMode(1);
            render->SetAlphaBlend(0);
            int32_t width = 0;
            int32_t height = 0;
            render->GetTextureSize(backup->second, &width, &height);
            const PointRect whole{};
            const PointRect destination{{{0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}}};
            DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
            render->DrawTexture(backup->second, whole, destination, description);
            render->SetAlphaBlend(1);
        }
    }
}

void CEngineObjectLists::releaseWindowBackups(IVideoRender *render)
{
    if (render) {
        for (auto &backup : windowBackups)
            render->ReleaseTexture(backup.second);
    }
    windowBackups.clear();
}
