#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"
#include "base/core/zorderedmap.h"

namespace {

QStringList datapackTestKeys(const ZDataPack::ValueMap &map)
{
    return QStringList(map.keys());
}

QStringList datapackTestChildNames(const ZDataPack &pack)
{
    QStringList names;
    for (const ZDataPack &child : pack.children())
        names << child.name();
    return names;
}

ZDataPack datapackTestNamed(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

} // namespace

TEST(OrderedMap, SetKeepsPositionNewKeyAppendsRemoveUnlinks)
{
    ZOrderedMap<QString, int> map;
    map.insert("a", 1);
    map.insert("b", 2);
    map.insert("a", 3);
    EXPECT_EQ(map.keys(), QList<QString>({"a", "b"}));
    EXPECT_EQ(map.value("a"), 3);
    EXPECT_EQ(map.value("zz", -7), -7);
    EXPECT_TRUE(map.remove("a"));
    EXPECT_FALSE(map.remove("a"));
    map.insert("a", 4);
    EXPECT_EQ(map.keys(), QList<QString>({"b", "a"}));
    // Lookups are case-sensitive
    EXPECT_FALSE(map.contains("A"));
}

TEST(OrderedMap, LookupsHoldWhileTheMapGrowsPastAndShrinksBelowItsIndexSize)
{
    ZOrderedMap<QString, int> map;
    const int count = int(ZOrderedMap<QString, int>::SmallSize) * 2 + 3;
    for (int i = 0; i < count; ++i) {
        map.insert(QString::number(i), i);
        map.insert(QString::number(i / 2), -i); // an existing key keeps its place
        for (int j = 0; j <= i; ++j)
            ASSERT_TRUE(map.contains(QString::number(j))) << i << ' ' << j;
    }
    EXPECT_EQ(map.size(), count);
    EXPECT_EQ(map.value("3"), -7);
    EXPECT_EQ(map.value(QString::number(count - 1)), count - 1);
    for (int i = count - 1; i >= 0; --i) {
        ASSERT_TRUE(map.remove(QString::number(i))) << i;
        EXPECT_FALSE(map.contains(QString::number(i)));
        if (i > 0)
            EXPECT_TRUE(map.contains(QString::number(i - 1))) << i;
    }
    EXPECT_TRUE(map.isEmpty());
    // Direct fill past the index size, duplicates included: the later pair wins
    for (int i = 0; i < count; ++i)
        map.append(QString::number(i % 5), i);
    map.rebuildIndex();
    EXPECT_EQ(map.value("4"), count - 1 - (count - 1 - 4) % 5);
    EXPECT_EQ(map.size(), count);
}

TEST(OrderedMap, DirectFillWithDuplicateKeyIndexesTheLaterPair)
{
    ZOrderedMap<QString, int> map;
    map.append("k", 1);
    map.append("x", 2);
    map.append("k", 3);
    map.rebuildIndex();
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.value("k"), 3);
    map.insert("k", 9); // replaces the indexed (later) pair only
    QList<int> values;
    for (const auto &pair : map)
        values << pair.second;
    EXPECT_EQ(values, QList<int>({1, 2, 9}));

    // Copies rebuild their own index over their own list
    ZOrderedMap<QString, int> copy = map;
    copy.insert("k", 10);
    EXPECT_EQ(map.value("k"), 9);
    EXPECT_EQ(copy.value("k"), 10);
    ZOrderedMap<QString, int> moved = std::move(copy);
    EXPECT_EQ(moved.value("k"), 10);
    EXPECT_TRUE(copy.isEmpty());
}

TEST(DataPack, NewPackIsValidEmptyAndNamedUnkown)
{
    ZDataPack pack;
    EXPECT_TRUE(pack.isValid());
    EXPECT_EQ(pack.name(), QStringLiteral("unkown"));
    EXPECT_TRUE(pack.isEmpty());
    EXPECT_FALSE(pack.isBound());
    pack.setRuntimeValue("r", 1);
    EXPECT_TRUE(pack.isEmpty()); // run-time values do not count
    EXPECT_FALSE(pack.parent().isValid());
    EXPECT_EQ(pack.indexInParent(), -1);
}

TEST(DataPack, HandlesShareTheirNode)
{
    ZDataPack a;
    ZDataPack b = a;
    b.setValue("k", 5);
    b.setName("shared");
    EXPECT_EQ(a.value("k").toInt(), 5);
    EXPECT_EQ(a.name(), QStringLiteral("shared"));
    EXPECT_TRUE(a.isSameNode(b));
    EXPECT_FALSE(a.isSameNode(ZDataPack()));
}

TEST(DataPack, ValuesKeepInsertionOrderAndDefaults)
{
    ZDataPack pack;
    pack.setValue("a", 1);
    pack.setValue("b", 2);
    pack.setValue("a", 3);
    EXPECT_EQ(datapackTestKeys(pack.attributes()), QStringList({"a", "b"}));
    EXPECT_EQ(pack.value("a").toInt(), 3);
    EXPECT_FALSE(pack.value("missing").isValid());
    EXPECT_EQ(pack.value("missing", 42).toInt(), 42);
    EXPECT_EQ(pack.stringValue("b"), QStringLiteral("2"));
    EXPECT_EQ(pack.stringValue("none", "dflt"), QStringLiteral("dflt"));

    QStringList visited;
    pack.forEachValue([&](const QString &key, const QVariant &value) { visited << key + "=" + value.toString(); });
    EXPECT_EQ(visited, QStringList({"a=3", "b=2"}));

    pack.removeValue("a");
    pack.removeValue("never-stored"); // does nothing
    EXPECT_FALSE(pack.contains("a"));
    EXPECT_EQ(datapackTestKeys(pack.attributes()), QStringList({"b"}));

    ZDataPack::ValueMap more{{"c", 1}, {"b", 7}};
    pack.setValues(more);
    EXPECT_EQ(datapackTestKeys(pack.attributes()), QStringList({"b", "c"}));
    EXPECT_EQ(pack.value("b").toInt(), 7);
}

TEST(DataPack, RuntimeValuesAreSeparateFromAttributes)
{
    ZDataPack pack;
    pack.setRuntimeValue("x", 1);
    EXPECT_FALSE(pack.contains("x"));
    EXPECT_TRUE(pack.containsRuntime("x"));
    EXPECT_FALSE(pack.value("x").isValid());
    EXPECT_EQ(pack.runtimeValue("x").toInt(), 1);
    EXPECT_EQ(pack.runtimeValue("y", 9).toInt(), 9);
}

TEST(DataPack, IndexedValueReadsStoredPositionalKeysOnly)
{
    ZDataPack pack;
    pack.setValue("_key0", "zero");
    pack.setValue("_key10", 10);
    EXPECT_EQ(ZDataPack::indexedKey(2), QStringLiteral("_key2"));
    EXPECT_EQ(ZDataPack::indexedKey(10), QStringLiteral("_key10"));
    EXPECT_EQ(pack.indexedValue(0).toString(), QStringLiteral("zero"));
    EXPECT_EQ(pack.indexedValue(10).toInt(), 10);
    EXPECT_FALSE(pack.indexedValue(1).isValid());

    ZBinder binder;
    binder.bindProperty("_key3", [] { return QVariant(33); }, [](const QVariant &) {});
    EXPECT_FALSE(binder.pack().indexedValue(3).isValid()); // getters are not consulted
}

TEST(DataPack, AppendInsertAndRemoveChildren)
{
    ZDataPack root = datapackTestNamed("root");
    ZDataPack a = datapackTestNamed("a");
    ZDataPack b = datapackTestNamed("b");
    ZDataPack c = datapackTestNamed("c");
    EXPECT_TRUE(root.appendChild(a));
    EXPECT_TRUE(root.appendChild(b));
    EXPECT_TRUE(c.appendTo(root));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"a", "b", "c"}));
    EXPECT_FALSE(root.isEmpty());

    // Appending a child that is already there changes nothing
    EXPECT_TRUE(root.appendChild(a));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"a", "b", "c"}));
    // Inserting it moves it
    EXPECT_TRUE(root.insertChild(a, 2));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"b", "c", "a"}));
    EXPECT_TRUE(root.insertChild(a, 0));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"a", "b", "c"}));
    // Out-of-range positions are clamped
    EXPECT_TRUE(root.insertChild(a, 99));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"b", "c", "a"}));
    EXPECT_TRUE(root.insertChild(a, -5));
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"a", "b", "c"}));

    EXPECT_TRUE(b.parent().isSameNode(root));
    EXPECT_EQ(b.indexInParent(), 1);
    EXPECT_TRUE(root.child(2).isSameNode(c));
    EXPECT_TRUE(root.firstChild().isSameNode(a));

    b.removeFromParent();
    EXPECT_EQ(datapackTestChildNames(root), QStringList({"a", "c"}));
    EXPECT_FALSE(b.parent().isValid());
    EXPECT_EQ(b.indexInParent(), -1);
    b.removeFromParent(); // no parent: unchanged
    EXPECT_EQ(root.childCount(), 2);

    root.clearChildren();
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_FALSE(a.parent().isValid());
    EXPECT_FALSE(c.parent().isValid());
}

TEST(DataPack, AppendingMovesAChildBetweenParents)
{
    ZDataPack first, second, child;
    first.appendChild(child);
    second.appendChild(child);
    EXPECT_EQ(first.childCount(), 0);
    EXPECT_EQ(second.childCount(), 1);
    EXPECT_TRUE(child.parent().isSameNode(second));
}

TEST(DataPack, CyclesAndNullChildrenAreRefused)
{
    ZDataPack root, middle, leaf;
    root.appendChild(middle);
    middle.appendChild(leaf);

    struct Case
    {
        const char *what;
        ZDataPack parent;
        ZDataPack child;
    } cases[] = {
        {"self", root, root},
        {"parent under child", middle, root},
        {"ancestor under leaf", leaf, root},
        {"parent under its own child", leaf, middle},
        {"null child", root, ZDataPack::nullPack()},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.parent.appendChild(c.child));
        EXPECT_FALSE(c.parent.insertChild(c.child, 0));
    }
    EXPECT_FALSE(root.appendTo(leaf));
    // The tree is unchanged
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_EQ(middle.childCount(), 1);
    EXPECT_EQ(leaf.childCount(), 0);
    EXPECT_FALSE(root.parent().isValid());
}

TEST(DataPack, OutOfRangeChildAccessYieldsAFreshPack)
{
    ZDataPack root;
    for (int index : {-1, 0, 5}) {
        ZDataPack child = root.child(index);
        EXPECT_TRUE(child.isValid());
        EXPECT_EQ(child.name(), QStringLiteral("unkown"));
        EXPECT_FALSE(child.parent().isValid());
    }
    EXPECT_TRUE(root.firstChild().isValid());
    EXPECT_EQ(root.childCount(), 0);
}

TEST(DataPack, ChildByNameFindsFirstOrAFreshUnattachedPack)
{
    ZDataPack root;
    ZDataPack x1 = datapackTestNamed("x");
    ZDataPack x2 = datapackTestNamed("x");
    root.appendChild(x1);
    root.appendChild(x2);
    EXPECT_TRUE(root.childByName("x").isSameNode(x1));
    ZDataPack none = root.childByName("y");
    EXPECT_TRUE(none.isValid());
    EXPECT_EQ(none.name(), QStringLiteral("unkown"));
    EXPECT_FALSE(none.parent().isValid());
    EXPECT_EQ(root.childCount(), 2);
}

TEST(DataPack, ParentLinkIsWeak)
{
    ZDataPack child;
    {
        ZDataPack root;
        root.appendChild(child);
        EXPECT_TRUE(child.parent().isValid());
    }
    EXPECT_FALSE(child.parent().isValid());
    EXPECT_EQ(child.indexInParent(), -1);
}

TEST(DataPack, SortChildren)
{
    ZDataPack root;
    for (int layer : {3, 1, 2}) {
        ZDataPack item;
        item.setValue("layerIndex", layer);
        root.appendChild(item);
    }
    root.sortChildren([](const ZDataPack &l, const ZDataPack &r) {
        return l.value("layerIndex").toInt() < r.value("layerIndex").toInt();
    });
    QList<int> order;
    for (const ZDataPack &child : root.children())
        order << child.value("layerIndex").toInt();
    EXPECT_EQ(order, QList<int>({1, 2, 3}));
}

TEST(DataPack, CloneIsDeepWithoutRuntimeValuesOrParent)
{
    ZDataPack parent;
    ZDataPack source = datapackTestNamed("src");
    parent.appendChild(source);
    source.setValue("a", 1);
    source.setRuntimeValue("r", 2);
    ZDataPack kid = datapackTestNamed("kid");
    kid.setValue("k", "v");
    source.appendChild(kid);

    ZDataPack copy = source.clone();
    EXPECT_FALSE(copy.isSameNode(source));
    EXPECT_EQ(copy.name(), QStringLiteral("src"));
    EXPECT_TRUE(copy == source);
    EXPECT_FALSE(copy.containsRuntime("r"));
    EXPECT_FALSE(copy.parent().isValid());
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_FALSE(copy.child(0).isSameNode(kid));
    EXPECT_TRUE(copy.child(0).parent().isSameNode(copy));

    copy.child(0).setValue("k", "changed");
    EXPECT_EQ(kid.value("k").toString(), QStringLiteral("v"));
    EXPECT_TRUE(copy != source);

    EXPECT_FALSE(ZDataPack::nullPack().clone().isValid());
}

TEST(DataPack, CloneKeepsDuplicatePairsOfADirectFill)
{
    ZDataPack source;
    source.attributes().append("k", 1);
    source.attributes().append("k", 2);
    source.attributes().rebuildIndex();
    ZDataPack copy = source.clone();
    EXPECT_EQ(copy.attributes().size(), 2);
    EXPECT_EQ(copy.value("k").toInt(), 2);
}

TEST(DataPack, DeepEquality)
{
    auto build = [](const QString &name, const QStringList &keys) {
        ZDataPack pack = datapackTestNamed(name);
        for (const QString &key : keys)
            pack.setValue(key, key.toUpper());
        ZDataPack child = datapackTestNamed(name + "-child");
        child.setValue("c", 1);
        pack.appendChild(child);
        return pack;
    };
    EXPECT_TRUE(build("one", {"a", "b"}) == build("two", {"a", "b"})); // names do not count
    EXPECT_TRUE(build("one", {"a", "b"}) != build("one", {"b", "a"})); // order does
    EXPECT_TRUE(build("one", {"a"}) != build("one", {"a", "b"}));

    ZDataPack withRuntime = build("x", {"a"});
    withRuntime.setRuntimeValue("r", 1);
    EXPECT_TRUE(withRuntime == build("x", {"a"}));

    ZDataPack deeper = build("x", {"a"});
    deeper.child(0).setValue("c", 2);
    EXPECT_TRUE(deeper != build("x", {"a"}));
    ZDataPack moreChildren = build("x", {"a"});
    moreChildren.appendChild(ZDataPack());
    EXPECT_TRUE(moreChildren != build("x", {"a"}));

    EXPECT_TRUE(ZDataPack::nullPack() == ZDataPack::nullPack());
    EXPECT_TRUE(ZDataPack::nullPack() != ZDataPack());
    EXPECT_TRUE(ZDataPack() != ZDataPack::nullPack());
}

TEST(DataPack, NullHandleIsHarmless)
{
    ZDataPack null = ZDataPack::nullPack();
    EXPECT_FALSE(null.isValid());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.childCount(), 0);
    EXPECT_EQ(null.value("k", 3).toInt(), 3);
    null.setValue("k", 1);
    EXPECT_FALSE(null.contains("k"));
    EXPECT_TRUE(null.attributes().isEmpty());
    EXPECT_FALSE(null.parent().isValid());
}

class DataPackBinding : public ::testing::Test
{
protected:
    int width = 10;
    QString title = "stage";
    QVariant runtimeState = "idle";
    std::unique_ptr<ZBinder> binder = std::make_unique<ZBinder>();

    void SetUp() override
    {
        binder->bindProperty("width", [this] { return QVariant(width); },
                             [this](const QVariant &v) { width = v.toInt(); });
        binder->bindProperty("title", [this] { return QVariant(title); },
                             [this](const QVariant &v) { title = v.toString(); });
        binder->bindProperty("runtime_state", [this] { return runtimeState; },
                             [this](const QVariant &v) { runtimeState = v; });
        binder->bindProperty("Runtime_case", [] { return QVariant("upper"); }, [](const QVariant &) {});
    }
};

TEST_F(DataPackBinding, BoundKeysReadAndWriteTheObject)
{
    ZDataPack pack = binder->pack();
    EXPECT_TRUE(pack.isBound());
    EXPECT_EQ(pack.name(), QStringLiteral("unkown"));
    EXPECT_EQ(pack.value("width").toInt(), 10);
    EXPECT_FALSE(pack.contains("width")); // bound but never stored
    pack.setValue("width", 20);
    EXPECT_EQ(width, 20);
    EXPECT_FALSE(pack.contains("width"));
    pack.setRuntimeValue("runtime_state", "playing");
    EXPECT_EQ(runtimeState.toString(), QStringLiteral("playing"));
    EXPECT_EQ(pack.runtimeValue("runtime_state").toString(), QStringLiteral("playing"));
    // The same map serves both reads, whatever the prefix
    EXPECT_EQ(pack.runtimeValue("width").toInt(), 20);
    pack.setValue("free", 1);
    EXPECT_TRUE(pack.contains("free"));
}

TEST_F(DataPackBinding, RebindingAKeyKeepsItsPosition)
{
    binder->bindProperty("width", [] { return QVariant(99); }, [](const QVariant &) {});
    ZDataPack pack = binder->pack();
    pack.updateBoundValues();
    EXPECT_EQ(datapackTestKeys(pack.attributes()), QStringList({"width", "title", "Runtime_case"}));
    EXPECT_EQ(pack.value("width").toInt(), 99);
}

TEST_F(DataPackBinding, UpdateBoundValuesStoresByCaseSensitivePrefix)
{
    ZDataPack pack = binder->pack();
    pack.updateBoundValues();
    EXPECT_EQ(datapackTestKeys(pack.attributes()), QStringList({"width", "title", "Runtime_case"}));
    EXPECT_EQ(datapackTestKeys(pack.runtimeValues()), QStringList({"runtime_state"}));
    EXPECT_EQ(pack.attributes().value("Runtime_case").toString(), QStringLiteral("upper"));
}

TEST_F(DataPackBinding, DestroyedBinderLeavesStoredValues)
{
    ZDataPack pack = binder->pack();
    pack.updateBoundValues();
    width = 77;
    binder.reset();
    EXPECT_FALSE(pack.isBound());
    EXPECT_EQ(pack.value("width").toInt(), 10); // the stored value, not the object's
    EXPECT_EQ(pack.value("never", "d").toString(), QStringLiteral("d"));
    pack.setValue("width", 5);
    EXPECT_EQ(width, 77);
    EXPECT_EQ(pack.value("width").toInt(), 5);
}

TEST_F(DataPackBinding, CloneStoresBoundValuesAndIsUnbound)
{
    ZDataPack source = binder->pack();
    ZDataPack copy = source.clone();
    EXPECT_FALSE(copy.isBound());
    EXPECT_EQ(copy.value("width").toInt(), 10);
    EXPECT_FALSE(copy.containsRuntime("runtime_state"));
    EXPECT_TRUE(source.contains("width")); // the source now stores it too
}

TEST_F(DataPackBinding, RecursiveUpdateReachesChildren)
{
    ZDataPack root;
    root.appendChild(binder->pack());
    root.updateBoundValuesRecursive();
    EXPECT_EQ(root.child(0).attributes().value("title").toString(), QStringLiteral("stage"));
}

TEST_F(DataPackBinding, AttachPackHandsStoredValuesToTheObject)
{
    ZDataPack former = binder->pack();
    ZDataPack incoming;
    incoming.setName("incoming");
    incoming.setValue("width", 640);
    incoming.setValue("runtime_state", "attribute-not-runtime");
    incoming.setRuntimeValue("runtime_state", "cued");
    incoming.setValue("other", 1);

    binder->attachPack(incoming);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(title, QStringLiteral("stage")); // not stored in the pack: skipped
    EXPECT_EQ(runtimeState.toString(), QStringLiteral("cued"));
    EXPECT_TRUE(binder->pack().isSameNode(incoming));
    EXPECT_TRUE(incoming.isBound());
    incoming.setValue("width", 800);
    EXPECT_EQ(width, 800);
    // The former pack keeps its weak reference to the map
    EXPECT_TRUE(former.isBound());

    width = 1;
    binder->attachPack(incoming); // same pack: nothing happens
    EXPECT_EQ(width, 1);
}
