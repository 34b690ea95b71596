#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/reelboxtypes.h"

class IVideoPlayerCallback;

// A stand-in video engine for the loader's tests: a shared library exporting
// GetVideoPlayerInstance whose facade records every call and answers as told.
struct RecordedAdapter
{
    std::u16string description;
    uint32_t width = 1920;
    uint32_t height = 1080;
    uint32_t maxTextureWidth = 16384;
    uint32_t maxTextureHeight = 16384;
    uint32_t refreshRate = 60;
    HRESULT result = S_OK;
};

struct RecordingEngineState
{
    std::mutex mutex;
    // "Name(arg,arg)" per call, in call order
    std::vector<std::string> calls;
    // Result of a call by name; S_OK when not set
    std::map<std::string, HRESULT> results;
    std::vector<RecordedAdapter> adapters;
    bool noInstance = false;
    bool noExtendedInterface = false;
    IVideoPlayerCallback *callback = nullptr;
    int64_t alignedFrameTime = 0;
    int stringsHandedOut = 0;
    int stringsFreed = 0;

    HRESULT record(const std::string &name, const std::string &arguments)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(name + "(" + arguments + ")");
        auto it = results.find(name);
        return it == results.end() ? S_OK : it->second;
    }

    std::vector<std::string> takeCalls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    void reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
        results.clear();
        adapters.clear();
        noInstance = false;
        noExtendedInterface = false;
        callback = nullptr;
        alignedFrameTime = 0;
        stringsHandedOut = 0;
        stringsFreed = 0;
    }
};

using RecordingEngineStateFunc = RecordingEngineState *(*)();
