#pragma once

#include <QMap>
#include <functional>
#include <list>
#include <utility>

#include "base/core/zglobal.h"

class ZMediaGroup;

// A map that keeps the insertion order of its keys: a list of pairs in that order and an index
// from key to list node. A copy rebuilds the index from its own nodes.
template <class K, class V>
class ZOrderMap
{
public:
    using Pair = std::pair<K, V>;

    ZOrderMap() = default;
    ZOrderMap(const ZOrderMap &other) : m_pairs(other.m_pairs) { reindex(); }
    ZOrderMap &operator=(const ZOrderMap &other)
    {
        if (this != &other) {
            m_pairs = other.m_pairs;
            reindex();
        }
        return *this;
    }

    // A new key goes last; a known key keeps its place and takes the value.
    void insert(const K &key, const V &value)
    {
        const auto it = m_index.find(key);
        if (it != m_index.end()) {
            it.value()->second = value;
            return;
        }
        m_pairs.emplace_back(key, value);
        m_index.insert(key, std::prev(m_pairs.end()));
    }
    bool remove(const K &key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return false;
        m_pairs.erase(it.value());
        m_index.erase(it);
        return true;
    }
    bool contains(const K &key) const { return m_index.contains(key); }
    V value(const K &key, const V &fallback = V()) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? fallback : it.value()->second;
    }
    int size() const { return int(m_pairs.size()); }
    bool isEmpty() const { return m_pairs.empty(); }
    void clear()
    {
        m_pairs.clear();
        m_index.clear();
    }
    // The pairs in insertion order.
    const std::list<Pair> &pairs() const { return m_pairs; }

private:
    void reindex()
    {
        m_index.clear();
        for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it)
            m_index.insert(it->first, it);
    }

    std::list<Pair> m_pairs;
    QMap<K, typename std::list<Pair>::iterator> m_index;
};

// The tool-entry creators, by media type, filled by the host program.
ZV_EXPORT extern ZOrderMap<int, std::function<void(ZMediaGroup *)>> EntranceCreators;
