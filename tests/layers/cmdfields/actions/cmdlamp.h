#pragma once
// A small tree for the field-list check: commands whose lists the table gives

namespace CmdImpl {
namespace Planted {

template <class Item, class Value>
class ItemValue : public ZCMD::ZCommandAction
{
public:
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ItemValue::m_item), ZCMD::arg(1, &ItemValue::m_value));
    }

protected:
    ZCMD::ZObjectRef<Item> m_item;
    Value m_value;
};

class Dim : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Dim, 9201)

public:
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Dim::m_lamp), ZCMD::arg(LevelArg, &Dim::m_level),
                               ZCMD::list(2, &Dim::m_names), ZCMD::typedTarget(3, &Dim::m_stage),
                               ZCMD::childForm<&writeChildPack, &readChildPack>(0, &Dim::m_note));
    }

private:
    static constexpr int LevelArg = 1;
    ZCMD::ZObjectRef<Lamp> m_lamp;
    int m_level = 0;
    QStringList m_names;
    ZCMD::ZObjectRef<Stage> m_stage;
    ZDataPack m_note;
};

class Name : public ItemValue<Lamp, QString>
{
    ZV_COMMAND(Name, 9202)
};

class Off : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Off, 9203)

public:
    static constexpr auto fields() { return ZCMD::fieldList(); }
};

class Fade : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Fade, 9204)

public:
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Fade::m_length), ZCMD::form<&writeFade, &readFade>(1, &Fade::m_fade));
    }

private:
    qint64 m_length = 0;
    qint64 m_fade = -1;
};

} // namespace Planted
} // namespace CmdImpl
