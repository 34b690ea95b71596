#pragma once

#include <cstdint>
#include <map>
#include <string>

// One named shader parameter: its name, its type name ("FLOAT", "BOOL", "INT", "TEXTURE",
// "FLOAT4") and its value as text.
struct EffectParamRecord
{
    std::string name;
    std::string type;
    std::string value;
};

// The parameters of one effect draw, by key from 40 on; the renderer binds each by name.
struct EffectParamMap
{
    std::map<int32_t, EffectParamRecord> entries;
};
