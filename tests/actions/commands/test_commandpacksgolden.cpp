// The pack of every registered command type stays the bytes peers of earlier builds read: each row
// of the table (commandpackrows_*.cpp) builds its command through
// the argument constructor, and the pack's wire form (the copy ZSDNetwork hands the connection,
// written by ZDataPack::toByteArray, which is what a peer reads and rebuilds from) must be the
// recorded bytes in golden/command-packs.txt, line for line: row, type id, Base64.
//
// Rows whose constructor makes GUIDs of its own (the builder's GUIDs for new objects) are compared
// with those GUIDs replaced by "{FRESH-GUID-<n>}" in order of first appearance; every other row must
// hold only the table's fixed GUIDs. No row holds the clock's time.
//
// To record the file again (only when a pack is meant to change, with the reason in the commit),
// from the source folder with the test environment of scripts/common.sh:
//   ZV_WRITE_GOLDEN=$PWD/tests/actions/commands/golden/command-packs.txt build-asan/bin/test_commandpacks
// The test then writes the file and compares nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <functional>

#include "base/core/zcommandaction.h"
#include "base/core/zcommandfactory.h"
#include "commandpackrows.h"
#include "commandpackvalues.h"

namespace goldenpacks {
namespace {

struct Recorded
{
    QString name;
    int type = 0;
    QByteArray bytes;
};

QVector<PackRow> allRows()
{
    return showCommandRows() + mediaCommandRows() + kindCommandRows();
}

const QRegularExpression &guidShape()
{
    static const QRegularExpression shape(
        QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return shape;
}

// Replaces every GUID the table did not give by its label; fresh holds the labels given so far.
QVariant masked(const QVariant &value, QMap<QString, QString> &fresh)
{
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!guidShape().match(text).hasMatch() || isFixedGuid(text))
            return value;
        if (!fresh.contains(text))
            fresh.insert(text, QStringLiteral("{FRESH-GUID-%1}").arg(fresh.size() + 1));
        return fresh.value(text);
    }
    case QMetaType::QStringList: {
        QStringList list;
        for (const QString &text : value.toStringList())
            list << masked(text, fresh).toString();
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &entry : value.toList())
            list << masked(entry, fresh);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = masked(it.value(), fresh);
        return map;
    }
    default:
        return value;
    }
}

void maskPack(ZDataPack pack, QMap<QString, QString> &fresh)
{
    for (auto &pair : pack.attributes())
        pair.second = masked(pair.second, fresh);
    for (const ZDataPack &child : pack.children())
        maskPack(child, fresh);
}

// The pack as a peer receives it: its copy (attributes, name and children), in the binary form.
QByteArray wireBytes(const ZCMD::ZCommandBase &command, int *freshCount = nullptr)
{
    ZDataPack copy = command.pack().clone();
    QMap<QString, QString> fresh;
    maskPack(copy, fresh);
    if (freshCount)
        *freshCount = fresh.size();
    return copy.toByteArray();
}

QString goldenPath()
{
    return QStringLiteral(ZV_GOLDEN_COMMAND_PACKS);
}

QVector<Recorded> readGolden(QString *error)
{
    QVector<Recorded> lines;
    QFile file(goldenPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(goldenPath());
        return lines;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        const int type = fields.value(1).toInt(&ok);
        if (fields.size() != 3 || !ok) {
            *error = QStringLiteral("a line of %1 is not row, type, Base64: %2").arg(goldenPath(), line);
            return {};
        }
        lines.append(Recorded{fields.at(0), type, QByteArray::fromBase64(fields.at(2).toLatin1())});
    }
    return lines;
}

// The packs of a row's recorded bytes rebuilt as a peer rebuilds them and written again from the
// command's members
QByteArray rebuiltBytes(int type, const ZDataPack &pack)
{
    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(type, pack);
    const auto *action = dynamic_cast<const ZCMD::ZCommandAction *>(rebuilt.data());
    return action ? action->fieldPack().clone().toByteArray() : QByteArray();
}

// Walks the node at route (child indexes from the top) and its descendants. For every attribute:
// whether the recorded bytes come back otherwise when it is left out; when they come back the same,
// the value is the one a reader fills in for a missing attribute (or one nobody reads) and tells
// nothing. given: for each path ("<child>/.../<key>"), whether some occurrence can be told apart.
void telling(const Recorded &line, const ZDataPack &top, const QVector<int> &route, const ZDataPack &node,
             const QString &path, QMap<QString, bool> &given)
{
    for (const auto &pair : node.attributes()) {
        const QString key = path + QLatin1Char('/') + pair.first;
        ZDataPack copy = top.clone();
        ZDataPack at = copy;
        for (int index : route)
            at = at.child(index);
        at.removeValue(pair.first);
        given[key] = given.value(key, false) || rebuiltBytes(line.type, copy) != line.bytes;
    }
    const QVector<ZDataPack> children = node.children();
    for (int i = 0; i < children.size(); ++i)
        telling(line, top, route + QVector<int>{i}, children.at(i), path + QLatin1Char('/') + children.at(i).name(),
                given);
}

class CommandPacksGolden : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { objects = new Objects; }
    static void TearDownTestSuite()
    {
        delete objects;
        objects = nullptr;
    }

    static ZCMD::ZCommandPtr build(const PackRow &row) { return ZCMD::ZCommandPtr(row.make(*objects)); }

    static Objects *objects;
};

Objects *CommandPacksGolden::objects = nullptr;

TEST_F(CommandPacksGolden, EveryRegisteredTypeHasOneRow)
{
    QMap<int, QString> rowOf;
    for (const PackRow &row : allRows()) {
        EXPECT_FALSE(rowOf.contains(row.type))
            << "type " << row.type << " has two rows: " << qPrintable(rowOf.value(row.type)) << " and "
            << qPrintable(row.name);
        rowOf.insert(row.type, row.name);
    }
    const QMap<int, ZCMD::CommandFactory> &factories = ZCMD::commandFactories();
    for (auto it = factories.cbegin(); it != factories.cend(); ++it) {
        EXPECT_TRUE(rowOf.contains(it.key())) << "registered command type " << it.key()
                                              << " has no row in the golden pack table";
    }
    for (auto it = rowOf.cbegin(); it != rowOf.cend(); ++it)
        EXPECT_TRUE(factories.contains(it.key()))
            << qPrintable(it.value()) << ": type " << it.key() << " is not registered";
    // One row for each registered type, as many as the declarations register (no count by hand)
    EXPECT_EQ(rowOf.size(), factories.size());
}

TEST_F(CommandPacksGolden, PacksAreTheRecordedBytes)
{
    // The effect rows carry an effect of the catalogue the running program holds
    ASSERT_TRUE(effectPack().isValid()) << "the render effect catalogue is empty";
    QVector<Recorded> built;
    for (const PackRow &row : allRows()) {
        SCOPED_TRACE(qPrintable(row.name));
        const ZCMD::ZCommandPtr command = build(row);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->type(), row.type);
        int fresh = 0;
        const QByteArray bytes = wireBytes(*command, &fresh);
        if (row.freshGuids)
            EXPECT_GT(fresh, 0) << "the row is compared masked, but its pack holds no GUID the builder made";
        else
            EXPECT_EQ(fresh, 0) << "the pack holds a GUID the table did not give: mark the row or fix the value";
        // Built again from the same values: the same bytes (no clock, no counter, no new GUID)
        EXPECT_EQ(wireBytes(*build(row)), bytes) << "the pack differs between two builds from the same values";
        // The host that runs the command itself holds the same attributes and children
        EXPECT_EQ(command->pack().clone(), command->pack());
        // The members give that pack again through the class's field list
        const auto *action = dynamic_cast<const ZCMD::ZCommandAction *>(command.data());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->fieldPack().clone(), command->pack().clone())
            << "the field list does not write what the argument constructor wrote";
        built.append(Recorded{row.name, row.type, bytes});
    }

    const QString target = qEnvironmentVariable("ZV_WRITE_GOLDEN");
    if (!target.isEmpty()) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) << qPrintable(target);
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << "# The pack of every registered command type for the argument table of\n"
               "# tests/actions/commands/commandpackrows_*.cpp, in its wire form (ZDataPack::toByteArray of the\n"
               "# pack's copy): row, type id, Base64. Written by test_commands CommandPacksGolden with\n"
               "# ZV_WRITE_GOLDEN set; rows whose builder makes GUIDs hold \"{FRESH-GUID-<n>}\" in their place.\n";
        for (const Recorded &line : qAsConst(built))
            out << line.name << '\t' << line.type << '\t' << QString::fromLatin1(line.bytes.toBase64()) << '\n';
        out.flush();
        ASSERT_EQ(file.error(), QFile::NoError);
        std::cout << "[ recorded ] " << built.size() << " packs into " << qPrintable(target) << std::endl;
        return;
    }

    QString error;
    const QVector<Recorded> golden = readGolden(&error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    QMap<QString, Recorded> goldenByName;
    for (const Recorded &line : golden)
        goldenByName.insert(line.name, line);
    for (const Recorded &line : qAsConst(built)) {
        SCOPED_TRACE(qPrintable(line.name));
        ASSERT_TRUE(goldenByName.contains(line.name)) << "no recorded pack for the row";
        const Recorded &recorded = goldenByName.value(line.name);
        EXPECT_EQ(line.type, recorded.type);
        EXPECT_EQ(line.bytes.toBase64().toStdString(), recorded.bytes.toBase64().toStdString())
            << "the pack is not the recorded one";
        goldenByName.remove(line.name);
    }
    EXPECT_TRUE(goldenByName.isEmpty()) << "recorded rows the table no longer has: "
                                        << qPrintable(QStringList(goldenByName.keys()).join(QStringLiteral(", ")));
}

TEST_F(CommandPacksGolden, RecordedBytesRebuildTheSameCommand)
{
    QString error;
    const QVector<Recorded> golden = readGolden(&error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_EQ(golden.size(), ZCMD::commandFactories().size()) << "one recorded pack for each registered type";
    for (const Recorded &line : golden) {
        SCOPED_TRACE(qPrintable(line.name));
        bool read = false;
        const ZDataPack pack = ZDataPack::fromByteArray(line.bytes, &read);
        ASSERT_TRUE(read) << "the recorded bytes are no whole pack";
        // As a peer rebuilds a received command
        const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(line.type, pack);
        ASSERT_TRUE(rebuilt) << "no command of type " << line.type;
        EXPECT_EQ(rebuilt->type(), line.type);
        EXPECT_EQ(wireBytes(*rebuilt).toBase64().toStdString(), line.bytes.toBase64().toStdString())
            << "the rebuilt command's pack is not the recorded one";
        // What the rebuilt command's members give, written again from its field list: every
        // argument the list writes is read back into its member
        const auto *action = dynamic_cast<const ZCMD::ZCommandAction *>(rebuilt.data());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->fieldPack().clone().toByteArray().toBase64().toStdString(),
                  line.bytes.toBase64().toStdString())
            << "the rebuilt command's members do not give the recorded pack";
    }
}

// A default in a recorded pack proves nothing about the field that carries it: the bytes are the
// same whether the field is written and read or dropped on the way. Every attribute of every
// recorded row holds a value a peer can tell from a missing one (rebuilt without it, the command
// writes other bytes), unless the list names it with the reason it cannot. A sub-pack a command
// carries whole (a pre-plan's record, its programs) is copied byte for byte: the check cannot
// judge its attributes, which the rows fill by hand.
TEST_F(CommandPacksGolden, EveryRecordedArgumentCanBeToldFromAMissingOne)
{
    // "<row>:<path>/<key>" with the reason its value is the one a missing attribute reads as
    const QString trueByDefault = QStringLiteral(
        "the record's own default is true and a reader fills in false for a missing key: false is "
        "the value a reader that drops the key (keeping true) gets wrong");
    const QMap<QString, QString> allowed = {
        {QStringLiteral("Media::AddPlaylist:/unkown/file/path"),
         QStringLiteral("written from the member the entry names, not from the entry: a peer writes its own "
                        "member's path")},
        {QStringLiteral("Media::PlaylistSetting:/unkown/file/path"),
         QStringLiteral("written from the member the entry names, not from the entry: a peer writes its own "
                        "member's path")},
        {QStringLiteral("ProgramFile::BatchReplaceBegin:/unkown/unkown/_key0"),
         QStringLiteral("the element's index of its only child, always 0; a missing index is read as 0 too")},
        {QStringLiteral("Monitor::ZetaCardPortModify:/unkown/unkown/m_bEnableOutput"), trueByDefault},
        {QStringLiteral("Media::TimerSetting:/unkown/_bCountDown"), trueByDefault},
        {QStringLiteral("Media::TimerSetting:/unkown/_bRelative"), trueByDefault},
        {QStringLiteral("Media::TimerSetting:/unkown/_bSecShow"), trueByDefault},
        {QStringLiteral("Media::AddScreenShots:/unkown/fullScreen"), trueByDefault},
        {QStringLiteral("Media::ScreenShotsSetting:/unkown/fullScreen"), trueByDefault},
        {QStringLiteral("Media::NumClockSetting:/unkown/_bAdvance"), trueByDefault},
        {QStringLiteral("Media::NumClockSetting:/unkown/_bDate"), trueByDefault},
        {QStringLiteral("Media::NumClockSetting:/unkown/_bLunarDate"), trueByDefault},
        {QStringLiteral("Media::NumClockSetting:/unkown/_bTime"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bHumidityShow"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bMultiLine"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bPM25Show"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bPlaceShow"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bTempShow"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bWearShow"), trueByDefault},
        {QStringLiteral("Media::WeatherSetting:/unkown/_bWindShow"), trueByDefault},
    };
    QString error;
    const QVector<Recorded> golden = readGolden(&error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    QStringList left;
    QSet<QString> used;
    for (const Recorded &line : golden) {
        bool read = false;
        const ZDataPack pack = ZDataPack::fromByteArray(line.bytes, &read);
        ASSERT_TRUE(read) << qPrintable(line.name);
        QMap<QString, bool> given;
        telling(line, pack, {}, pack, QString(), given);
        for (auto it = given.cbegin(); it != given.cend(); ++it) {
            if (it.value())
                continue;
            const QString key = line.name + QLatin1Char(':') + it.key();
            if (allowed.contains(key))
                used.insert(key);
            else
                left << key;
        }
    }
    EXPECT_TRUE(left.isEmpty()) << "attributes whose value is the one a missing attribute reads as:\n"
                                << qPrintable(left.join(QLatin1Char('\n')));
    for (auto it = allowed.cbegin(); it != allowed.cend(); ++it)
        EXPECT_TRUE(used.contains(it.key())) << "the allow-list names " << qPrintable(it.key())
                                             << ", which a peer can tell from a missing one now";
}

// The check above finds a value a missing attribute reads as, at the top and in a nested record
// (planted in recorded rows: the mute flag at its member's default, a screen record's omni value
// and NDI width at their reader's fill-ins), and not one a peer can tell apart
TEST_F(CommandPacksGolden, TheMissingValueCheckFindsPlantedDefaults)
{
    QString error;
    const QVector<Recorded> golden = readGolden(&error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    auto row = [&golden](const QString &name) {
        for (const Recorded &line : golden)
            if (line.name == name)
                return line;
        return Recorded{};
    };
    auto given = [](Recorded line, const std::function<void(ZDataPack &)> &plant) {
        ZDataPack pack = ZDataPack::fromByteArray(line.bytes);
        plant(pack);
        line.bytes = pack.toByteArray();
        QMap<QString, bool> map;
        telling(line, pack, {}, pack, QString(), map);
        return map;
    };
    const Recorded mute = row(QStringLiteral("GlobalCtrl::SetMute"));
    ASSERT_NE(mute.type, 0) << "no recorded row of the mute command";
    EXPECT_TRUE(given(mute, [](ZDataPack &) {}).value(QStringLiteral("/_key0")));
    const QMap<QString, bool> planted =
        given(mute, [](ZDataPack &pack) { pack.setValue(ZDataPack::indexedKey(0), true); });
    ASSERT_TRUE(planted.contains(QStringLiteral("/_key0")));
    EXPECT_FALSE(planted.value(QStringLiteral("/_key0")));

    const Recorded screen = row(QStringLiteral("Monitor::AddScreen"));
    ASSERT_NE(screen.type, 0) << "no recorded row of the screen add command";
    const QString omni = QStringLiteral("/unkown/omni");
    const QString width = QStringLiteral("/unkown/ndi_w");
    const QMap<QString, bool> record = given(screen, [](ZDataPack &) {});
    ASSERT_TRUE(record.contains(omni) && record.contains(width)) << "the screen's record is not where it was";
    EXPECT_TRUE(record.value(omni));
    EXPECT_TRUE(record.value(width));
    const QMap<QString, bool> reset = given(screen, [](ZDataPack &pack) {
        ZDataPack looks = pack.childByName(QStringLiteral("unkown"));
        looks.setValue(QStringLiteral("omni"), -1);
        looks.setValue(QStringLiteral("ndi_w"), 1920);
    });
    EXPECT_FALSE(reset.value(omni, true));
    EXPECT_FALSE(reset.value(width, true));
}

} // namespace
} // namespace goldenpacks
