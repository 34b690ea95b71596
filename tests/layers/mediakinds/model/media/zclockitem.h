#pragma once

// A clock item (Type = 0x800 in the old tables).
class ZClockItem
{
public:
    static constexpr int Type = 0x800;
    static constexpr int ShownTypes = 0x4a3;
    static constexpr int Flags = 0x40;
    int mediaType() const { return Type; }
};
