#pragma once

#include <map>
#include <string>

// One named shader parameter: its name, its type name ("FLOAT", "BOOL", "INT", "TEXTURE",
// "FLOAT4") and its value as text.
struct EffectParam
{
    std::string name;
    std::string type;
    std::string value;

    bool operator==(const EffectParam &o) const { return name == o.name && type == o.type && value == o.value; }
};

// The parameters of one effect draw, by key from 40 on; the renderer binds each by name.
struct EffectParamMap
{
    std::map<int, EffectParam> entries;
};
