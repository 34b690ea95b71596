#pragma once

#include <QList>
#include <QMap>
#include <initializer_list>
#include <list>
#include <utility>

// Map that keeps its keys in insertion order. Lookups in a small map scan the pair list from its
// end; a map of more than SmallSize pairs keeps a key index (logarithmic). Iteration, writing and
// comparison walk the pair list.
//
// Setting an existing key replaces its value in place; a new key is appended. After the list has
// been filled directly with append(), rebuildIndex() must be called: when a key occurs twice, the
// index points at the later pair and both pairs stay in the list.
template <class Key, class T>
class ZOrderedMap
{
public:
    using Pair = std::pair<Key, T>;
    using List = std::list<Pair>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    ZOrderedMap() = default;
    ZOrderedMap(std::initializer_list<Pair> pairs)
    {
        for (const Pair &pair : pairs)
            insert(pair.first, pair.second);
    }
    ZOrderedMap(const ZOrderedMap &other) : m_list(other.m_list) { rebuildIndex(); }
    ZOrderedMap &operator=(const ZOrderedMap &other)
    {
        if (this != &other) {
            m_list = other.m_list;
            rebuildIndex();
        }
        return *this;
    }
    // Moving a std::list keeps its nodes, so the index stays valid.
    ZOrderedMap(ZOrderedMap &&other) noexcept : m_index(std::move(other.m_index)), m_list(std::move(other.m_list))
    {
        other.m_index.clear();
        other.m_list.clear();
    }
    ZOrderedMap &operator=(ZOrderedMap &&other) noexcept
    {
        if (this != &other) {
            m_list = std::move(other.m_list);
            m_index = std::move(other.m_index);
            other.m_index.clear();
            other.m_list.clear();
        }
        return *this;
    }

    // Sets a key: replaces the value of an existing key in place, else appends the pair.
    void insert(const Key &key, const T &value)
    {
        if (T *found = find(key)) {
            *found = value;
            return;
        }
        m_list.emplace_back(key, value);
        if (isIndexed())
            m_index.insert(key, std::prev(m_list.end()));
        else if (m_list.size() > SmallSize)
            rebuildIndex();
    }

    bool contains(const Key &key) const { return find(key) != nullptr; }

    const T *find(const Key &key) const
    {
        const_iterator found = locate(key);
        return found == m_list.cend() ? nullptr : &found->second;
    }
    T *find(const Key &key)
    {
        const_iterator found = locate(key);
        return found == m_list.cend() ? nullptr : const_cast<T *>(&found->second);
    }

    T value(const Key &key, const T &defaultValue = T()) const
    {
        const T *found = find(key);
        return found ? *found : defaultValue;
    }

    // Unlinks the indexed pair of the key; false when the key is not there.
    bool remove(const Key &key)
    {
        const_iterator found = locate(key);
        if (found == m_list.cend())
            return false;
        m_list.erase(found);
        if (isIndexed())
            m_index.remove(key);
        if (m_list.size() <= SmallSize)
            m_index.clear();
        return true;
    }

    // Direct fill: appends without touching the index (call rebuildIndex() afterwards).
    void append(const Key &key, const T &value) { m_list.emplace_back(key, value); }
    void append(Key &&key, T &&value) { m_list.emplace_back(std::move(key), std::move(value)); }

    void rebuildIndex()
    {
        m_index.clear();
        if (m_list.size() <= SmallSize)
            return;
        for (auto it = m_list.begin(); it != m_list.end(); ++it)
            m_index.insert(it->first, it); // a later duplicate overwrites the earlier entry
    }

    void clear()
    {
        m_index.clear();
        m_list.clear();
    }

    // Number of pairs in the list (duplicates after a direct fill count twice).
    int size() const { return int(m_list.size()); }
    bool isEmpty() const { return m_list.empty(); }

    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(size());
        for (const Pair &pair : m_list)
            result.append(pair.first);
        return result;
    }

    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    const_iterator cbegin() const { return m_list.cbegin(); }
    const_iterator cend() const { return m_list.cend(); }

    // Pairwise comparison in order.
    bool operator==(const ZOrderedMap &other) const { return m_list == other.m_list; }
    bool operator!=(const ZOrderedMap &other) const { return !(*this == other); }

    // Up to this many pairs the map keeps no index.
    static constexpr size_t SmallSize = 8;

private:
    bool isIndexed() const { return !m_index.isEmpty(); }
    // The indexed pair of the key; in a small map the last pair with the key.
    const_iterator locate(const Key &key) const
    {
        if (isIndexed()) {
            auto found = m_index.constFind(key);
            return found == m_index.constEnd() ? m_list.cend() : const_iterator(found.value());
        }
        for (auto it = m_list.crbegin(); it != m_list.crend(); ++it) {
            if (it->first == key)
                return std::prev(it.base());
        }
        return m_list.cend();
    }

    QMap<Key, iterator> m_index;
    List m_list;
};
