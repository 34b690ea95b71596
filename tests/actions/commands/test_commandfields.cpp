// A command's field list: the pack it writes is the positional form the peers and the stored
// pre-plans read, the pack constructor gives the members back, and a target's precondition holds
// only while its object lives and is of its class.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QObject>
#include <memory>

#include "base/core/zcommandaction.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zsafeobject.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

class Lamp : public QObject, public ZSafeObject
{
public:
    explicit Lamp(const QString &guid) { setGuid(guid); }
};

class Door : public QObject, public ZSafeObject
{
public:
    explicit Door(const QString &guid) { setGuid(guid); }
};

enum class Mode { Off = 0, Dim = 3, Full = 7 };

struct Shade
{
    QString colour;
    int depth = 0;
    void pack(ZDataPack &pack) const
    {
        pack.setValue(QStringLiteral("colour"), colour);
        pack.setValue(QStringLiteral("depth"), depth);
    }
    void unpack(const ZDataPack &pack)
    {
        colour = pack.value(QStringLiteral("colour")).toString();
        depth = pack.value(QStringLiteral("depth")).toInt();
    }
    bool operator==(const Shade &other) const { return colour == other.colour && depth == other.depth; }
};

struct Curve
{
    QList<double> points;
    bool operator==(const Curve &other) const { return points == other.points; }
};
QDataStream &operator<<(QDataStream &stream, const Curve &curve) { return stream << curve.points; }
QDataStream &operator>>(QDataStream &stream, Curve &curve) { return stream >> curve.points; }

QVariant percentText(const int &value) { return QString::number(value) + QLatin1Char('%'); }
int percentOf(const QVariant &text) { return text.toString().chopped(1).toInt(); }

// Every kind of field, in an order that mixes values and child packs
class Probe : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Probe, 9801)

public:
    Probe(Lamp *lamp, Door *door, qint64 length, Mode mode, const QStringList &names, const QMap<QString, QString> &tags,
          const Shade &shade, const Curve &curve, int percent, const QList<qint64> &times,
          const ZDataPack &carried, const ZDataPack &held)
        : m_lamp(lamp), m_door(door), m_length(length), m_mode(mode), m_names(names), m_tags(tags), m_shade(shade),
          m_curve(curve), m_percent(percent), m_times(times), m_carried(carried), m_held(held)
    {
        writeFields(*this);
    }
    explicit Probe(const ZDataPack &pack) : ZCommandAction(pack) { readFields(*this); }
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Probe::m_lamp), ZCMD::arg(1, &Probe::m_door),
                               ZCMD::arg(2, &Probe::m_length), ZCMD::argAs<int>(3, &Probe::m_mode),
                               ZCMD::list(4, &Probe::m_names), ZCMD::map(5, &Probe::m_tags),
                               ZCMD::record(6, &Probe::m_shade), ZCMD::stream(7, &Probe::m_curve),
                               ZCMD::argVia<&percentText, &percentOf>(8, &Probe::m_percent),
                               ZCMD::list(9, &Probe::m_times), ZCMD::child(4, &Probe::m_carried),
                               ZCMD::record(10, &Probe::m_held));
    }
    void redo() override { ++runs; }

    int runs = 0;
    ZCMD::ZObjectRef<Lamp> m_lamp;
    ZCMD::ZObjectRef<Door> m_door;
    qint64 m_length = 0;
    Mode m_mode = Mode::Off;
    QStringList m_names;
    QMap<QString, QString> m_tags;
    Shade m_shade;
    Curve m_curve;
    int m_percent = 0;
    QList<qint64> m_times;
    ZDataPack m_carried = ZDataPack::nullPack();
    ZDataPack m_held = ZDataPack::nullPack();
};

// The same arguments written position by position, as commands wrote them before field lists
class Positional : public ZCMD::ZCommandAction
{
public:
    Positional(Lamp *lamp, Door *door, qint64 length, Mode mode, const QStringList &names,
               const QMap<QString, QString> &tags, const Shade &shade, const Curve &curve, int percent,
               const QList<qint64> &times, const ZDataPack &carried, const ZDataPack &held)
    {
        writeObjectArg(0, lamp);
        writeObjectArg(1, door);
        writeArg(2, length);
        writeArg(3, int(mode));
        writeStringListArg(4, names);
        writeMapArg(5, tags);
        ZDataPack record = writeRecordArg(6);
        shade.pack(record);
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << curve;
        writeArg(7, bytes);
        writeArg(8, percentText(percent));
        writeInt64ListArg(9, times);
        pack().appendChild(carried.clone());
        writeRecordArg(10).appendChild(held.clone());
    }
    int type() const override { return 9801; }
    void redo() override {}
};

// Forms of their own: a length left out while unset, a note as a child pack no key names
void writeFade(ZDataPack &pack, int position, const int &fade)
{
    if (fade >= 0)
        pack.setValue(ZDataPack::indexedKey(position), fade);
}
void readFade(const ZDataPack &pack, int position, int &fade)
{
    if (pack.contains(ZDataPack::indexedKey(position)))
        fade = pack.value(ZDataPack::indexedKey(position)).toInt();
}
void writeNote(ZDataPack &pack, int index, const ZDataPack &note)
{
    Q_UNUSED(index)
    pack.appendChild(note.clone());
}
void readNote(const ZDataPack &pack, int index, ZDataPack &note)
{
    if (index < pack.childCount())
        note = pack.child(index).clone();
}

class Fader : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Fader, 9802)

public:
    Fader(Lamp *lamp, int fade, const ZDataPack &note) : m_lamp(lamp), m_fade(fade), m_note(note)
    {
        writeFields(*this);
    }
    explicit Fader(const ZDataPack &pack) : ZCommandAction(pack) { readFields(*this); }
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Fader::m_lamp), ZCMD::form<&writeFade, &readFade>(1, &Fader::m_fade),
                               ZCMD::childForm<&writeNote, &readNote>(0, &Fader::m_note));
    }
    void redo() override {}

    ZCMD::ZObjectRef<Lamp> m_lamp;
    int m_fade = -1;
    ZDataPack m_note;
};

// The same written by hand, as the commands with such arguments wrote them
class FaderPositional : public ZCMD::ZCommandAction
{
public:
    FaderPositional(Lamp *lamp, int fade, const ZDataPack &note)
    {
        writeObjectArg(0, lamp);
        if (fade >= 0)
            writeArg(1, fade);
        pack().appendChild(note.clone());
    }
    int type() const override { return 9802; }
    void redo() override {}
};

// Records whose stream form writes the data-stream version it was handed: one names the version
// of its form, the other names none
struct Versioned
{
    static constexpr int StreamVersion = QDataStream::Qt_4_8;
    qint32 written = 0;
    bool readInIt = false;
};
struct Unversioned
{
    qint32 written = 0;
    bool readInIt = false;
};
template <class R>
QDataStream &writeVersion(QDataStream &stream, const R &) { return stream << qint32(stream.version()); }
template <class R>
QDataStream &readVersion(QDataStream &stream, R &record)
{
    stream >> record.written;
    record.readInIt = record.written == stream.version();
    return stream;
}
QDataStream &operator<<(QDataStream &stream, const Versioned &record) { return writeVersion(stream, record); }
QDataStream &operator>>(QDataStream &stream, Versioned &record) { return readVersion(stream, record); }
QDataStream &operator<<(QDataStream &stream, const Unversioned &record) { return writeVersion(stream, record); }
QDataStream &operator>>(QDataStream &stream, Unversioned &record) { return readVersion(stream, record); }

class Streams : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Streams, 9803)

public:
    Streams() { writeFields(*this); }
    explicit Streams(const ZDataPack &pack) : ZCommandAction(pack) { readFields(*this); }
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::stream(0, &Streams::m_versioned), ZCMD::stream(1, &Streams::m_unversioned));
    }
    void redo() override {}

    Versioned m_versioned;
    Unversioned m_unversioned;
};

struct Values
{
    qint64 length = -(qint64(1) << 40);
    Mode mode = Mode::Dim;
    QStringList names{QStringLiteral("预案1"), QString(), QStringLiteral("b")};
    QMap<QString, QString> tags{{QStringLiteral("k"), QStringLiteral("值")}, {QStringLiteral("a"), QString()}};
    Shade shade{QStringLiteral("#ff8800"), -4};
    Curve curve{{0.25, -1.5, 1e9}};
    int percent = 42;
    QList<qint64> times{qint64(1) << 33, -7, 0};
    // A pack carried whole as a child under no key
    ZDataPack carried = [] {
        ZDataPack pack;
        pack.setName(QStringLiteral("effect"));
        pack.setValue(QStringLiteral("type"), 7);
        ZDataPack inner;
        inner.setValue(QStringLiteral("名"), QStringLiteral("值"));
        pack.appendChild(inner);
        return pack;
    }();
    // A pack carried whole inside a record child
    ZDataPack held = [] {
        ZDataPack pack;
        pack.setName(QStringLiteral("file"));
        pack.setValue(QStringLiteral("guid"), QStringLiteral("{5c0e36f0-0000-4000-8000-00000000a004}"));
        return pack;
    }();
};

class CommandFields : public ::testing::Test
{
public:
    Lamp lamp{QStringLiteral("{5c0e36f0-0000-4000-8000-00000000a001}")};
    Door door{QStringLiteral("{5c0e36f0-0000-4000-8000-00000000a002}")};
    Values v;

    std::unique_ptr<Probe> probe(Lamp *withLamp)
    {
        return std::make_unique<Probe>(withLamp, &door, v.length, v.mode, v.names, v.tags, v.shade, v.curve,
                                       v.percent, v.times, v.carried, v.held);
    }
};

} // namespace

TEST_F(CommandFields, TheListWritesThePositionalFormByteForByte)
{
    const Positional positional(&lamp, &door, v.length, v.mode, v.names, v.tags, v.shade, v.curve, v.percent, v.times,
                                v.carried, v.held);
    const auto declared = probe(&lamp);
    EXPECT_EQ(declared->pack().toByteArray(), positional.pack().toByteArray());
    EXPECT_EQ(declared->fieldPack().toByteArray(), positional.pack().toByteArray());
    // A null object writes the text that names none, as the positional form did
    const Positional noLamp(nullptr, &door, v.length, v.mode, v.names, v.tags, v.shade, v.curve, v.percent, v.times,
                            v.carried, v.held);
    EXPECT_EQ(probe(nullptr)->pack().toByteArray(), noLamp.pack().toByteArray());
}

TEST_F(CommandFields, ThePackConstructorGivesTheMembersBackAndWritesTheSamePack)
{
    const QByteArray bytes = probe(&lamp)->pack().toByteArray();
    bool ok = false;
    const Probe rebuilt(ZDataPack::fromByteArray(bytes, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(rebuilt.m_lamp.get(), &lamp);
    EXPECT_EQ(rebuilt.m_door.get(), &door);
    EXPECT_EQ(rebuilt.m_length, v.length);
    EXPECT_EQ(rebuilt.m_mode, v.mode);
    EXPECT_EQ(rebuilt.m_names, v.names);
    EXPECT_EQ(rebuilt.m_tags, v.tags);
    EXPECT_EQ(rebuilt.m_shade, v.shade);
    EXPECT_EQ(rebuilt.m_curve, v.curve);
    EXPECT_EQ(rebuilt.m_percent, v.percent);
    EXPECT_EQ(rebuilt.m_times, v.times);
    EXPECT_EQ(rebuilt.m_carried, v.carried);
    EXPECT_EQ(rebuilt.m_held, v.held);
    EXPECT_EQ(rebuilt.fieldPack().toByteArray(), bytes);
}

TEST_F(CommandFields, ATargetHoldsOnlyWhileItsObjectLivesAndIsOfItsClass)
{
    struct Case
    {
        const char *what;
        std::function<ZDataPack(CommandFields &)> pack;
        bool runs;
    };
    auto withLampArgument = [](const QVariant &value) {
        return [value](CommandFields &t) {
            ZDataPack pack = t.probe(&t.lamp)->pack().clone();
            if (value.isValid())
                pack.setValue(ZDataPack::indexedKey(0), value);
            else
                pack.removeValue(ZDataPack::indexedKey(0));
            return pack;
        };
    };
    const Case cases[] = {
        {"a live lamp", withLampArgument(lamp.guid()), true},
        {"no lamp", withLampArgument(ZCMD::ZCommandAction::nullGuid()), true},
        {"a door where a lamp is wanted", withLampArgument(door.guid()), false},
        {"a lamp that is gone", withLampArgument(QStringLiteral("{5c0e36f0-0000-4000-8000-00000000dead}")), false},
        {"no argument at all", withLampArgument(QVariant()), false},
    };
    for (const Case &c : cases) {
        Probe command(c.pack(*this));
        EXPECT_EQ(command.canExecute(), c.runs) << c.what;
    }
    // The argument constructor's target follows its object too: gone, the command does not run
    auto made = std::make_unique<Lamp>(QStringLiteral("{5c0e36f0-0000-4000-8000-00000000a003}"));
    auto command = probe(made.get());
    EXPECT_TRUE(command->canExecute());
    made.reset();
    EXPECT_EQ(command->m_lamp.get(), nullptr);
    EXPECT_FALSE(command->canExecute());
    // A plain reference adds no precondition: the door may be gone
    ZDataPack pack = probe(&lamp)->pack().clone();
    pack.setValue(ZDataPack::indexedKey(1), QStringLiteral("{5c0e36f0-0000-4000-8000-00000000beef}"));
    Probe withoutDoor(pack);
    EXPECT_TRUE(withoutDoor.canExecute());
    EXPECT_EQ(withoutDoor.m_door.get(), nullptr);
}

// A target the argument constructor alone checks: built here, the command runs only while its
// object lives; rebuilt from a pack it runs and finds the object gone itself
class Switcher : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Switcher, 9803)

public:
    explicit Switcher(Lamp *lamp) : m_lamp(lamp) { writeFields(*this); }
    explicit Switcher(const ZDataPack &pack) : ZCommandAction(pack) { readFields(*this); }
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::typedTarget(0, &Switcher::m_lamp)); }
    void redo() override {}

    ZCMD::ZObjectRef<Lamp> m_lamp;
};

TEST_F(CommandFields, ATypedTargetIsCheckedOnlyWhereTheCommandWasBuilt)
{
    auto made = std::make_unique<Lamp>(QStringLiteral("{5c0e36f0-0000-4000-8000-00000000a004}"));
    Switcher built(made.get());
    EXPECT_EQ(built.pack().value(ZDataPack::indexedKey(0)).toString(), made->guid()) << "the GUID travels";
    Switcher received(built.pack().clone());
    EXPECT_TRUE(built.canExecute());
    EXPECT_TRUE(received.canExecute());
    made.reset();
    EXPECT_FALSE(built.canExecute()) << "built here, the lamp must still be there";
    EXPECT_TRUE(received.canExecute()) << "rebuilt from a pack, the command runs without it";
    EXPECT_EQ(received.m_lamp.get(), nullptr);
    // A pack without the argument: the member keeps its value and the command still runs
    Switcher bare{ZDataPack()};
    EXPECT_TRUE(bare.canExecute());
    EXPECT_EQ(bare.m_lamp.get(), nullptr);
}

TEST_F(CommandFields, AFormOfItsOwnWritesWhatItChoosesAndReadsItBack)
{
    ZDataPack note;
    note.setValue(QStringLiteral("text"), QStringLiteral("渐隐"));
    for (int fade : {-1, 250}) {
        SCOPED_TRACE(fade);
        const Fader declared(&lamp, fade, note);
        const QByteArray bytes = declared.pack().toByteArray();
        EXPECT_EQ(bytes, FaderPositional(&lamp, fade, note).pack().toByteArray());
        EXPECT_EQ(declared.pack().contains(ZDataPack::indexedKey(1)), fade >= 0);
        bool ok = false;
        const Fader rebuilt(ZDataPack::fromByteArray(bytes, &ok));
        ASSERT_TRUE(ok);
        EXPECT_EQ(rebuilt.m_fade, fade);
        EXPECT_EQ(rebuilt.m_note.value(QStringLiteral("text")).toString(), QStringLiteral("渐隐"));
        EXPECT_EQ(rebuilt.fieldPack().toByteArray(), bytes);
    }
}

TEST_F(CommandFields, MissingOrDamagedArgumentsKeepTheMembersDefaults)
{
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), lamp.guid());
    // Child indices that name no child, and a list longer than a list may be
    pack.setValue(ZDataPack::indexedKey(4), 17);
    pack.setValue(ZDataPack::indexedKey(6), -1);
    ZDataPack huge;
    for (int i = 0; i <= ZCMD::ZCommandAction::MaxListEntries; ++i)
        huge.appendChild(ZDataPack());
    pack.setValue(ZDataPack::indexedKey(9), pack.childCount());
    pack.appendChild(huge);
    const Probe command(pack);
    EXPECT_EQ(command.m_length, 0);
    EXPECT_EQ(command.m_mode, Mode::Off);
    EXPECT_TRUE(command.m_names.isEmpty());
    EXPECT_TRUE(command.m_tags.isEmpty());
    EXPECT_EQ(command.m_shade, Shade());
    EXPECT_TRUE(command.m_curve.points.isEmpty());
    EXPECT_EQ(command.m_percent, 0);
    EXPECT_TRUE(command.m_times.isEmpty());
    EXPECT_TRUE(command.m_door.isNone());
    EXPECT_FALSE(command.m_carried.isValid());
    EXPECT_FALSE(command.m_held.isValid());
}

TEST_F(CommandFields, TheFactoryRebuildsADeclaredClassFromItsPack)
{
    ZCMD::ZCommandRegistration<Probe> registration(Probe::TypeId);
    ASSERT_TRUE(registration.accepted || ZCMD::commandFactories().contains(Probe::TypeId));
    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(Probe::TypeId, probe(&lamp)->pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->type(), Probe::TypeId);
    ASSERT_TRUE(rebuilt->canExecute());
    rebuilt->redo();
    EXPECT_EQ(static_cast<Probe *>(rebuilt.data())->runs, 1);
}

TEST_F(CommandFields, AStreamTravelsInTheVersionItsRecordNamesAndIsReadInIt)
{
    const Streams written;
    const int defaultVersion = QDataStream().version();
    ASSERT_NE(defaultVersion, int(QDataStream::Qt_4_8));
    const struct
    {
        int position;
        int version;
    } fields[] = {{0, QDataStream::Qt_4_8}, {1, defaultVersion}};
    for (const auto &field : fields) {
        QDataStream in(written.pack().value(ZDataPack::indexedKey(field.position)).toByteArray());
        qint32 version = 0;
        in >> version;
        EXPECT_EQ(version, field.version) << field.position;
    }
    const Streams rebuilt(written.pack().clone());
    EXPECT_TRUE(rebuilt.m_versioned.readInIt) << "read back in the version it was written in";
    EXPECT_EQ(rebuilt.m_versioned.written, int(QDataStream::Qt_4_8));
    EXPECT_TRUE(rebuilt.m_unversioned.readInIt);
    EXPECT_EQ(rebuilt.m_unversioned.written, defaultVersion);
}
