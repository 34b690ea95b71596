// The wire forms of data packs pinned byte for byte: one pack per value type the binary reader
// accepts, and packs shaped by every way of filling and rearranging a node. The expected forms were
// written by the pack's first implementation; a change of the node's storage must keep every byte.
#include <gtest/gtest.h>

#include <QBitArray>
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QEasingCurve>
#include <QFont>
#include <QKeySequence>
#include <QLineF>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"

namespace {

struct WireCase
{
    const char *what;
    std::function<ZDataPack()> build;
    const char *hex; // binary form
    const char *xml; // XML form
    bool xmlReads = true; // false when the pack has no XML form (no name, a repeated key): nothing is written
};

QString wireXml(const ZDataPack &pack, bool writes = true)
{
    QString text;
    QXmlStreamWriter writer(&text);
    EXPECT_EQ(pack.writeXml(writer), writes);
    return text;
}

ZDataPack wireFromXml(const QString &text)
{
    QXmlStreamReader reader(text);
    ZDataPack pack;
    if (reader.readNextStartElement())
        pack.readXml(reader);
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return pack;
}

// A pack named after its only value.
ZDataPack wireOne(const char *key, const QVariant &value)
{
    ZDataPack pack;
    pack.setName(QLatin1String(key));
    pack.setValue(QLatin1String(key), value);
    return pack;
}

ZDataPack wireNamed(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

QBrush wireGradient(int kind)
{
    if (kind == 0) {
        QLinearGradient linear(0, 0, 100, 0);
        linear.setColorAt(0, Qt::red);
        linear.setColorAt(1, Qt::blue);
        return QBrush(linear);
    }
    if (kind == 1) {
        QRadialGradient radial(QPointF(5, 5), 10, QPointF(6, 6));
        radial.setColorAt(0.5, Qt::green);
        return QBrush(radial);
    }
    QConicalGradient conical(QPointF(1, 1), 45);
    conical.setColorAt(0, Qt::yellow);
    return QBrush(conical);
}

QPen wirePen()
{
    QPen pen(QBrush(QColor(10, 20, 30)), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setDashPattern({1, 2, 3, 4});
    return pen;
}

// Keys k0..k<count-1> holding their numbers: more than a small map holds without its key index.
ZDataPack wireNumbered(int count)
{
    ZDataPack pack = wireNamed("many");
    for (int i = 0; i < count; ++i)
        pack.setValue(QStringLiteral("k%1").arg(i), i);
    return pack;
}

// As a command writes a list of GUIDs and two numbers: the list in a child, one element pack per entry.
ZDataPack wireArguments()
{
    ZDataPack root;
    ZDataPack list;
    root.setValue("_key0", root.childCount());
    root.appendChild(list);
    for (const char *guid : {"{2d5e8a4c-1111-4b7e-9c3d-000000000001}", "{2d5e8a4c-1111-4b7e-9c3d-000000000002}"}) {
        ZDataPack element;
        element.setValue("_key0", QString::fromLatin1(guid));
        list.appendChild(element);
    }
    root.setValue("_key1", qlonglong(2500));
    root.setValue("_key2", qlonglong(1000));
    return root;
}

const WireCase wireCases[] = {
    // One pack per value type
    {"bool", [] { return wireOne("bool", true); },
     "0000000000000001000000080062006f006f006c000000010001000000000000000000000000000000080062006f006f"
     "006c",
     "<bool bool=\"true\"/>"},
    {"int", [] { return wireOne("int", 42); },
     "0000000000000001000000060069006e007400000002000000002a000000000000000000000000000000060069006e00"
     "74",
     "<int int=\"42\"/>"},
    {"uint", [] { return wireOne("uint", 7u); },
     "00000000000000010000000800750069006e007400000003000000000700000000000000000000000000000008007500"
     "69006e0074",
     "<uint uint=\"7\"/>"},
    {"long", [] { return wireOne("long", -(qlonglong(1) << 40)); },
     "000000000000000100000008006c006f006e00670000000400ffffff0000000000000000000000000000000000000000"
     "08006c006f006e0067",
     "<long long=\"-1099511627776\"/>"},
    {"ulong", [] { return wireOne("ulong", qulonglong(1) << 50); },
     "00000000000000010000000a0075006c006f006e00670000000500000400000000000000000000000000000000000000"
     "00000a0075006c006f006e0067",
     "<ulong ulong=\"1125899906842624\"/>"},
    {"double", [] { return wireOne("double", 2.5); },
     "00000000000000010000000c0064006f00750062006c0065000000060040040000000000000000000000000000000000"
     "000000000c0064006f00750062006c0065",
     "<double double=\"2.5\"/>"},
    {"float", [] { return wireOne("float", 1.25f); },
     "00000000000000010000000a0066006c006f0061007400000026003ff400000000000000000000000000000000000000"
     "00000a0066006c006f00610074",
     "<float float=\"1.25\"/>"},
    {"short", [] { return wireOne("short", QVariant::fromValue<short>(-3)); },
     "00000000000000010000000a00730068006f007200740000002100fffd0000000000000000000000000000000a007300"
     "68006f00720074",
     "<short short=\"-3\"/>"},
    {"ushort", [] { return wireOne("ushort", QVariant::fromValue<ushort>(3)); },
     "00000000000000010000000c007500730068006f00720074000000240000030000000000000000000000000000000c00"
     "7500730068006f00720074",
     "<ushort ushort=\"3\"/>"},
    {"char", [] { return wireOne("char", QVariant::fromValue<char>('c')); },
     "000000000000000100000008006300680061007200000022006300000000000000000000000000000008006300680061"
     "0072",
     "<char char=\"c\"/>"},
    {"schar", [] { return wireOne("schar", QVariant::fromValue<signed char>(-2)); },
     "00000000000000010000000a007300630068006100720000002800fe0000000000000000000000000000000a00730063"
     "006800610072",
     "<schar schar=\"þ\"/>"},
    {"uchar", [] { return wireOne("uchar", QVariant::fromValue<uchar>(200)); },
     "00000000000000010000000a007500630068006100720000002500c80000000000000000000000000000000a00750063"
     "006800610072",
     "<uchar uchar=\"È\"/>"},
    {"qchar", [] { return wireOne("qchar", QChar(0x4E3B)); },
     "00000000000000010000000a0071006300680061007200000007004e3b0000000000000000000000000000000a007100"
     "63006800610072",
     "<qchar qchar=\"主\"/>"},
    {"text", [] { return wireOne("text", QStringLiteral("主KV 舞台 <&\">")); },
     "00000000000000010000000800740065007800740000000a00000000164e3b004b00560020821e53f00020003c002600"
     "22003e000000000000000000000000000000080074006500780074",
     "<text text=\"主KV 舞台 &lt;&amp;&quot;&gt;\"/>"},
    {"null text", [] { return wireOne("nulltext", QString()); },
     "000000000000000100000010006e0075006c006c00740065007800740000000a00ffffffff0000000000000000000000"
     "0000000010006e0075006c006c0074006500780074",
     "<nulltext nulltext=\"\"/>"},
    {"bytes", [] { return wireOne("bytes", QByteArray("\x00\x01\xff", 3)); },
     "00000000000000010000000a006200790074006500730000000c00000000030001ff0000000000000000000000000000"
     "000a00620079007400650073",
     "<bytes bytes=\"\"/>"},
    {"bits", [] { return wireOne("bits", QBitArray(11, true)); },
     "00000000000000010000000800620069007400730000000d000000000bff070000000000000000000000000000000800"
     "62006900740073",
     "<bits bits=\"\"/>"},
    {"string list", [] { return wireOne("list", QStringList{"a", "b"}); },
     "000000000000000100000008006c0069007300740000000b000000000200000002006100000002006200000000000000"
     "000000000000000008006c006900730074",
     "<list list=\"\"/>"},
    {"byte list", [] { return wireOne("bytelist", QVariant::fromValue(QByteArrayList{"x", "yz"})); },
     "0000000000000001000000100062007900740065006c006900730074000000310000000002000000017800000002797a"
     "000000000000000000000000000000100062007900740065006c006900730074",
     "<bytelist bytelist=\"\"/>"},
    {"variant list", [] { return wireOne("variants", QVariantList{1, "two", 3.0}); },
     "00000000000000010000001000760061007200690061006e007400730000000900000000030000000200000000010000"
     "000a000000000600740077006f0000000600400800000000000000000000000000000000000000000010007600610072"
     "00690061006e00740073",
     "<variants variants=\"\"/>"},
    {"variant map",
     [] { return wireOne("map", QVariantMap{{"x", 1}, {"y", QVariantList{1, QVariantMap{{"z", 3.0}}}}}); },
     "000000000000000100000006006d00610070000000080000000002000000020079000000090000000002000000020000"
     "00000100000008000000000100000002007a000000060040080000000000000000000200780000000200000000010000"
     "0000000000000000000000000006006d00610070",
     "<map map=\"\"/>"},
    {"variant hash", [] { return wireOne("hash", QVariantHash{{"k", true}}); },
     "00000000000000010000000800680061007300680000001c000000000100000002006b00000001000100000000000000"
     "0000000000000000080068006100730068",
     "<hash hash=\"\"/>"},
    {"date", [] { return wireOne("date", QDate(2024, 2, 9)); },
     "00000000000000010000000800640061007400650000000e000000000000258abe000000000000000000000000000000"
     "080064006100740065",
     "<date date=\"2024-02-09\"/>"},
    {"time", [] { return wireOne("time", QTime(20, 15, 3)); },
     "00000000000000010000000800740069006d00650000000f000458695800000000000000000000000000000008007400"
     "69006d0065",
     "<time time=\"20:15:03.000\"/>"},
    {"utc", [] { return wireOne("utc", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::UTC)); },
     "00000000000000010000000600750074006300000010000000000000258abe044aa20001000000000000000000000000"
     "00000006007500740063",
     "<utc utc=\"2024-02-09T20:00:00.000Z\"/>"},
    {"offset",
     [] { return wireOne("offset", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::OffsetFromUTC, 28800)); },
     "00000000000000010000000c006f0066006600730065007400000010000000000000258abe044aa20002000070800000"
     "000000000000000000000000000c006f00660066007300650074",
     "<offset offset=\"2024-02-09T20:00:00.000+08:00\"/>"},
    {"zoned",
     [] { return wireOne("zoned", QDateTime(QDate(2024, 7, 1), QTime(8, 30), QTimeZone("Asia/Shanghai"))); },
     "00000000000000010000000a007a006f006e0065006400000010000000000000258b4d01d2eb40030000001a00410073"
     "00690061002f005300680061006e00670068006100690000000000000000000000000000000a007a006f006e00650064",
     "<zoned zoned=\"2024-07-01T08:30:00.000+08:00\"/>"},
    {"url", [] { return wireOne("url", QUrl(QStringLiteral("rtmp://example.org/live/key"))); },
     "00000000000000010000000600750072006c00000011000000001b72746d703a2f2f6578616d706c652e6f72672f6c69"
     "76652f6b65790000000000000000000000000000000600750072006c",
     "<url url=\"rtmp://example.org/live/key\"/>"},
    {"uuid", [] { return wireOne("uuid", QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))); },
     "00000000000000010000000800750075006900640000001e0067c8770b44f1410aab9af9b5446f13ee00000000000000"
     "0000000000000000080075007500690064",
     "<uuid uuid=\"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}\"/>"},
    {"size", [] { return wireOne("size", QSize(1920, 1080)); },
     "00000000000000010000000800730069007a006500000015000000078000000438000000000000000000000000000000"
     "0800730069007a0065",
     "<size size=\"\"/>"},
    {"sizef", [] { return wireOne("sizef", QSizeF(1.5, 2.5)); },
     "00000000000000010000000a00730069007a0065006600000016003ff800000000000040040000000000000000000000"
     "000000000000000000000a00730069007a00650066",
     "<sizef sizef=\"\"/>"},
    {"point", [] { return wireOne("point", QPoint(3, 4)); },
     "00000000000000010000000a0070006f0069006e00740000001900000000030000000400000000000000000000000000"
     "00000a0070006f0069006e0074",
     "<point point=\"\"/>"},
    {"pointf", [] { return wireOne("pointf", QPointF(3.5, 4.5)); },
     "00000000000000010000000c0070006f0069006e007400660000001a00400c0000000000004012000000000000000000"
     "0000000000000000000000000c0070006f0069006e00740066",
     "<pointf pointf=\"\"/>"},
    {"line", [] { return wireOne("line", QLine(1, 2, 3, 4)); },
     "000000000000000100000008006c0069006e006500000017000000000100000002000000030000000400000000000000"
     "000000000000000008006c0069006e0065",
     "<line line=\"\"/>"},
    {"linef", [] { return wireOne("linef", QLineF(1, 2, 3, 4.5)); },
     "00000000000000010000000a006c0069006e0065006600000018003ff000000000000040000000000000004008000000"
     "00000040120000000000000000000000000000000000000000000a006c0069006e00650066",
     "<linef linef=\"\"/>"},
    {"rect", [] { return wireOne("rect", QRect(1, 2, 3, 4)); },
     "000000000000000100000008007200650063007400000013000000000100000002000000030000000500000000000000"
     "0000000000000000080072006500630074",
     "<rect rect=\"\"/>"},
    {"rectf", [] { return wireOne("rectf", QRectF(1, 2, 3.5, 4)); },
     "00000000000000010000000a0072006500630074006600000014003ff00000000000004000000000000000400c000000"
     "00000040100000000000000000000000000000000000000000000a00720065006300740066",
     "<rectf rectf=\"\"/>"},
    {"colour", [] { return wireOne("colour", QColor(10, 20, 30, 40)); },
     "00000000000000010000000c0063006f006c006f0075007200000043000128280a0a14141e1e00000000000000000000"
     "000000000000000c0063006f006c006f00750072",
     "<colour colour=\"#280a141e\"/>"},
    {"hsv", [] { return wireOne("hsv", QColor::fromHsv(120, 50, 60)); },
     "000000000000000100000006006800730076000000430002ffff2ee032323c3c00000000000000000000000000000000"
     "0006006800730076",
     "<hsv hsv=\"#303c30\"/>"},
    {"font", [] { return wireOne("font", QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold)); },
     "0000000000000001000000080066006f006e007400000040000000001e004c0069006200650072006100740069006f00"
     "6e002000530061006e0073ffffffff4028000000000000ffffffff050001004b10000001000000000000000000000000"
     "00000000000000000000000000080066006f006e0074",
     "<font font=\"Liberation Sans,12,-1,5,75,0,0,0,0,0\"/>"},
    {"pen", [] { return wireOne("pen", wirePen()); },
     "00000000000000010000000600700065006e0000004c0000260040040000000000000101ffff0a0a14141e1e00003ff0"
     "0000000000000000000000000000000000000000000000000000000000003ff000000000000000000000000000000000"
     "00000000000000000000000000003ff00000000000004000000000000000000000043ff0000000000000400000000000"
     "000040080000000000004010000000000000000000000000000000000000000000000000000000000000060070006500"
     "6e",
     "<pen pen=\"\"/>"},
    {"linear", [] { return wireOne("linear", wireGradient(0)); },
     "00000000000000010000000c006c0069006e00650061007200000042000f00ffff000000000000000000000000000000"
     "00000000000000000000000002000000000000000001ffffffff0000000000003ff000000000000001ffff00000000ff"
     "ff000000000000000000000000000000000000405900000000000000000000000000003ff00000000000000000000000"
     "000000000000000000000000000000000000003ff0000000000000000000000000000000000000000000000000000000"
     "0000003ff00000000000000000000000000000000000000000000c006c0069006e006500610072",
     "<linear linear=\"\"/>"},
    {"radial", [] { return wireOne("radial", wireGradient(1)); },
     "00000000000000010000000c00720061006400690061006c00000042001000ffff000000000000000000000001000000"
     "000000000000000000000000013fe000000000000001ffff0000ffff0000000040140000000000004014000000000000"
     "4018000000000000401800000000000040240000000000003ff000000000000000000000000000000000000000000000"
     "00000000000000003ff00000000000000000000000000000000000000000000000000000000000003ff0000000000000"
     "0000000000000000000000000000000c00720061006400690061006c",
     "<radial radial=\"\"/>"},
    {"conical", [] { return wireOne("conical", wireGradient(2)); },
     "00000000000000010000000e0063006f006e006900630061006c00000042001100ffff00000000000000000000000200"
     "000000000000000000000000000001000000000000000001ffffffffffff000000003ff00000000000003ff000000000"
     "000040468000000000003ff00000000000000000000000000000000000000000000000000000000000003ff000000000"
     "00000000000000000000000000000000000000000000000000003ff00000000000000000000000000000000000000000"
     "000e0063006f006e006900630061006c",
     "<conical conical=\"\"/>"},
    {"pattern", [] { return wireOne("pattern", QBrush(Qt::green, Qt::CrossPattern)); },
     "00000000000000010000000e007000610074007400650072006e00000042000b01ffff0000ffff000000003ff0000000"
     "0000000000000000000000000000000000000000000000000000003ff000000000000000000000000000000000000000"
     "00000000000000000000003ff00000000000000000000000000000000000000000000e00700061007400740065007200"
     "6e",
     "<pattern pattern=\"\"/>"},
    {"polygon", [] { return wireOne("polygon", QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(3, 4), QPoint(5, 0)})); },

     "00000000000000010000000e0070006f006c00790067006f006e00000047000000000300000001000000020000000300"
     "00000400000005000000000000000000000000000000000000000e0070006f006c00790067006f006e",
     "<polygon polygon=\"\"/>"},
    {"polygonf", [] { return wireOne("polygonf", QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3.5, 4)})); },
     "0000000000000001000000100070006f006c00790067006f006e00660000005600000000023ff0000000000000400000"
     "0000000000400c0000000000004010000000000000000000000000000000000000000000100070006f006c0079006700"
     "6f006e0066",
     "<polygonf polygonf=\"\"/>"},
    {"region", [] { return wireOne("region", QRegion(QRect(0, 0, 10, 10)) + QRegion(QRect(20, 5, 10, 10))); },
     "00000000000000010000000c0072006500670069006f006e0000004800000000480000000a0000000400000000000000"
     "0000000009000000040000000000000005000000090000000900000014000000050000001d0000000900000014000000"
     "0a0000001d0000000e0000000000000000000000000000000c0072006500670069006f006e",
     "<region region=\"\"/>"},
    {"easing", [] { return wireOne("easing", QEasingCurve(QEasingCurve::OutElastic)); },
     "00000000000000010000000c0065006100730069006e00670000001d001e0000000000000000013fd33333333333333f"
     "f00000000000003ffb39abf33871610000000000000000000000000000000c0065006100730069006e0067",
     "<easing easing=\"\"/>"},
    {"transform", [] { return wireOne("transform", QTransform().rotate(30).translate(5, 6)); },
     "000000000000000100000012007400720061006e00730066006f0072006d00000050003febb67ae8584cab3fdfffffff"
     "ffffff0000000000000000bfdfffffffffffff3febb67ae8584cab00000000000000003ff5483344dcbfae401ec8dc2e"
     "4239803ff000000000000000000000000000000000000000000012007400720061006e00730066006f0072006d",
     "<transform transform=\"\"/>"},
    {"keys", [] { return wireOne("keys", QKeySequence(QStringLiteral("Ctrl+Shift+F5"))); },
     "000000000000000100000008006b0065007900730000004b000000000107000034000000000000000000000000000000"
     "08006b006500790073",
     "<keys keys=\"Ctrl+Shift+F5\"/>"},
    {"invalid", [] { return wireOne("invalid", QVariant()); },
     "00000000000000010000000e0069006e00760061006c0069006400000000010000000000000000000000000000000e00"
     "69006e00760061006c00690064",
     "<invalid invalid=\"\"/>"},
    {"typed null", [] { return wireOne("typednull", QVariant(QVariant::Int)); },
     "00000000000000010000001200740079007000650064006e0075006c006c000000020100000000000000000000000000"
     "0000000000001200740079007000650064006e0075006c006c",
     "<typednull typednull=\"0\"/>"},
    {"pack in a value",
     [] {
         ZDataPack inner = wireNamed("inner");
         inner.setValue("k", 1);
         inner.appendChild(wireNamed("leaf"));
         return wireOne("pack", QVariant::fromValue(inner));
     },

     "000000000000000100000008007000610063006b00000400000000000a5a446174615061636b00000000000000000100"
     "000002006b00000002000000000100000000000000000000000100000000000000000000000000000000000000000000"
     "0008006c0065006100660000000a0069006e006e0065007200000000000000000000000000000008007000610063006b",
     "<pack pack=\"\"/>"},

    // Nodes filled and rearranged
    {"new pack", [] { return ZDataPack(); },
     "00000000000000000000000000000000000000000000000c0075006e006b006f0077006e",
     "<unkown/>"},
    {"null name", [] { return wireNamed(QString()); },
     "0000000000000000000000000000000000000000ffffffff",
     "", false},
    {"run-time values after attributes",
     [] {
         ZDataPack pack = wireNamed("p");
         pack.setRuntimeValue("runtime_b", 2);
         pack.setValue("a", 1);
         pack.setRuntimeValue("runtime_a", QStringLiteral("x"));
         pack.setRuntimeValue("runtime_b", 3);
         return pack;
     },

     "000000000000000100000002006100000002000000000100000000000000020000001200720075006e00740069006d00"
     "65005f00620000000200000000030000001200720075006e00740069006d0065005f00610000000a0000000002007800"
     "000000000000020070",
     "<p a=\"1\"/>"},
    {"small map: replaced in place, removed, added again",
     [] {
         ZDataPack pack = wireNamed("small");
         pack.setValue("a", 1);
         pack.setValue("b", 2);
         pack.setValue("c", 3);
         pack.setValue("b", QStringLiteral("two"));
         pack.removeValue("a");
         pack.setValue("a", 4);
         return pack;
     },

     "00000000000000030000000200620000000a000000000600740077006f00000002006300000002000000000300000002"
     "00610000000200000000040000000000000000000000000000000a0073006d0061006c006c",
     "<small b=\"two\" c=\"3\" a=\"4\"/>"},
    {"large map: replaced in place, removed, added again",
     [] {
         ZDataPack pack = wireNumbered(12);
         pack.setValue("k3", QStringLiteral("three"));
         pack.removeValue("k5");
         pack.removeValue("k11");
         pack.setValue("k5", 55);
         pack.setValue("k9", 99);
         return pack;
     },

     "000000000000000b00000004006b003000000002000000000000000004006b003100000002000000000100000004006b"
     "003200000002000000000200000004006b00330000000a000000000a0074006800720065006500000004006b00340000"
     "0002000000000400000004006b003600000002000000000600000004006b003700000002000000000700000004006b00"
     "3800000002000000000800000004006b003900000002000000006300000006006b0031003000000002000000000a0000"
     "0004006b003500000002000000003700000000000000000000000000000008006d0061006e0079",
     "<many k0=\"0\" k1=\"1\" k2=\"2\" k3=\"three\" k4=\"4\" k6=\"6\" k7=\"7\" k8=\"8\" k9=\"99\" k10="
     "\"10\" k5=\"55\"/>"},
    {"large map shrunk below its index size",
     [] {
         ZDataPack pack = wireNumbered(10);
         for (int i = 0; i < 6; ++i)
             pack.removeValue(QStringLiteral("k%1").arg(i * 2 % 10 + i / 5));
         pack.setValue("k1", -1);
         pack.setValue("z", 0);
         return pack;
     },

     "000000000000000600000004006b003300000002000000000300000004006b003500000002000000000500000004006b"
     "003700000002000000000700000004006b003900000002000000000900000004006b00310000000200ffffffff000000"
     "02007a00000002000000000000000000000000000000000000000008006d0061006e0079",
     "<many k3=\"3\" k5=\"5\" k7=\"7\" k9=\"9\" k1=\"-1\" z=\"0\"/>"},
    {"duplicate keys filled directly",
     [] {
         ZDataPack pack = wireNamed("dup");
         pack.attributes().append("k", 1);
         pack.attributes().append("j", 2);
         pack.attributes().append("k", 3);
         pack.attributes().rebuildIndex();
         pack.setValue("k", 4); // the later pair
         return pack;
     },

     "000000000000000300000002006b00000002000000000100000002006a00000002000000000200000002006b00000002"
     "000000000400000000000000000000000000000006006400750070",
     "", false},
    {"values set from a map",
     [] {
         ZDataPack pack = wireNamed("set");
         pack.setValue("b", 0);
         pack.setValues(ZDataPack::ValueMap{{"a", 1}, {"b", 2}, {"c", 3}});
         return pack;
     },

     "000000000000000300000002006200000002000000000200000002006100000002000000000100000002006300000002"
     "000000000300000000000000000000000000000006007300650074",
     "<set b=\"2\" a=\"1\" c=\"3\"/>"},
    {"children appended, inserted, moved, removed and sorted",
     [] {
         ZDataPack root = wireNamed("root");
         QVector<ZDataPack> made;
         for (int i = 0; i < 5; ++i) {
             ZDataPack child = wireNamed(QStringLiteral("c%1").arg(i));
             child.setValue("i", i);
             root.appendChild(child);
             made.append(child);
         }
         root.insertChild(wireNamed("first"), 0);
         root.insertChild(wireNamed("far"), 99);
         root.appendChild(made.at(1)); // already a child: stays
         root.insertChild(made.at(2), 1); // moves
         made.at(3).removeFromParent();
         ZDataPack other = wireNamed("other");
         other.appendChild(made.at(4)); // taken from root
         root.appendChild(other);
         ZDataPack sorted = wireNamed("sorted");
         for (const char *name : {"m", "b", "x", "a"})
             sorted.appendChild(wireNamed(QLatin1String(name)));
         sorted.sortChildren([](const ZDataPack &a, const ZDataPack &b) { return a.name() < b.name(); });
         root.appendChild(sorted);
         return root;
     },

     "000000000000000000000000000000000000000700000000000000000000000000000000000000000000000a00660069"
     "007200730074000000000000000100000002006900000002000000000200000000000000000000000000000004006300"
     "320000000000000001000000020069000000020000000000000000000000000000000000000000040063003000000000"
     "000000010000000200690000000200000000010000000000000000000000000000000400630031000000000000000000"
     "000000000000000000000000000006006600610072000000000000000000000000000000000000000100000000000000"
     "0100000002006900000002000000000400000000000000000000000000000004006300340000000a006f007400680065"
     "007200000000000000000000000000000000000000040000000000000000000000000000000000000000000000020061"
     "000000000000000000000000000000000000000000000002006200000000000000000000000000000000000000000000"
     "0002006d00000000000000000000000000000000000000000000000200780000000c0073006f00720074006500640000"
     "00080072006f006f0074",
     "<root><first/><c2 i=\"2\"/><c0 i=\"0\"/><c1 i=\"1\"/><far/><other><c4 i=\"4\"/></other><sorted><"
     "a/><b/><m/><x/></sorted></root>"},
    {"children cleared",
     [] {
         ZDataPack root = wireNamed("root");
         root.appendChild(wireNamed("gone"));
         root.clearChildren();
         root.appendChild(wireNamed("kept"));
         return root;
     },

     "0000000000000000000000000000000000000001000000000000000000000000000000000000000000000008006b0065"
     "00700074000000080072006f006f0074",
     "<root><kept/></root>"},
    {"command arguments", [] { return wireArguments(); },
     "00000000000000030000000a005f006b0065007900300000000200000000000000000a005f006b006500790031000000"
     "040000000000000009c40000000a005f006b006500790032000000040000000000000003e80000000000000000000000"
     "01000000000000000000000000000000000000000200000000000000010000000a005f006b0065007900300000000a00"
     "0000004c007b00320064003500650038006100340063002d0031003100310031002d0034006200370065002d00390063"
     "00330064002d003000300030003000300030003000300030003000300031007d0000000000000000000000000000000c"
     "0075006e006b006f0077006e00000000000000010000000a005f006b0065007900300000000a000000004c007b003200"
     "64003500650038006100340063002d0031003100310031002d0034006200370065002d0039006300330064002d003000"
     "300030003000300030003000300030003000300032007d0000000000000000000000000000000c0075006e006b006f00"
     "77006e0000000c0075006e006b006f0077006e0000000c0075006e006b006f0077006e",
     "<unkown _key0=\"0\" _key1=\"2500\" _key2=\"1000\"><unkown><unkown _key0=\"{2d5e8a4c-1111-4b7e-9c"
     "3d-000000000001}\"/><unkown _key0=\"{2d5e8a4c-1111-4b7e-9c3d-000000000002}\"/></unkown></unkown>"},
    {"deep chain",
     [] {
         ZDataPack root = wireNamed("d0");
         ZDataPack at = root;
         for (int i = 1; i < 6; ++i) {
             ZDataPack next = wireNamed(QStringLiteral("d%1").arg(i));
             next.setValue("depth", i);
             at.appendChild(next);
             at = next;
         }
         return root;
     },

     "000000000000000000000000000000000000000100000000000000010000000a00640065007000740068000000020000"
     "00000100000000000000000000000100000000000000010000000a006400650070007400680000000200000000020000"
     "0000000000000000000100000000000000010000000a0064006500700074006800000002000000000300000000000000"
     "000000000100000000000000010000000a00640065007000740068000000020000000004000000000000000000000001"
     "00000000000000010000000a006400650070007400680000000200000000050000000000000000000000000000000400"
     "64003500000004006400340000000400640033000000040064003200000004006400310000000400640030",
     "<d0><d1 depth=\"1\"><d2 depth=\"2\"><d3 depth=\"3\"><d4 depth=\"4\"><d5 depth=\"5\"/></d4></d3><"
     "/d2></d1></d0>"},
    {"clone of a bound pack",
     [] {
         int number = 17;
         QString text = QStringLiteral("bound");
         ZBinder binder;
         binder.bindField("number", &number);
         binder.bindField("text", &text);
         binder.bindProperty(
             "runtime_live", [] { return QVariant(5); }, [](const QVariant &) {});
         ZDataPack pack = binder.pack();
         pack.setName("bound");
         pack.setValue("stored", 1);
         pack.appendChild(wireArguments());
         return pack.clone();
     },

     "00000000000000030000000c00730074006f0072006500640000000200000000010000000c006e0075006d0062006500"
     "720000000200000000110000000800740065007800740000000a000000000a0062006f0075006e006400000000000000"
     "000000000100000000000000030000000a005f006b0065007900300000000200000000000000000a005f006b00650079"
     "0031000000040000000000000009c40000000a005f006b006500790032000000040000000000000003e8000000000000"
     "000000000001000000000000000000000000000000000000000200000000000000010000000a005f006b006500790030"
     "0000000a000000004c007b00320064003500650038006100340063002d0031003100310031002d003400620037006500"
     "2d0039006300330064002d003000300030003000300030003000300030003000300031007d0000000000000000000000"
     "000000000c0075006e006b006f0077006e00000000000000010000000a005f006b0065007900300000000a000000004c"
     "007b00320064003500650038006100340063002d0031003100310031002d0034006200370065002d0039006300330064"
     "002d003000300030003000300030003000300030003000300032007d0000000000000000000000000000000c0075006e"
     "006b006f0077006e0000000c0075006e006b006f0077006e0000000c0075006e006b006f0077006e0000000a0062006f"
     "0075006e0064",
     "<bound stored=\"1\" number=\"17\" text=\"bound\"><unkown _key0=\"0\" _key1=\"2500\" _key2=\"1000"
     "\"><unkown><unkown _key0=\"{2d5e8a4c-1111-4b7e-9c3d-000000000001}\"/><unkown _key0=\"{2d5e8a4c-1"
     "111-4b7e-9c3d-000000000002}\"/></unkown></unkown></bound>"},
    {"read from XML",
     [] {
         return wireFromXml(QStringLiteral("<show a=\"1\" b=\"&lt;x&gt;\"><!-- c --><layer n=\"0\"><item src=\"/m/a.mp4\"/>"
                                           "</layer><layer n=\"1\"/></show>"));
     },

     "00000000000000020000000200610000000a000000000200310000000200620000000a0000000006003c0078003e0000"
     "00000000000000000002000000000000000100000002006e0000000a0000000002003000000000000000000000000100"
     "00000000000001000000060073007200630000000a0000000010002f006d002f0061002e006d00700034000000000000"
     "00000000000000000008006900740065006d0000000a006c0061007900650072000000000000000100000002006e0000"
     "000a000000000200310000000000000000000000000000000a006c00610079006500720000000800730068006f0077",
     "<show a=\"1\" b=\"&lt;x&gt;\"><layer n=\"0\"><item src=\"/m/a.mp4\"/></layer><layer n=\"1\"/></s"
     "how>"},
};

} // namespace

TEST(DataPackWireForms, EveryValueTypeAndNodeShapeWritesItsPinnedBytes)
{
    for (const WireCase &c : wireCases) {
        SCOPED_TRACE(c.what);
        const ZDataPack pack = c.build();
        const QByteArray bytes = pack.toByteArray();
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex));
        EXPECT_EQ(pack.toBase64(), QString::fromLatin1(QByteArray::fromHex(c.hex).toBase64()));
        EXPECT_EQ(wireXml(pack, c.xmlReads), QString::fromUtf8(c.xml));
    }
}

TEST(DataPackWireForms, ReadFormsWriteTheSameBytesAgain)
{
    for (const WireCase &c : wireCases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        bool ok = false;
        const ZDataPack back = ZDataPack::fromByteArray(bytes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back.toByteArray().toHex(), bytes.toHex());

        const ZDataPack fromBase64 = ZDataPack::fromBase64(QString::fromLatin1(bytes.toBase64()), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(fromBase64.toByteArray().toHex(), bytes.toHex());

        // XML holds names, attributes as text and children; reading and writing it again changes nothing
        if (c.xmlReads) {
            const QString xml = QString::fromUtf8(c.xml);
            EXPECT_EQ(wireXml(wireFromXml(xml)), xml);
        }
    }
}
