#include "base/common/zobjectseeker.h"

#include <QByteArray>

namespace {

bool objectSeekerWalk(QObject *object, const ObjectSeeker::Next &next)
{
    const QObjectList children = object->children();
    for (QObject *child : children) {
        if (!next(child) || !objectSeekerWalk(child, next))
            return false;
    }
    return true;
}

} // namespace

ObjectSeeker::ObjectSeeker(QObject *start)
{
    addFilter([start](QObject *const &, const Next &next) { return next(start); });
}

ObjectSeeker &ObjectSeeker::allAncestors(bool includeSelf)
{
    return addFilter([includeSelf](QObject *const &object, const Next &next) {
        if (!object)
            return true;
        for (QObject *current = includeSelf ? object : object->parent(); current; current = current->parent()) {
            if (!next(current))
                return false;
        }
        return true;
    });
}

ObjectSeeker &ObjectSeeker::parent()
{
    return addFilter([](QObject *const &object, const Next &next) {
        if (object && object->parent())
            return next(object->parent());
        return true;
    });
}

ObjectSeeker &ObjectSeeker::children()
{
    return addFilter([](QObject *const &object, const Next &next) {
        if (!object)
            return true;
        const QObjectList children = object->children();
        for (QObject *child : children) {
            if (!next(child))
                return false;
        }
        return true;
    });
}

ObjectSeeker &ObjectSeeker::descendants(bool includeSelf)
{
    return addFilter([includeSelf](QObject *const &object, const Next &next) {
        if (!object)
            return true;
        if (includeSelf && !next(object))
            return false;
        return objectSeekerWalk(object, next);
    });
}

ObjectSeeker &ObjectSeeker::inherits(const char *className, bool expected)
{
    const QByteArray name(className);
    return where([name](QObject *const &object) { return object && object->inherits(name.constData()); },
                 expected);
}

ObjectSeeker &ObjectSeeker::whereName(const QString &name, bool expected)
{
    return where([name](QObject *const &object) { return object && object->objectName() == name; }, expected);
}
