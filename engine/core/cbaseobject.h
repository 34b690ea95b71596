#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Reference count and fixed class label of every engine object.
class CBaseObject
{
public:
    explicit CBaseObject(const char16_t *label);
    CBaseObject(const CBaseObject &) = delete;
    CBaseObject &operator=(const CBaseObject &) = delete;
    virtual ~CBaseObject();

    // Drops one reference; at 0 the object is destroyed and 0 is answered, else the new count
    // (at least 1). Any thread.
    virtual uint32_t Release();

    // Adds one reference and answers the new count. Any thread.
    uint32_t addRef() { return static_cast<uint32_t>(++m_refCount); }
    uint32_t refCount() const { return static_cast<uint32_t>(m_refCount.load()); }
    const std::string &classLabel() const { return m_label; }

    // Live CBaseObject instances of the process.
    static int32_t liveObjects() { return s_liveObjects.load(); }

private:
    std::atomic<int32_t> m_refCount{1};
    std::string m_label;
    static std::atomic<int32_t> s_liveObjects;
};
