#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTimer>

#include "base/common/zobjectseeker.h"

namespace {

// root -> a (a QTimer) -> a1 -> leaf; root -> b
struct SeekerObjects
{
    QObject root;
    QTimer *a = new QTimer(&root);
    QObject *a1 = new QObject(a);
    QObject *leaf = new QObject(a1);
    QObject *b = new QObject(&root);
    SeekerObjects()
    {
        root.setObjectName("root");
        a->setObjectName("a");
        a1->setObjectName("a1");
        leaf->setObjectName("leaf");
        b->setObjectName("b");
    }
};

QStringList objectSeekerNames(ObjectSeeker query)
{
    QStringList names;
    query.forEach([&](QObject *const &o) { names << o->objectName(); });
    return names;
}

} // namespace

TEST(ObjectSeeker, StepsPassObjectsInOrder)
{
    SeekerObjects t;
    struct Case
    {
        const char *what;
        std::function<ObjectSeeker()> query;
        QStringList expected;
    } cases[] = {
        {"start alone", [&] { return ObjectSeeker(t.leaf); }, {"leaf"}},
        {"ancestors", [&] { return ObjectSeeker(t.leaf).allAncestors(false); }, {"a1", "a", "root"}},
        {"ancestors with self", [&] { return ObjectSeeker(t.leaf).allAncestors(true); }, {"leaf", "a1", "a", "root"}},
        {"parent", [&] { return ObjectSeeker(t.leaf).parent(); }, {"a1"}},
        {"parent of the root", [&] { return ObjectSeeker(&t.root).parent(); }, {}},
        {"children", [&] { return ObjectSeeker(&t.root).children(); }, {"a", "b"}},
        {"descendants", [&] { return ObjectSeeker(&t.root).descendants(false); }, {"a", "a1", "leaf", "b"}},
        {"descendants with self", [&] { return ObjectSeeker(&t.root).descendants(true); },
         {"root", "a", "a1", "leaf", "b"}},
        {"name differs", [&] { return ObjectSeeker(&t.root).descendants().whereName("b", false); },
         {"a", "a1", "leaf"}},
        {"inherits", [&] { return ObjectSeeker(&t.root).descendants().inherits("QTimer"); }, {"a"}},
        {"does not inherit", [&] { return ObjectSeeker(&t.root).children().inherits("QTimer", false); }, {"b"}},
        {"predicate", [&] {
             return ObjectSeeker(&t.root).descendants().where([](QObject *const &o) { return o->children().isEmpty(); });
         },
         {"leaf", "b"}},
        {"null start", [&] { return ObjectSeeker(nullptr).allAncestors(true).children().descendants(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(objectSeekerNames(c.query()), c.expected);
    }
}

TEST(ObjectSeeker, FindOne)
{
    SeekerObjects t;
    // The drag line's look-up: the nearest enclosing object of a class
    EXPECT_EQ(ObjectSeeker(t.leaf).allAncestors(false).inherits("QTimer").findOne(), t.a);
    EXPECT_EQ(ObjectSeeker(t.leaf).allAncestors(true).whereName("leaf").findOne(), t.leaf);
    EXPECT_EQ(ObjectSeeker(t.leaf).allAncestors(false).whereName("leaf").findOne(), nullptr);
    EXPECT_EQ(ObjectSeeker(&t.root).children().whereName("zz").findOne(), nullptr);

    QStringList seen;
    QObject *found = ObjectSeeker(&t.root)
                         .descendants()
                         .where([&](QObject *const &o) {
                             seen << o->objectName();
                             return true;
                         })
                         .whereName("a1")
                         .findOne();
    EXPECT_EQ(found, t.a1);
    EXPECT_EQ(seen, QStringList({"a", "a1"}));
}
