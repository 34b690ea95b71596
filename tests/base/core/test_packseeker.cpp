#include <gtest/gtest.h>

#include <QStringList>

#include "base/core/zbinder.h"
#include "base/core/zpackseeker.h"

namespace {

ZDataPack seekerNamed(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

// root(a) with children b (with child d) and c.
struct SeekerTree
{
    ZDataPack a = seekerNamed("a");
    ZDataPack b = seekerNamed("b");
    ZDataPack c = seekerNamed("c");
    ZDataPack d = seekerNamed("d");
    SeekerTree()
    {
        a.appendChild(b);
        a.appendChild(c);
        b.appendChild(d);
        b.setValue("kind", "layer");
        d.setValue("kind", "layer");
        c.setRuntimeValue("kind", "layer");
    }
};

QStringList seekerNames(PackSeeker &query)
{
    QStringList names;
    query.forEach([&](const ZDataPack &pack) { names << pack.name(); });
    return names;
}

} // namespace

TEST(PackSeeker, StepsVisitInTheExpectedOrder)
{
    SeekerTree t;
    struct Case
    {
        const char *what;
        std::function<PackSeeker()> query;
        QStringList expected;
    } cases[] = {
        {"root alone", [&] { return PackSeeker(t.a); }, {"a"}},
        {"children", [&] { return PackSeeker(t.a).children(); }, {"b", "c"}},
        {"children of children", [&] { return PackSeeker(t.a).children().children(); }, {"d"}},
        {"descendants", [&] { return PackSeeker(t.a).descendants(false); }, {"b", "d", "c"}},
        {"descendants with self", [&] { return PackSeeker(t.a).descendants(true); }, {"a", "b", "d", "c"}},
        {"where name", [&] { return PackSeeker(t.a).descendants().whereName("d"); }, {"d"}},
        {"where name differs", [&] { return PackSeeker(t.a).descendants(true).whereName("b", false); },
         {"a", "d", "c"}},
        {"name in list", [&] { return PackSeeker(t.a).descendants().whereNameIn({"c", "d", "D"}); }, {"d", "c"}},
        {"has key (attributes only)", [&] { return PackSeeker(t.a).descendants().whereHasKey("kind"); },
         {"b", "d"}},
        {"lacks key", [&] { return PackSeeker(t.a).descendants().whereHasKey("kind", false); }, {"c"}},
        {"value", [&] { return PackSeeker(t.a).descendants().whereValue("kind", "layer"); }, {"b", "d"}},
        {"absent key compares as invalid",
         [&] { return PackSeeker(t.a).descendants(true).whereValue("kind", QVariant()); }, {"a", "c"}},
        {"where predicate false",
         [&] {
             return PackSeeker(t.a).descendants().where([](const ZDataPack &p) { return p.childCount() > 0; }, false);
         },
         {"d", "c"}},
        {"chained filters", [&] { return PackSeeker(t.a).descendants().whereHasKey("kind").whereName("b"); }, {"b"}},
        {"nothing matches", [&] { return PackSeeker(t.a).children().whereName("zz"); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PackSeeker query = c.query();
        EXPECT_EQ(seekerNames(query), c.expected);
    }
}

TEST(PackSeeker, NameFilterIsCaseSensitiveMembership)
{
    const auto filter = PackSeeker::nameFilter(QStringList{"Layer", "item"});
    EXPECT_TRUE(filter(seekerNamed("Layer")));
    EXPECT_FALSE(filter(seekerNamed("layer")));
    EXPECT_TRUE(PackSeeker::nameFilter("x")(seekerNamed("x")));
}

TEST(PackSeeker, WhereValueUsesTheGetterOfABoundKey)
{
    ZDataPack root;
    ZBinder binder;
    int level = 4;
    binder.bindProperty("level", [&] { return QVariant(level); }, [](const QVariant &) {});
    root.appendChild(binder.pack());
    EXPECT_TRUE(PackSeeker(root).children().whereValue("level", 4).findOne().isSameNode(binder.pack()));
    // Bound but not stored: the key test does not see it
    EXPECT_EQ(PackSeeker(root).children().whereHasKey("level").findOne().name(), QStringLiteral("unkown"));
    EXPECT_FALSE(PackSeeker(root).children().whereHasKey("level").findOne().isSameNode(binder.pack()));
}

TEST(PackSeeker, FindOneReturnsFirstMatchOrAFreshPack)
{
    SeekerTree t;
    EXPECT_TRUE(PackSeeker(t.a).descendants().whereHasKey("kind").findOne().isSameNode(t.b));
    const ZDataPack none = PackSeeker(t.a).descendants().whereName("zz").findOne();
    EXPECT_TRUE(none.isValid());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.name(), QStringLiteral("unkown"));
    EXPECT_FALSE(none.parent().isValid());
}

TEST(PackSeeker, FindOneStopsAtTheFirstMatch)
{
    SeekerTree t;
    QStringList seen;
    const ZDataPack found = PackSeeker(t.a)
                                .descendants(true)
                                .where([&](const ZDataPack &p) {
                                    seen << p.name();
                                    return true;
                                })
                                .whereName("b")
                                .findOne();
    EXPECT_TRUE(found.isSameNode(t.b));
    EXPECT_EQ(seen, QStringList({"a", "b"}));
}

TEST(PackSeeker, VisitorMayChangeTheTreeWhileWalking)
{
    SeekerTree t;
    QStringList names;
    PackSeeker(t.a).descendants().forEach([&](const ZDataPack &p) {
        names << p.name();
        if (p.name() == "b")
            t.a.appendChild(seekerNamed("late")); // the copied list of a is already being walked
    });
    EXPECT_EQ(names, QStringList({"b", "d", "c"}));
    EXPECT_EQ(t.a.childCount(), 3);
}

TEST(PackSeeker, TerminalOperationReplacesAnEarlierOne)
{
    SeekerTree t;
    PackSeeker query(t.a);
    query.children();
    int first = 0;
    int second = 0;
    EXPECT_TRUE(query.forEach([&](const ZDataPack &) { ++first; }));
    EXPECT_TRUE(query.forEach([&](const ZDataPack &) { ++second; }));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    // Copies share the chain
    PackSeeker copy = query;
    QStringList names;
    copy.forEach([&](const ZDataPack &p) { names << p.name(); });
    EXPECT_EQ(names, QStringList({"b", "c"}));
}
