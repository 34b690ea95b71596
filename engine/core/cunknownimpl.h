#pragma once

#include "cbaseobject.h"

#include <type_traits>
#include <vector>

class IUnknown;
class IDispatch;
class IConnectionPointContainer;
class IVideoPlayerCOM;
class IVideoPlayerEx;
class IZorvaneRenderObject;
class IZorvaneMedia;
class IZorvaneFile;
class IZorvanePlaylist;
class IZorvaneProgram;
class IZorvaneRenderItem;
class IZorvaneRenderTarget;
class IZorvaneFrame;
class IZorvaneEffectInstance;
class IZorvaneOutput;
class IZorvaneAudioMixer;
class IBasePlayer;

// The identifier an interface answers to and the interface it extends (void: none). Interfaces
// without an entry here (IFileRender, ICodeEffect) are counted but never handed out.
template <class I>
struct InterfaceInfo
{
    static constexpr bool queryable = false;
};

#define ZV_INTERFACE_INFO(I, Extends)                                                                                 \
    template <>                                                                                                       \
    struct InterfaceInfo<I>                                                                                           \
    {                                                                                                                 \
        static constexpr bool queryable = true;                                                                       \
        static constexpr GUID iid = IID_##I;                                                                          \
        using Base = Extends;                                                                                         \
    };

ZV_INTERFACE_INFO(IUnknown, void)
ZV_INTERFACE_INFO(IDispatch, IUnknown)
ZV_INTERFACE_INFO(IConnectionPointContainer, IUnknown)
ZV_INTERFACE_INFO(IVideoPlayerCOM, IDispatch)
ZV_INTERFACE_INFO(IVideoPlayerEx, IUnknown)
ZV_INTERFACE_INFO(IZorvaneRenderObject, IUnknown)
ZV_INTERFACE_INFO(IZorvaneMedia, IZorvaneRenderObject)
ZV_INTERFACE_INFO(IZorvaneFile, IZorvaneMedia)
ZV_INTERFACE_INFO(IZorvanePlaylist, IZorvaneMedia)
ZV_INTERFACE_INFO(IZorvaneProgram, IZorvaneRenderObject)
ZV_INTERFACE_INFO(IZorvaneRenderItem, IUnknown)
ZV_INTERFACE_INFO(IZorvaneRenderTarget, IZorvaneRenderObject)
ZV_INTERFACE_INFO(IZorvaneFrame, IZorvaneRenderObject)
ZV_INTERFACE_INFO(IZorvaneEffectInstance, IUnknown)
ZV_INTERFACE_INFO(IZorvaneOutput, IUnknown)
ZV_INTERFACE_INFO(IZorvaneAudioMixer, IUnknown)
// Has QueryInterface, AddRef and Release of its own, without deriving from IUnknown
ZV_INTERFACE_INFO(IBasePlayer, void)

#undef ZV_INTERFACE_INFO

// The COM-style basics every engine object shares: the one atomic count of CBaseObject, AddRef,
// Release, and QueryInterface from the table of the listed interfaces and of the interfaces they
// extend (the first listed interface that leads to an identifier hands it out).
template <class... Interfaces>
class CUnknownImpl : public Interfaces..., public CBaseObject
{
public:
    // S_OK with *ppv set and a reference added; E_NOINTERFACE with *ppv = null for an identifier
    // the object does not offer; E_POINTER for a null ppv. Any thread.
    virtual HRESULT QueryInterface(REFIID riid, void **ppv) { return queryTable(interfaceTable(), riid, ppv); }
    // The new count. Any thread.
    uint32_t AddRef() override { return addRef(); }
    // The new count; 0 when this call took the last reference. Any thread.
    uint32_t Release() override { return CBaseObject::Release(); }

protected:
    explicit CUnknownImpl(const char16_t *label) : CBaseObject(label) {}

    // The identifiers this object answers to.
    virtual const std::vector<InterfaceEntry> &interfaceTable() const
    {
        static const std::vector<InterfaceEntry> table = [] {
            std::vector<InterfaceEntry> entries;
            (addChain<Interfaces, Interfaces>(entries), ...);
            return entries;
        }();
        return table;
    }

    // The entry of I, reached through the listed interface From.
    template <class From, class I>
    static InterfaceEntry entry()
    {
        return InterfaceEntry{InterfaceInfo<I>::iid, &reach<From, I>};
    }

private:
    template <class From, class I>
    static void *reach(CBaseObject *object)
    {
        From *from = static_cast<CUnknownImpl *>(object);
        return static_cast<I *>(from);
    }

    template <class From, class I>
    static void addChain(std::vector<InterfaceEntry> &entries)
    {
        if constexpr (!std::is_void_v<I>) {
            if constexpr (InterfaceInfo<I>::queryable) {
                bool listed = false;
                for (const InterfaceEntry &e : entries)
                    listed = listed || e.iid == InterfaceInfo<I>::iid;
                if (!listed)
                    entries.push_back(entry<From, I>());
                addChain<From, typename InterfaceInfo<I>::Base>(entries);
            }
        }
    }
};
