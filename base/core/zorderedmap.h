#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

// Map that keeps its keys in insertion order. The pairs sit in one array whose first InlineSize
// pairs live inside the map itself, so a short map takes no heap block at all. Lookups in a small
// map scan the pairs from the end; a map of more than SmallSize pairs keeps a key index of
// positions (logarithmic). Iteration, writing and comparison walk the pairs in order.
//
// Setting an existing key replaces its value in place; a new key is appended. After the pairs
// have been filled directly with append(), rebuildIndex() must be called: when a key occurs twice,
// the index points at the later pair and both pairs stay in the map. Adding or removing a pair
// moves the others: pointers from find() and iterators hold only until the next change.
template <class Key, class T, int InlineSize = 4>
class ZOrderedMap
{
public:
    using Pair = std::pair<Key, T>;
    using List = QVarLengthArray<Pair, InlineSize>;
    using iterator = Pair *;
    using const_iterator = const Pair *;

    ZOrderedMap() = default;
    ZOrderedMap(std::initializer_list<Pair> pairs)
    {
        for (const Pair &pair : pairs)
            insert(pair.first, pair.second);
    }
    // Positions are the same in a copy, so the copy shares the index.
    ZOrderedMap(const ZOrderedMap &other) = default;
    ZOrderedMap &operator=(const ZOrderedMap &other) = default;
    // The array cannot hand over its pairs: they are copied and the source is emptied.
    ZOrderedMap(ZOrderedMap &&other) : m_index(std::move(other.m_index)), m_list(other.m_list)
    {
        other.clear();
    }
    ZOrderedMap &operator=(ZOrderedMap &&other)
    {
        if (this != &other) {
            m_list = other.m_list;
            m_index = std::move(other.m_index);
            other.clear();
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
        m_list.append(Pair(key, value));
        if (isIndexed())
            m_index.insert(key, m_list.size() - 1);
        else if (size_t(m_list.size()) > SmallSize)
            rebuildIndex();
    }

    bool contains(const Key &key) const { return locate(key) >= 0; }

    const T *find(const Key &key) const
    {
        const int found = locate(key);
        return found < 0 ? nullptr : &m_list.at(found).second;
    }
    T *find(const Key &key)
    {
        const int found = locate(key);
        return found < 0 ? nullptr : &m_list[found].second;
    }

    T value(const Key &key, const T &defaultValue = T()) const
    {
        const T *found = find(key);
        return found ? *found : defaultValue;
    }

    // Removes the indexed pair of the key; false when the key is not there.
    bool remove(const Key &key)
    {
        const int found = locate(key);
        if (found < 0)
            return false;
        m_list.remove(found);
        if (isIndexed()) {
            m_index.remove(key);
            for (auto it = m_index.begin(); it != m_index.end(); ++it) {
                if (it.value() > found)
                    --it.value();
            }
        }
        if (size_t(m_list.size()) <= SmallSize)
            m_index.clear();
        return true;
    }

    // Room for this many pairs, so a direct fill of a known count moves no pair.
    void reserve(int count) { m_list.reserve(count); }

    // Direct fill: appends without touching the index (call rebuildIndex() afterwards).
    void append(const Key &key, const T &value) { m_list.append(Pair(key, value)); }
    void append(Key &&key, T &&value) { m_list.append(Pair(std::move(key), std::move(value))); }

    void rebuildIndex()
    {
        m_index.clear();
        if (size_t(m_list.size()) <= SmallSize)
            return;
        for (int i = 0; i < m_list.size(); ++i)
            m_index.insert(m_list.at(i).first, i); // a later duplicate overwrites the earlier entry
    }

    void clear()
    {
        m_index.clear();
        m_list.clear();
    }

    // Number of pairs (duplicates after a direct fill count twice).
    int size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }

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
    bool operator==(const ZOrderedMap &other) const
    {
        return size() == other.size() && std::equal(begin(), end(), other.begin());
    }
    bool operator!=(const ZOrderedMap &other) const { return !(*this == other); }

    // Up to this many pairs the map keeps no index.
    static constexpr size_t SmallSize = 8;

private:
    bool isIndexed() const { return !m_index.isEmpty(); }
    // Position of the indexed pair of the key (-1 when missing); in a small map the last pair with the key.
    int locate(const Key &key) const
    {
        if (isIndexed())
            return m_index.value(key, -1);
        for (int i = m_list.size() - 1; i >= 0; --i) {
            if (sameKey(m_list.at(i).first, key))
                return i;
        }
        return -1;
    }
    // Equal keys; a string key is the same text when it shares the stored key's data, and keys of
    // one kind ("_key0", "_key1") mostly differ in their last characters, so those are compared first.
    static bool sameKey(const Key &stored, const Key &key)
    {
        if constexpr (std::is_same_v<Key, QString>) {
            const int length = stored.size();
            if (length != key.size())
                return false;
            const QChar *a = stored.constData();
            const QChar *b = key.constData();
            if (a == b)
                return true;
            for (int i = length - 1; i >= 0; --i) {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        } else {
            return stored == key;
        }
    }

    QMap<Key, int> m_index;
    List m_list;
};
