#pragma once

// Tables that depend only on an object's undeformed geometry are built once and shared by every
// living object with the same key; the last holder frees them.
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Meshfold {

template <typename Key, typename Tables>
class SharedTables
{
public:
    // The tables for key, built by make when no living object holds them. Any thread.
    static std::shared_ptr<const Tables> get(const Key &key, const std::function<std::shared_ptr<Tables>()> &make)
    {
        static std::mutex mutex;
        static std::map<Key, std::weak_ptr<const Tables>> cache;
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.expired() ? cache.erase(it) : std::next(it);
        if (auto found = cache.find(key); found != cache.end())
            if (std::shared_ptr<const Tables> tables = found->second.lock())
                return tables;
        std::shared_ptr<const Tables> tables = make();
        cache[key] = tables;
        return tables;
    }
};

} // namespace Meshfold
