// Commands and a record declared as they must be: this must compile. A planted line (PLANT)
// replaces the marked line to show that the build refuses a declaration that cannot be right.
#include <QColor>
#include <QString>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"
#include "base/core/zsafeobject.h"
#include "model/media/zrecordfields.h"

class Lamp : public ZSafeObject
{
};

namespace {

void writeNote(ZDataPack &pack, int index, const ZDataPack &note)
{
    Q_UNUSED(index)
    pack.appendChild(note.clone());
}
void readNote(const ZDataPack &pack, int index, ZDataPack &note)
{
    if (index < pack.childCount())
        note = pack.child(index).clone();
}

// Arguments at distinct positions; a child under no key may share a key's number
class Dim : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Dim, 9901)

public:
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Dim::m_lamp), ZCMD::arg(1, &Dim::m_level),
                               ZCMD::list(2, &Dim::m_names), ZCMD::childForm<&writeNote, &readNote>(0, &Dim::m_note));
    }
    void redo() override {}

private:
    ZCMD::ZObjectRef<Lamp> m_lamp;
    int m_level = 0;
    QStringList m_names;
    ZDataPack m_note;
};

// No arguments, said so
class Off : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Off, 9902)

public:
    static constexpr auto fields() { return ZCMD::fieldList(); }
    void redo() override {}
};

struct Shade
{
    bool _on = false;
    int _level = 0;
    qint64 _length = 0;
    QString _name;
    QColor _color;
    static constexpr auto fields()
    {
        using R = Shade;
        using namespace ZRecordFields;
        return list(flag("_on", &R::_on), integer("_level", &R::_level), integer64("_length", &R::_length),
                    text("_name", &R::_name), kept(color("_color", &R::_color)));
    }
};

} // namespace

void declaredForms(ZDataPack &pack)
{
    Shade shade;
    ZRecordFields::pack(pack, shade);
    ZRecordFields::unpack(pack, shade);
    // PLANT
}
