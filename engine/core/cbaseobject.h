#pragma once

#include "reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CBaseObject;

// One interface an object hands out: its identifier and the way from the object to it.
struct InterfaceEntry
{
    GUID iid;
    void *(*reach)(CBaseObject *object);
};

// Reference count and fixed class label of every engine object.
class CBaseObject
{
public:
    explicit CBaseObject(const char16_t *label);
    CBaseObject(const CBaseObject &) = delete;
    CBaseObject &operator=(const CBaseObject &) = delete;
    virtual ~CBaseObject();

    // Drops one reference in one atomic step; the caller that took the last one runs
    // lastReleased (which destroys the object) and gets 0, every other caller the new count (at
    // least 1). Any thread.
    virtual uint32_t Release();

    // Adds one reference and answers the new count. Any thread.
    uint32_t addRef() { return static_cast<uint32_t>(m_refCount.fetch_add(1) + 1); }
    uint32_t refCount() const { return static_cast<uint32_t>(m_refCount.load()); }
    const std::string &classLabel() const { return m_label; }

    // Live CBaseObject instances of the process.
    static int32_t liveObjects() { return s_liveObjects.load(); }

protected:
    // Runs once, on the thread whose Release took the last reference (the count stands at 1
    // meanwhile, so nothing reached during destruction frees the object again). The default
    // deletes the object; an object with threads of its own stops and joins them first.
    virtual void lastReleased();

    // QueryInterface from a table: E_POINTER for a null ppv; S_OK with *ppv set and a reference
    // added when the table holds riid; otherwise *ppv = null and E_NOINTERFACE.
    HRESULT queryTable(const std::vector<InterfaceEntry> &table, REFIID riid, void **ppv);

private:
    std::atomic<int32_t> m_refCount{1};
    std::string m_label;
    static std::atomic<int32_t> s_liveObjects;
};
