#include <gtest/gtest.h>

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/core/zpackargument.h"

namespace {

struct ArgPoint
{
    int x = 0;
    QString label;
    void packMembers(ZDataPack &pack) const
    {
        packArgument<0>(pack, x);
        packArgument<1>(pack, label);
    }
    void unpackMembers(const ZDataPack &pack)
    {
        unpackArgument<0>(pack, x);
        unpackArgument<1>(pack, label);
    }
    bool operator==(const ArgPoint &o) const { return x == o.x && label == o.label; }
};

ZDataPack argThroughXml(const ZDataPack &pack)
{
    QString text;
    QXmlStreamWriter writer(&text);
    pack.writeXml(writer);
    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    ZDataPack back;
    back.readXml(reader);
    return back;
}

} // namespace

TEST(PackArgument, KeysAreUnpaddedDecimal)
{
    ZDataPack pack;
    packArgument<2>(pack, 5);
    packArgument<10>(pack, QStringLiteral("ten"));
    EXPECT_EQ(pack.attributes().keys(), QList<QString>({"_key2", "_key10"}));
    EXPECT_EQ(pack.indexedValue(10).toString(), QStringLiteral("ten"));
}

TEST(PackArgument, ScalarsRoundTripWithTheirOwnTypes)
{
    ZDataPack pack;
    packArgument<0>(pack, QStringLiteral("name"));
    packArgument<1>(pack, 7);
    packArgument<2>(pack, QStringList{"a", "b"});
    packArgument<3>(pack, true);
    packArgument<4>(pack, QSize(640, 480));
    packArgument<5>(pack, QColor(1, 2, 3));
    packArgument<6>(pack, qlonglong(1) << 40);
    packArgument<7>(pack, 0.25);
    packArgument<8>(pack, QVariantMap{{"k", 1}});
    packArgument<9>(pack, QVariant(QByteArray("raw")));

    EXPECT_EQ(pack.indexedValue(1).type(), QVariant::Int);
    EXPECT_EQ(pack.indexedValue(5).userType(), QMetaType::QColor);
    EXPECT_EQ(pack.indexedValue(9).type(), QVariant::ByteArray); // a QVariant is stored unchanged

    QString s;
    int i = 0;
    QStringList l;
    bool b = false;
    QSize z;
    QColor c;
    qlonglong ll = 0;
    double d = 0;
    QVariantMap m;
    QVariant v;
    unpackArgument<0>(pack, s);
    unpackArgument<1>(pack, i);
    unpackArgument<2>(pack, l);
    unpackArgument<3>(pack, b);
    unpackArgument<4>(pack, z);
    unpackArgument<5>(pack, c);
    unpackArgument<6>(pack, ll);
    unpackArgument<7>(pack, d);
    unpackArgument<8>(pack, m);
    unpackArgument<9>(pack, v);
    EXPECT_EQ(s, QStringLiteral("name"));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(l, QStringList({"a", "b"}));
    EXPECT_TRUE(b);
    EXPECT_EQ(z, QSize(640, 480));
    EXPECT_EQ(c, QColor(1, 2, 3));
    EXPECT_EQ(ll, qlonglong(1) << 40);
    EXPECT_DOUBLE_EQ(d, 0.25);
    EXPECT_EQ(m.value("k").toInt(), 1);
    EXPECT_EQ(v.toByteArray(), QByteArray("raw"));
}

TEST(PackArgument, MissingPositionLeavesTheVariable)
{
    ZDataPack pack;
    int i = 99;
    QString s = "kept";
    ArgPoint p{3, "p"};
    QVector<ArgPoint> list{{1, "x"}};
    ZDataPack sub = ZDataPack();
    sub.setName("mine");
    unpackArgument<0>(pack, i);
    unpackArgument<1>(pack, s);
    unpackArgument<2>(pack, p);
    unpackArgument<3>(pack, list);
    unpackArgument<4>(pack, sub);
    EXPECT_EQ(i, 99);
    EXPECT_EQ(s, QStringLiteral("kept"));
    EXPECT_EQ(p, (ArgPoint{3, "p"}));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(sub.name(), QStringLiteral("mine"));
}

TEST(PackArgument, ValuesReadBackFromXmlAreConverted)
{
    ZDataPack pack;
    packArgument<0>(pack, 7);
    packArgument<1>(pack, true);
    packArgument<2>(pack, QStringLiteral("not a number"));
    packArgument<3>(pack, QColor(255, 0, 0));
    packArgument<4>(pack, 5);
    const ZDataPack back = argThroughXml(pack);
    EXPECT_EQ(back.indexedValue(0).type(), QVariant::String);

    int seven = 0, notNumber = -1, five = 0;
    bool flag = false;
    QColor colour;
    unpackArgument<0>(back, seven);
    unpackArgument<1>(back, flag);
    unpackArgument<2>(back, notNumber);
    unpackArgument<3>(back, colour);
    unpackArgument<4>(back, five);
    EXPECT_EQ(seven, 7);
    EXPECT_TRUE(flag);
    EXPECT_EQ(notNumber, 0);
    EXPECT_EQ(colour, QColor(255, 0, 0));
    EXPECT_EQ(five, 5);
}

TEST(PackArgument, CompositeArgumentsTakeConsecutiveChildIndices)
{
    ZDataPack pack;
    packArgument<0>(pack, ArgPoint{1, "one"});
    packArgument<1>(pack, 42);
    packArgument<2>(pack, QStringLiteral("scalar"));
    packArgument<3>(pack, QVector<ArgPoint>{{2, "two"}, {3, "three"}});
    EXPECT_EQ(pack.indexedValue(0).toInt(), 0);
    EXPECT_EQ(pack.indexedValue(3).toInt(), 1);
    ASSERT_EQ(pack.childCount(), 2);

    // The record's child holds its members as arguments 0, 1
    EXPECT_EQ(pack.child(0).indexedValue(0).toInt(), 1);
    EXPECT_EQ(pack.child(0).indexedValue(1).toString(), QStringLiteral("one"));
    // The sequence's child holds one element pack per element; each holds its element as argument 0
    const ZDataPack sequence = pack.child(1);
    ASSERT_EQ(sequence.childCount(), 2);
    EXPECT_EQ(sequence.child(1).indexedValue(0).toInt(), 0);
    EXPECT_EQ(sequence.child(1).child(0).indexedValue(1).toString(), QStringLiteral("three"));

    ArgPoint point;
    QVector<ArgPoint> points{{0, "already"}};
    unpackArgument<0>(pack, point);
    unpackArgument<3>(pack, points);
    EXPECT_EQ(point, (ArgPoint{1, "one"}));
    EXPECT_EQ(points, (QVector<ArgPoint>{{0, "already"}, {2, "two"}, {3, "three"}})); // appended

    // The same through the binary and XML forms
    for (const ZDataPack &copy : {ZDataPack::fromByteArray(pack.toByteArray()), argThroughXml(pack)}) {
        QVector<ArgPoint> again;
        unpackArgument<3>(copy, again);
        EXPECT_EQ(again, (QVector<ArgPoint>{{2, "two"}, {3, "three"}}));
    }
}

TEST(PackArgument, PackArgumentIsWrappedAndLeavesItsFormerTree)
{
    ZDataPack formerParent;
    ZDataPack argument;
    argument.setName("settings");
    argument.setValue("volume", 80);
    formerParent.appendChild(argument);

    ZDataPack pack;
    packArgument<0>(pack, 1);
    packArgument<1>(pack, argument);
    EXPECT_EQ(formerParent.childCount(), 0);
    EXPECT_EQ(pack.indexedValue(1).toInt(), 0);
    EXPECT_TRUE(pack.child(0).firstChild().isSameNode(argument));

    ZDataPack read;
    unpackArgument<1>(ZDataPack::fromByteArray(pack.toByteArray()), read);
    EXPECT_EQ(read.name(), QStringLiteral("settings"));
    EXPECT_EQ(read.value("volume").toInt(), 80);
}

TEST(PackArgument, StoredIndexNamingNoChildYieldsDefaults)
{
    ZDataPack pack;
    pack.setValue("_key0", 5);   // no child 5
    pack.setValue("_key1", "x"); // not a number: index 0, no child either
    pack.setValue("_key2", -3);
    ArgPoint point{9, "kept"};
    unpackArgument<0>(pack, point);
    EXPECT_EQ(point, (ArgPoint{9, "kept"})); // the empty child stores none of the members
    QVector<ArgPoint> points;
    unpackArgument<1>(pack, points);
    EXPECT_TRUE(points.isEmpty());
    ZDataPack sub;
    sub.setName("before");
    unpackArgument<2>(pack, sub);
    EXPECT_TRUE(sub.isValid());
    EXPECT_TRUE(sub.isEmpty());
}
