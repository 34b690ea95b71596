#pragma once

#include "cscenecomposer.h"
#include "reelboxtypes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CEffectInstance;
class CProgramRender;
class CRenderItem;
class CRenderTarget;
class IFileRender;
class IVideoRender;
class IZorvaneEffectInstance;
class IZorvaneFile;
class IZorvanePlaylist;
class IZorvaneProgram;
class IZorvaneRenderItem;
class IZorvaneRenderTarget;

// The engine's lists of the objects the host creates (outputs apart: COutputList), each holding
// one reference to its objects, and the work on them as lists: removal, drawing order, release,
// device loss. Changed and read only on the render thread.
class CEngineObjectLists
{
public:
    CEngineObjectLists() = default;
    CEngineObjectLists(const CEngineObjectLists &) = delete;
    CEngineObjectLists &operator=(const CEngineObjectLists &) = delete;
    ~CEngineObjectLists();

    // The lists the composition draws from.
    SceneLists sceneLists();
    // The five lists of render items, in the order they are applied and notified.
    std::vector<std::vector<CRenderItem *> *> itemLists();

    // Removals: E_FAIL when the object is not listed; a target absent answers S_OK. The render
    // target's device objects go through render (null: none to release).
    HRESULT removeFile(IZorvaneFile *file);
    HRESULT removePlaylist(IZorvanePlaylist *playlist);
    HRESULT removeProgram(IZorvaneProgram *program);
    HRESULT removeRenderItem(IZorvaneRenderItem *item);
    HRESULT removeRenderTarget(IZorvaneRenderTarget *target, IVideoRender *render);
    HRESULT removeEffectInstance(IZorvaneEffectInstance *instance);
    // Lets go of every object (media, programs, items, targets, effects in that order).
    void releaseAll();

    // Drawing order: moves the object to index (E_FAIL outside the list; S_OK when absent), or
    // its index (-1 when absent).
    template <class T, class I>
    static HRESULT moveToLayer(std::vector<T *> &list, I *object, int32_t index)
    {
        if (index < 0 || index > static_cast<int32_t>(list.size()) - 1)
            return E_FAIL;
        auto it =
            std::find_if(list.begin(), list.end(), [object](T *entry) { return static_cast<I *>(entry) == object; });
        if (it == list.end())
            return S_OK;
        T *entry = *it;
        list.erase(it);
        list.insert(list.begin() + index, entry);
        return S_OK;
    }
    template <class T, class I>
    static int32_t layerOf(const std::vector<T *> &list, I *object)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (static_cast<I *>(list[i]) == object)
                return static_cast<int32_t>(i);
        return -1;
    }

    CRenderTarget *findTarget(IZorvaneRenderTarget *target) const;
    // The picture the target holds, as 32-bit pixels into buffer (capacity bytes): S_OK; S_FALSE
    // when it could not be read or does not fit (its size is given); E_FAIL, nothing given, when
    // the target is not listed, holds no picture or there is no renderer.
    HRESULT readTargetPixels(IVideoRender *render, IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity,
                             int32_t *width, int32_t *height) const;
    // Whether a program plays the file.
    bool programsContain(IFileRender *file) const;
    bool itemShowsMedia(CRenderItem *item, IFileRender **media) const;
    // Calls call once for each media object an item outside the programs shows.
    void forEachDirectMedia(const std::function<void(IFileRender *)> &call) const;

    // Device loss and reset of the media, effect resources of the programs.
    void mediaDeviceLost();
    void mediaDeviceReset();
    void programsReleaseEffects();
    // Copies of the windows' pictures, kept while the setting asks: saved after a redraw,
    // presented again by a frame without one.
    void saveOrRestoreWindowImages(IVideoRender *render, bool redraw);
    void releaseWindowBackups(IVideoRender *render);

    std::vector<IFileRender *> media;
    std::vector<CProgramRender *> programs;
    std::vector<CRenderItem *> directItems;
    std::vector<CRenderItem *> canvasToWinItems;
    std::vector<CRenderItem *> frameToCanvasItems;
    std::vector<CRenderItem *> frameToWinItems;
    std::vector<CRenderItem *> progToCanvasItems;
    std::vector<CRenderTarget *> targets;
    std::vector<CEffectInstance *> effects;
    std::map<CRenderTarget *, int64_t> windowBackups;
};
