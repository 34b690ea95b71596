#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>

#include "base/core/zbinder.h"
#include "packtestsupport.h"
#include "base/core/zdatapack.h"

namespace {

ZDataPack formsNamed(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

QString formsXml(const ZDataPack &pack)
{
    QString text;
    QXmlStreamWriter writer(&text);
    EXPECT_TRUE(pack.writeXml(writer));
    return text;
}

ZDataPack formsFromXml(const QString &text, QString *error = nullptr)
{
    QXmlStreamReader reader(text);
    ZDataPack pack;
    if (reader.readNextStartElement())
        pack.readXml(reader);
    if (error)
        *error = reader.hasError() ? reader.errorString() : QString();
    return pack;
}


// A pack with values of many kinds, run-time values and two levels of children.
ZDataPack formsRichPack()
{
    ZDataPack root = formsNamed("project");
    root.setValue("int", 42);
    root.setValue("double", 2.5);
    root.setValue("bool", true);
    root.setValue("text", QStringLiteral("主KV 舞台"));
    root.setValue("list", QStringList{"a", "b"});
    root.setValue("bytes", QByteArray("\x00\x01\xff", 3));
    root.setValue("colour", QColor(10, 20, 30, 40));
    root.setValue("size", QSize(1920, 1080));
    root.setValue("rect", QRect(1, 2, 3, 4));
    root.setValue("when", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::UTC));
    root.setValue("map", QVariantMap{{"x", 1}, {"y", QVariantList{1, "two", QVariantMap{{"z", 3.0}}}}});
    root.setValue("polygon", QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(3, 4)}));
    root.setValue("invalid", QVariant());
    root.setRuntimeValue("runtime_state", 7);
    for (int i = 0; i < 3; ++i) {
        ZDataPack child = formsNamed(QStringLiteral("layer%1").arg(i));
        child.setValue("index", i);
        ZDataPack item = formsNamed("item");
        item.setValue("source", QStringLiteral("/media/clip%1.mp4").arg(i));
        child.appendChild(item);
        root.appendChild(child);
    }
    return root;
}

} // namespace

TEST(DataPackBinaryForm, FixturesAreByteExact)
{
    struct Case
    {
        const char *what;
        std::function<ZDataPack()> build;
        const char *hex;
    } cases[] = {
        {"new pack", [] { return ZDataPack(); },
         "0000000000000000"
         "0000000000000000"
         "00000000"
         "0000000c0075006e006b006f0077006e"},
        {"int attribute", [] {
             ZDataPack p = formsNamed("p");
             p.setValue("a", 5);
             return p;
         },
         "0000000000000001"
         "000000020061"
         "00000002"
         "00"
         "00000005"
         "0000000000000000"
         "00000000"
         "000000020070"},
        {"string run-time value", [] {
             ZDataPack p = formsNamed("p");
             p.setRuntimeValue("r", QStringLiteral("x"));
             return p;
         },
         "0000000000000000"
         "0000000000000001"
         "000000020072"
         "0000000a"
         "00"
         "000000020078"
         "00000000"
         "000000020070"},
        {"child, name after descendants", [] {
             ZDataPack p = formsNamed("p");
             p.appendChild(formsNamed("c"));
             return p;
         },
         "0000000000000000"
         "0000000000000000"
         "00000001"
         "0000000000000000"
         "0000000000000000"
         "00000000"
         "000000020063"
         "000000020070"},
        {"bool and invalid values, null name", [] {
             ZDataPack p = formsNamed(QString());
             p.setValue("b", true);
             p.setValue("v", QVariant());
             return p;
         },
         "0000000000000002"
         "000000020062"
         "00000001"
         "00"
         "01"
         "000000020076"
         "00000000"
         "01"
         "0000000000000000"
         "00000000"
         "ffffffff"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ZDataPack pack = c.build();
        const QByteArray expected = QByteArray::fromHex(c.hex);
        const QByteArray bytes = pack.toByteArray();
        EXPECT_EQ(bytes.toHex(), expected.toHex());

        bool ok = false;
        const ZDataPack back = ZDataPack::fromByteArray(bytes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(back == pack);
        EXPECT_EQ(back.name(), pack.name());
        EXPECT_EQ(back.runtimeValues().keys(), pack.runtimeValues().keys());
        EXPECT_EQ(back.toByteArray().toHex(), bytes.toHex());
    }
}

TEST(DataPackBinaryForm, NewPackIsThirtySixBytesAndReadsBackEmpty)
{
    const QByteArray bytes = ZDataPack().toByteArray();
    ASSERT_EQ(bytes.size(), 36);
    const ZDataPack back = ZDataPack::fromByteArray(bytes);
    EXPECT_EQ(back.name(), QStringLiteral("unkown"));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_TRUE(back.runtimeValues().isEmpty());
}

TEST(DataPackBinaryForm, StreamOperatorsWriteTheSameBytesAtQt512)
{
    const ZDataPack pack = formsRichPack();
    const QByteArray viaStream = packtest::streamBytes([&](QDataStream &s) { s << pack; });
    EXPECT_EQ(viaStream, pack.toByteArray());
}

TEST(DataPackBinaryForm, RichPackRoundTripsWithOrderRuntimeValuesAndParents)
{
    const ZDataPack pack = formsRichPack();
    const QByteArray bytes = pack.toByteArray();
    bool ok = false;
    const ZDataPack back = ZDataPack::fromByteArray(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back == pack);
    EXPECT_EQ(back.attributes().keys(), pack.attributes().keys());
    EXPECT_EQ(back.runtimeValue("runtime_state").toInt(), 7);
    EXPECT_EQ(back.value("colour").value<QColor>(), QColor(10, 20, 30, 40));
    EXPECT_EQ(back.value("when").toDateTime(), QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::UTC));
    EXPECT_EQ(back.value("polygon").value<QPolygon>(), QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(3, 4)}));
    EXPECT_FALSE(back.value("invalid").isValid());
    ASSERT_EQ(back.childCount(), 3);
    for (const ZDataPack &child : back.children()) {
        EXPECT_TRUE(child.parent().isSameNode(back));
        EXPECT_TRUE(child.firstChild().parent().isSameNode(child));
    }
    EXPECT_EQ(back.child(2).name(), QStringLiteral("layer2"));
    EXPECT_EQ(back.toByteArray(), bytes);
}

TEST(DataPackBinaryForm, AttributeOrderSurvives)
{
    ZDataPack pack;
    pack.setValue("b", 1);
    pack.setValue("a", 2);
    EXPECT_EQ(ZDataPack::fromByteArray(pack.toByteArray()).attributes().keys(), QList<QString>({"b", "a"}));
}

TEST(DataPackBinaryForm, NullFlagOfATypedNullValueSurvives)
{
    ZDataPack pack;
    pack.setValue("typed-null", QVariant(QVariant::Int));
    pack.setValue("plain", QVariant(QString()));
    const QByteArray bytes = pack.toByteArray();
    EXPECT_EQ(ZDataPack::fromByteArray(bytes).toByteArray(), bytes);
}

TEST(DataPackBinaryForm, DuplicateKeysOfAReadListKeepTheLaterForLookups)
{
    const QByteArray bytes = packtest::streamBytes([](QDataStream &s) {
        s << quint64(2) << QStringLiteral("k") << QVariant(1) << QStringLiteral("k") << QVariant(2);
        s << quint64(0) << quint32(0) << QStringLiteral("dup");
    });
    bool ok = false;
    const ZDataPack pack = ZDataPack::fromByteArray(bytes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(pack.attributes().size(), 2);
    EXPECT_EQ(pack.value("k").toInt(), 2);
    EXPECT_EQ(pack.toByteArray(), bytes);
}

TEST(DataPackBinaryForm, WritingStoresBoundValuesFirst)
{
    int level = 3;
    QString cue = "ready";
    ZBinder binder;
    binder.bindProperty("level", [&] { return QVariant(level); }, [&](const QVariant &v) { level = v.toInt(); });
    binder.bindProperty("runtime_cue", [&] { return QVariant(cue); }, [&](const QVariant &v) { cue = v.toString(); });
    ZDataPack root;
    root.appendChild(binder.pack());
    level = 9;
    const ZDataPack back = ZDataPack::fromByteArray(root.toByteArray());
    EXPECT_EQ(back.child(0).value("level").toInt(), 9);
    EXPECT_EQ(back.child(0).runtimeValue("runtime_cue").toString(), QStringLiteral("ready"));
    EXPECT_FALSE(back.child(0).contains("runtime_cue"));
    // The written pack now stores the values too
    EXPECT_TRUE(binder.pack().contains("level"));
}

TEST(DataPackBinaryForm, PackHeldInAValueRoundTrips)
{
    ZDataPack inner = formsNamed("inner");
    inner.setValue("k", 1);
    ZDataPack outer;
    outer.setValue("payload", QVariant::fromValue(inner));
    const ZDataPack back = ZDataPack::fromByteArray(outer.toByteArray());
    const ZDataPack payload = back.value("payload").value<ZDataPack>();
    EXPECT_EQ(payload.name(), QStringLiteral("inner"));
    EXPECT_EQ(payload.value("k").toInt(), 1);
}

TEST(DataPackBinaryForm, EveryTruncationIsReportedAndKeepsWhatWasRead)
{
    const QByteArray bytes = formsRichPack().toByteArray();
    packtest::WarningLog log;
    for (int cut = 0; cut < bytes.size(); ++cut) {
        bool ok = true;
        const ZDataPack pack = ZDataPack::fromByteArray(bytes.left(cut), &ok);
        EXPECT_FALSE(ok) << "cut at " << cut;
        EXPECT_TRUE(pack.isValid());
    }
    EXPECT_GE(log.count(), bytes.size());
    EXPECT_TRUE(log.contains("damaged binary form"));
}

TEST(DataPackBinaryForm, CutInsideChildrenKeepsValuesButNoChildren)
{
    ZDataPack pack = formsNamed("p");
    pack.setValue("a", 1);
    pack.setRuntimeValue("r", 2);
    pack.appendChild(formsNamed("c1"));
    pack.appendChild(formsNamed("c2"));
    const QByteArray bytes = pack.toByteArray();
    // The root's name "p" takes the last 6 bytes; cut 10 bytes into the second child's form
    const int cut = bytes.size() - 6 - 10;
    bool ok = true;
    const ZDataPack back = ZDataPack::fromByteArray(bytes.left(cut), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(back.value("a").toInt(), 1);
    EXPECT_EQ(back.runtimeValue("r").toInt(), 2);
    EXPECT_EQ(back.childCount(), 0);
}

TEST(DataPackBinaryForm, MalformedInputIsRefusedWithoutCrashing)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"child count larger than the data",
         packtest::streamBytes([](QDataStream &s) { s << quint64(0) << quint64(0) << quint32(0xFFFFFFFF); })},
        {"attribute count larger than the data",
         packtest::streamBytes([](QDataStream &s) { s << quint64(~0ull) << QStringLiteral("a") << QVariant(1); })},
        {"odd string length", packtest::streamBytes([](QDataStream &s) { s << quint64(1) << quint32(3) << quint8(0); })},
        {"string list of two billion entries", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a") << quint32(QMetaType::QStringList) << qint8(0)
               << quint32(0x7FFFFFFF);
         })},
        {"variant list of four billion entries", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a") << quint32(QMetaType::QVariantList) << qint8(0)
               << quint32(0xFFFFFFFF);
         })},
        {"polygon of a billion points", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a") << quint32(QMetaType::QPolygon) << qint8(0) << quint32(0x40000000);
         })},
        {"unknown user type", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a") << quint32(QMetaType::User) << qint8(0)
               << QByteArray("NoSuchType") << quint32(0);
         })},
        {"unregistered type id", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a") << quint32(900) << qint8(0) << quint32(0);
         })},
        {"lists nested a hundred thousand deep", packtest::streamBytes([](QDataStream &s) {
             s << quint64(1) << QStringLiteral("a");
             for (int i = 0; i < 100000; ++i)
                 s << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
         })},
        {"packs nested a hundred thousand deep", packtest::streamBytes([](QDataStream &s) {
             for (int i = 0; i < 100000; ++i)
                 s << quint64(0) << quint64(0) << quint32(1);
         })},
        {"garbage", QByteArray(100, '\xA5')},
    };
    packtest::WarningLog log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = true;
        const ZDataPack pack = ZDataPack::fromByteArray(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(pack.isValid());
        EXPECT_EQ(pack.childCount(), 0);
    }
}

TEST(DataPackBinaryForm, NestingDepthLimit)
{
    auto chain = [](int depth) {
        ZDataPack root;
        ZDataPack current = root;
        for (int i = 1; i < depth; ++i) {
            ZDataPack next;
            current.appendChild(next);
            current = next;
        }
        return root;
    };
    bool ok = false;
    ZDataPack::fromByteArray(chain(ZDataPack::MaxDepth).toByteArray(), &ok);
    EXPECT_TRUE(ok);
    const ZDataPack tooDeep = ZDataPack::fromByteArray(chain(ZDataPack::MaxDepth + 1).toByteArray(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tooDeep.childCount(), 0);

    // Packs held in values count towards the same limit
    ZDataPack holder;
    for (int i = 0; i < ZDataPack::MaxDepth + 5; ++i) {
        ZDataPack next;
        next.setValue("inner", QVariant::fromValue(holder));
        holder = next;
    }
    ZDataPack::fromByteArray(holder.toByteArray(), &ok);
    EXPECT_FALSE(ok);
}

TEST(DataPackBinaryForm, BadStatusOnEntryIsGivenBackAfterTheChildren)
{
    ZDataPack source = formsNamed("p");
    source.appendChild(formsNamed("c"));
    QByteArray bytes = source.toByteArray();
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setStatus(QDataStream::ReadCorruptData);
    ZDataPack pack;
    stream >> pack;
    EXPECT_EQ(stream.status(), QDataStream::ReadCorruptData);
}

TEST(DataPackBinaryForm, TrailingBytesAreReported)
{
    bool ok = true;
    ZDataPack::fromByteArray(ZDataPack().toByteArray() + "x", &ok);
    EXPECT_FALSE(ok);
}

TEST(DataPackBase64Form, EncodesTheBinaryFormWithoutLineBreaks)
{
    EXPECT_EQ(ZDataPack().toBase64(), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAMAHUAbgBrAG8AdwBu"));
    const ZDataPack pack = formsRichPack();
    const QString text = pack.toBase64();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(text, QString::fromLatin1(pack.toByteArray().toBase64()));
    bool ok = false;
    const ZDataPack back = ZDataPack::fromBase64(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(back == pack);
    EXPECT_EQ(back.runtimeValue("runtime_state").toInt(), 7);

    // Characters outside the alphabet are skipped
    QString noisy = text;
    noisy.insert(8, " \n*");
    EXPECT_TRUE(ZDataPack::fromBase64(noisy) == pack);
    ZDataPack::fromBase64(text.left(text.size() / 2), &ok);
    EXPECT_FALSE(ok);
}

TEST(DataPackXmlForm, WritesOneElementPerPackWithAttributesInOrder)
{
    ZDataPack a = formsNamed("a");
    a.setValue("z", 5);
    a.setValue("flag", true);
    a.setValue("text", QStringLiteral("<&\"舞台\">"));
    a.setValue("size", QSize(3, 4)); // no text form: empty value
    a.setRuntimeValue("runtime_x", 1);
    a.appendChild(formsNamed("b"));
    a.appendChild(formsNamed("c"));
    EXPECT_EQ(formsXml(a), QStringLiteral("<a z=\"5\" flag=\"true\" text=\"&lt;&amp;&quot;舞台&quot;&gt;\" size=\"\">"
                                          "<b/><c/></a>"));
}

TEST(DataPackXmlForm, ReadsBackNamesOrderParentsAndStringValues)
{
    ZDataPack a = formsNamed("a");
    a.setValue("n", 5);
    a.setValue("multi", QStringLiteral("line1\nline2\tx"));
    a.setRuntimeValue("r", 1);
    ZDataPack b = formsNamed("b");
    b.appendChild(formsNamed("d"));
    a.appendChild(b);
    a.appendChild(formsNamed("c"));

    QString error;
    const ZDataPack back = formsFromXml(formsXml(a), &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(back.name(), QStringLiteral("a"));
    EXPECT_EQ(back.value("n").type(), QVariant::String);
    EXPECT_EQ(back.value("n").toString(), QStringLiteral("5"));
    EXPECT_EQ(back.value("multi").toString(), QStringLiteral("line1\nline2\tx"));
    EXPECT_FALSE(back.containsRuntime("r"));
    ASSERT_EQ(back.childCount(), 2);
    EXPECT_EQ(back.child(0).name(), QStringLiteral("b"));
    EXPECT_EQ(back.child(1).name(), QStringLiteral("c"));
    EXPECT_EQ(back.child(0).child(0).name(), QStringLiteral("d"));
    EXPECT_TRUE(back.child(1).parent().isSameNode(back));
    EXPECT_TRUE(back.child(0).child(0).parent().isSameNode(back.child(0)));
}

TEST(DataPackXmlForm, CommentsTextAndInstructionsBetweenChildrenAreSkipped)
{
    const ZDataPack plain = formsFromXml("<a k=\"1\"><b/><c x=\"2\"/></a>");
    const ZDataPack noisy =
        formsFromXml("<a k=\"1\">\n  text <!-- note --><?pi data?>\n  <b>inner text</b>\n  <!-- x --><c x=\"2\"/> tail</a>");
    EXPECT_TRUE(noisy == plain);
    EXPECT_EQ(noisy.child(1).name(), QStringLiteral("c"));
}

TEST(DataPackXmlForm, BoundKeysGoToTheirSetters)
{
    int width = 0;
    ZBinder binder;
    binder.bindProperty("width", [&] { return QVariant(width); }, [&](const QVariant &v) { width = v.toInt(); });
    QXmlStreamReader reader(QStringLiteral("<item width=\"640\" other=\"x\"/>"));
    reader.readNextStartElement();
    ZDataPack pack = binder.pack();
    pack.readXml(reader);
    EXPECT_EQ(width, 640);
    EXPECT_FALSE(pack.contains("width"));
    EXPECT_TRUE(pack.contains("other"));
    EXPECT_EQ(pack.name(), QStringLiteral("item"));
}

TEST(DataPackXmlForm, DamagedAndTooDeepInputStopsWithAReaderError)
{
    QString error;
    const ZDataPack cut = formsFromXml("<a k=\"1\"><b/><c>", &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(cut.value("k").toString(), QStringLiteral("1"));
    EXPECT_EQ(cut.child(0).name(), QStringLiteral("b"));

    QString deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    formsFromXml(deep, &error);
    EXPECT_FALSE(error.isEmpty());

    QString fine;
    for (int i = 0; i < ZDataPack::MaxDepth; ++i)
        fine += "<n>";
    for (int i = 0; i < ZDataPack::MaxDepth; ++i)
        fine += "</n>";
    formsFromXml(fine, &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
}

TEST(DataPackXmlForm, WriterFailureIsReportedByTheResult)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("readonly.xml");
    {
        QFile create(path);
        ASSERT_TRUE(create.open(QIODevice::WriteOnly));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)); // every write fails
    QXmlStreamWriter writer(&file);
    ZDataPack pack = formsNamed("a");
    pack.setValue("k", 1);
    pack.appendChild(formsNamed("b"));
    packtest::WarningLog log;
    EXPECT_FALSE(pack.writeXml(writer));
    EXPECT_TRUE(log.contains("writing the XML form of \"a\" failed"));
    EXPECT_FALSE(ZDataPack::nullPack().writeXml(writer));
}

TEST(DataPackFiles, XmlAndBinaryFilesRoundTripAndReplaceAtomically)
{
    QTemporaryDir dir;
    const ZDataPack pack = formsRichPack();
    const QString xmlPath = dir.filePath("project.xml");
    const QString binPath = dir.filePath("project.bin");

    ASSERT_TRUE(pack.saveXmlFile(xmlPath));
    bool ok = false;
    ZDataPack xmlBack = ZDataPack::loadXmlFile(xmlPath, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xmlBack.name(), QStringLiteral("project"));
    EXPECT_EQ(xmlBack.value("int").toString(), QStringLiteral("42"));
    EXPECT_EQ(xmlBack.childCount(), 3);

    ASSERT_TRUE(pack.saveBinaryFile(binPath));
    EXPECT_TRUE(ZDataPack::loadBinaryFile(binPath, &ok) == pack);
    EXPECT_TRUE(ok);

    // Saving again replaces the file; no temporary files are left behind
    ZDataPack other = formsNamed("other");
    ASSERT_TRUE(other.saveXmlFile(xmlPath));
    EXPECT_EQ(ZDataPack::loadXmlFile(xmlPath).name(), QStringLiteral("other"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(DataPackFiles, FailuresAreReported)
{
    QTemporaryDir dir;
    bool ok = true;
    EXPECT_FALSE(ZDataPack().saveXmlFile(dir.filePath("missing/folder/a.xml")));
    EXPECT_FALSE(ZDataPack().saveBinaryFile(dir.filePath("missing/folder/a.bin")));
    ZDataPack::loadXmlFile(dir.filePath("none.xml"), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    ZDataPack::loadBinaryFile(dir.filePath("none.bin"), &ok);
    EXPECT_FALSE(ok);

    const QString damaged = dir.filePath("damaged.bin");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(formsRichPack().toByteArray().left(50));
    file.close();
    ok = true;
    ZDataPack::loadBinaryFile(damaged, &ok);
    EXPECT_FALSE(ok);

    const QString notXml = dir.filePath("not.xml");
    QFile text(notXml);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    ok = true;
    ZDataPack::loadXmlFile(notXml, &ok);
    EXPECT_FALSE(ok);
}
