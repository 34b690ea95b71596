// The XML form of data packs holds only what reads back equal: a pack read whole writes back and
// reads back equal, a document with anything after its root element is refused, and a pack that
// XML cannot hold (names, characters, repeated keys) is refused by the writer with nothing written.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "packtestsupport.h"
#include "base/core/zdatapack.h"
#include "base/core/zxmltext.h"

namespace {

QByteArray xmlRoundFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool xmlRoundWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

ZDataPack xmlRoundPack(const QString &name, const QString &key, const QString &value)
{
    ZDataPack pack;
    pack.setName(name);
    pack.setValue(key, value);
    return pack;
}

} // namespace

TEST(PackXmlRoundTrip, DocumentsWithBytesAfterTheRootElementAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.xml");
    // The reader takes files in blocks: bytes far behind the root count as much as near ones
    const QByteArray far = QByteArray("<a x=\"1\" y=\"2\"/>") + QByteArray(20000, ' ');
    const QList<QByteArray> refused{
        QByteArray("<a x=\"1\" y=\"2\"/>\x01garbage"),
        far + "\x01garbage",
        far + "\xff\xfe",
        QByteArray("<a x=\"1\"/><b/>"),
        QByteArray("<a x=\"1\"/>text"),
        QByteArray("<a x=\"1\"><b/>"),
        QByteArray(""),
        QByteArray("\x00\x01\x02", 3),
    };
    for (const QByteArray &bytes : refused) {
        SCOPED_TRACE(bytes.left(40).toPercentEncoding().toStdString());
        ASSERT_TRUE(xmlRoundWrite(path, bytes));
        bool ok = true;
        packtest::WarningLog log;
        ZDataPack::loadXmlFile(path, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.contains(path)) << qPrintable(log.all());
        EXPECT_EQ(xmlRoundFile(path), bytes) << "reading never changes the file";
    }
    // What XML allows after the root: comments, instructions, white space
    ASSERT_TRUE(xmlRoundWrite(path, far + "<!-- saved -->\n<?done?>\n"));
    bool ok = false;
    const ZDataPack pack = ZDataPack::loadXmlFile(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(pack.value("y").toString(), QStringLiteral("2"));
}

TEST(PackXmlRoundTrip, PacksXmlCannotHoldAreRefusedWithTheReasonAndNothingWritten)
{
    struct Case
    {
        const char *what;
        ZDataPack pack;
        const char *reason;
    };
    ZDataPack repeated = xmlRoundPack("dup", "k", "1");
    repeated.attributes().append("k", QStringLiteral("2"));
    repeated.attributes().rebuildIndex();
    ZDataPack deep = xmlRoundPack("root", "k", "v");
    deep.appendChild(xmlRoundPack("child", "bad key", "v"));
    const QList<Case> cases{
        {"control character", xmlRoundPack("a", "k", QStringLiteral("x\x01y")), "holds characters XML cannot hold"},
        {"lone surrogate", xmlRoundPack("a", "k", QString(QChar(0xD800))), "holds characters XML cannot hold"},
        {"non-character", xmlRoundPack("a", "k", QString(QChar(0xFFFE))), "holds characters XML cannot hold"},
        {"binary bytes", [] {
             ZDataPack p;
             p.setName("a");
             p.setValue("k", QByteArray("\x01\xff"));
             return p;
         }(), "holds characters XML cannot hold"},
        {"key with a space, in a child", deep, "cannot be an XML attribute name"},
        {"key starting with a digit", xmlRoundPack("a", "1k", "v"), "cannot be an XML attribute name"},
        {"key with a colon", xmlRoundPack("a", "p:k", "v"), "cannot be an XML attribute name"},
        {"empty name", xmlRoundPack("", "k", "v"), "cannot be an XML element name"},
        {"repeated key", repeated, "holds the key \"k\" twice"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.xml");
    ASSERT_TRUE(xmlRoundPack("old", "k", "v").saveXmlFile(path));
    const QByteArray before = xmlRoundFile(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ZXmlText::packProblem(c.pack).contains(QLatin1String(c.reason))) << qPrintable(ZXmlText::packProblem(c.pack));
        QString text;
        QXmlStreamWriter writer(&text);
        packtest::WarningLog log;
        EXPECT_FALSE(c.pack.writeXml(writer));
        EXPECT_TRUE(text.isEmpty()) << qPrintable(text);
        EXPECT_TRUE(log.contains(c.reason)) << qPrintable(log.all());
        EXPECT_FALSE(c.pack.saveXmlFile(path));
        EXPECT_EQ(xmlRoundFile(path), before) << "the old file stays";
    }
}

TEST(PackXmlRoundTrip, WhatXmlCanHoldWritesAndReadsBackEqual)
{
    ZDataPack root = xmlRoundPack(QStringLiteral("工程"), QStringLiteral("名称"), QStringLiteral("舞台 😀"));
    root.setValue("lines", QStringLiteral("a\nb\r\nc\td"));
    root.setValue("marks", QStringLiteral("<&\"'>]]>"));
    root.setValue("empty", QString());
    root.setValue("edge", QString(QChar(0xFFFD)) + QChar(0xE000) + QChar(0xD7FF));
    root.setValue("_key0", 7);
    ZDataPack child = xmlRoundPack("item-1.x", "k", " spaced  out ");
    child.appendChild(xmlRoundPack("leaf", "v", "\t"));
    root.appendChild(child);
    EXPECT_TRUE(ZXmlText::packProblem(root).isEmpty()) << qPrintable(ZXmlText::packProblem(root));

    QTemporaryDir dir;
    const QString path = dir.filePath("pack.xml");
    ASSERT_TRUE(root.saveXmlFile(path));
    bool ok = false;
    const ZDataPack back = ZDataPack::loadXmlFile(path, &ok);
    ASSERT_TRUE(ok);
    // Values come back as text
    EXPECT_EQ(back.value("_key0").toString(), QStringLiteral("7"));
    EXPECT_TRUE(back == root);
    EXPECT_EQ(back.value("lines").toString(), QStringLiteral("a\nb\r\nc\td"));
    EXPECT_EQ(back.child(0).value("k").toString(), QStringLiteral(" spaced  out "));
    // Read whole, written again: the same bytes
    const QByteArray first = xmlRoundFile(path);
    ASSERT_TRUE(back.saveXmlFile(path));
    EXPECT_EQ(xmlRoundFile(path), first);
}

TEST(PackXmlRoundTrip, NamesAndTextsFollowXml)
{
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("_a-1.b"), QStringLiteral("工程"), QStringLiteral("é")})
        EXPECT_TRUE(ZXmlText::isName(name)) << qPrintable(name);
    for (const QString &name : {QString(), QStringLiteral("1a"), QStringLiteral("-a"), QStringLiteral("a b"),
                                QStringLiteral("a:b"), QStringLiteral("a\x01"), QString(QChar(0xD800))})
        EXPECT_FALSE(ZXmlText::isName(name)) << qPrintable(name);
    const QString pair = QString::fromUcs4(U"\U0001F600");
    for (const QString &text : {QString(), QStringLiteral("\t\n\r"), pair, QString(QChar(0xFFFD))})
        EXPECT_TRUE(ZXmlText::isText(text));
    for (const QString &text : {QStringLiteral("\x01"), QString(QChar(0)), QString(QChar(0xFFFF)), QString(QChar(0xDC00)),
                                pair.left(1), pair.right(1) + pair.left(1)})
        EXPECT_FALSE(ZXmlText::isText(text));
}
