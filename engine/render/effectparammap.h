#pragma once

#include <cstdint>
#include <map>
#include <string>

// One named effect parameter: type name ("FLOAT", "BOOL", "INT", "TEXTURE", "FLOAT4") and the
// value as text.
struct EffectParamRecord
{
    std::string name;
    std::string type;
    std::string value;
};

// The parameter map of a draw description, ordered by key.
struct EffectParamMap
{
    std::map<int32_t, EffectParamRecord> entries;

    void add(const std::string &name, const std::string &type, const std::string &value)
    {
        const int32_t key = entries.empty() ? 40 : entries.rbegin()->first + 1;
        entries[key] = EffectParamRecord{name, type, value};
    }
};
