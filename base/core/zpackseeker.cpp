#include "base/core/zpackseeker.h"

namespace {

bool packSeekerWalk(const ZDataPack &pack, const PackSeeker::Next &next)
{
    const QVector<ZDataPack> children = pack.children();
    for (const ZDataPack &child : children) {
        if (!next(child) || !packSeekerWalk(child, next))
            return false;
    }
    return true;
}

} // namespace

PackSeeker::PackSeeker(const ZDataPack &root)
{
    addFilter([root](const ZDataPack &, const Next &next) { return next(root); });
}

PackSeeker &PackSeeker::children()
{
    return addFilter([](const ZDataPack &pack, const Next &next) {
        const QVector<ZDataPack> children = pack.children();
        for (const ZDataPack &child : children) {
            if (!next(child))
                return false;
        }
        return true;
    });
}

PackSeeker &PackSeeker::descendants(bool includeSelf)
{
    return addFilter([includeSelf](const ZDataPack &pack, const Next &next) {
        if (includeSelf && !next(pack))
            return false;
        return packSeekerWalk(pack, next);
    });
}

PackSeeker &PackSeeker::whereHasKey(const QString &key, bool expected)
{
    return where([key](const ZDataPack &pack) { return pack.contains(key); }, expected);
}

PackSeeker &PackSeeker::whereValue(const QString &key, const QVariant &value, bool expected)
{
    return where([key, value](const ZDataPack &pack) { return pack.value(key) == value; }, expected);
}

PackSeeker &PackSeeker::whereName(const QString &name, bool expected)
{
    return where(nameFilter(name), expected);
}

PackSeeker &PackSeeker::whereNameIn(const QStringList &names, bool expected)
{
    return where(nameFilter(names), expected);
}

PackSeeker::Predicate PackSeeker::nameFilter(const QString &name)
{
    return nameFilter(QStringList{name});
}

PackSeeker::Predicate PackSeeker::nameFilter(const QStringList &names)
{
    return [names](const ZDataPack &pack) { return names.contains(pack.name()); };
}
