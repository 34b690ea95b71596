// The MIDI mapping file against hand-built packs.

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "externalfixture.h"
#include "base/core/zdatapack.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/zexternalcontrolfiles.h"

using namespace externaltest;

namespace {

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

ZDataPack midiRoot(const QString &version)
{
    ZDataPack root;
    root.setName(QStringLiteral("ExternalControlCfg"));
    root.setValue(QStringLiteral("device"), QStringLiteral("Midi"));
    root.setValue(QStringLiteral("version"), version);
    return root;
}

} // namespace

using MidiFile = ExternalControlTest;

TEST_F(MidiFile, ASavedTableReloadsEqualWithColoursBigEndianFromTheHighestStatus)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ExternalControlConf_MIDI"));
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    st_MidiInvokeConfStru conf = manager->invokeConf(ECID_GlobalPlay);
    conf.chno = {0, 0, 200};
    conf.lock = true;
    conf.valType = 1;
    manager->setInvokeConf(ECID_GlobalPlay, conf);
    const ZMidiExtrnalControlManager::Table saved = manager->invokeConfs();
    ASSERT_TRUE(manager->saveConfig(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.endsWith('\n'));
    const ZDataPack pack = ZDataPack::fromBase64(QString::fromLatin1(text));
    EXPECT_EQ(pack.value("device").toString(), QStringLiteral("Midi"));
    EXPECT_EQ(pack.value("version").toString(), QStringLiteral("1.0"));
    ASSERT_EQ(pack.childCount(), 56);
    ZDataPack play;
    for (const ZDataPack &item : pack.children()) {
        if (item.value("invokeID").toInt() == ECID_GlobalPlay)
            play = item;
    }
    EXPECT_EQ(play.value("chno_key").toInt(), 200);
    // Count 3, then 7 -> (127, 0), 6 -> (95, 0), 0 -> (3, 0)
    EXPECT_EQ(play.value("statusClr").toByteArray().toHex(),
              QByteArray("00000003" "00000007" "0000007f" "00000000" "00000006" "0000005f" "00000000"
                         "00000000" "00000003" "00000000"));

    manager->setInvokeConf(ECID_GlobalPlay, manager->invokeConf(ECID_GlobalStop));
    manager->loadConfig(path);
    EXPECT_TRUE(manager->invokeConfs() == saved);
}

TEST_F(MidiFile, ForeignVersionsAndBrokenItemsAreSkipped)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("m"));
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    const ZMidiExtrnalControlManager::Table defaults = manager->invokeConfs();

    ZDataPack other = midiRoot(QStringLiteral("2.0"));
    ZDataPack item;
    item.setName(QStringLiteral("cfgItem"));
    item.setValue(QStringLiteral("invokeID"), int(ECID_GlobalStop));
    item.setValue(QStringLiteral("chno_chn"), 4);
    other.appendChild(item);
    writeText(path, other.toBase64().toLatin1());
    manager->loadConfig(path);
    EXPECT_TRUE(manager->invokeConfs() == defaults) << "version 2.0 is ignored whole";

    ZDataPack root = midiRoot(QStringLiteral("1.0"));
    const auto add = [&root](const QVariant &id, const QVariantMap &values) {
        ZDataPack entry;
        entry.setName(QStringLiteral("cfgItem"));
        entry.setValue(QStringLiteral("invokeID"), id);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            entry.setValue(it.key(), it.value());
        root.appendChild(entry);
    };
    QByteArray truncated;
    {
        QDataStream stream(&truncated, QIODevice::WriteOnly);
        stream << quint32(2) << qint32(9) << qint32(95) << qint32(0) << qint32(8);
    }
    add(100057, {{"chno_chn", 3}});
    add(QStringLiteral("abc"), {{"chno_chn", 3}});
    add(int(ECID_GlobalStop), {{"chno_chn", 4}, {"chno_key", 300}, {"action", 1}, {"valType", 2},
                               {"statusClr", truncated}});
    writeText(path, root.toBase64().toLatin1());
    manager->loadConfig(path);
    EXPECT_FALSE(manager->invokeConfs().contains(100057));
    const st_MidiInvokeConfStru stop = manager->invokeConf(ECID_GlobalStop);
    EXPECT_EQ(stop.chno, (Channel_Midi{0, 4, quint8(300 & 0xFF)}));
    EXPECT_EQ(stop.range, 0) << "a missing attribute reads as 0";
    EXPECT_EQ(stop.rValue, 0);
    EXPECT_EQ(stop.valType, 1);
    EXPECT_TRUE(stop.statusClr.isEmpty()) << "a short colour array gives an empty map";
    EXPECT_TRUE(manager->invokeConf(ECID_GlobalPlay) == defaults.value(ECID_GlobalPlay));

    writeText(path, "not base64 at all !!!");
    manager->loadConfig(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).chno.chn, 4);
}

// A mapping file chosen for import is read within a size limit: one beyond it (a sound mapping
// padded with a long attribute) and a pipe are refused and change nothing; the same mapping
// within the limit loads.
TEST_F(MidiFile, AMappingBeyondTheSizeLimitOrAPipeIsRefusedWithoutReading)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("import"));
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    const ZMidiExtrnalControlManager::Table defaults = manager->invokeConfs();
    const auto mapping = [](int padding) {
        ZDataPack root = midiRoot(QStringLiteral("1.0"));
        root.setValue(QStringLiteral("padding"), QByteArray(padding, 'p'));
        ZDataPack entry;
        entry.setName(QStringLiteral("cfgItem"));
        entry.setValue(QStringLiteral("invokeID"), int(ECID_GlobalStop));
        entry.setValue(QStringLiteral("chno_chn"), 6);
        root.appendChild(entry);
        return root.toBase64().toLatin1();
    };
    const QByteArray large = mapping(int(MaxExternalConfigBytes));
    ASSERT_GT(large.size(), MaxExternalConfigBytes);
    writeText(path, large);
    manager->loadConfig(path);
    EXPECT_TRUE(manager->invokeConfs() == defaults) << "a mapping beyond the limit was read";

    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    manager->loadConfig(pipe);
    EXPECT_TRUE(manager->invokeConfs() == defaults);

    writeText(path, mapping(1000));
    manager->loadConfig(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).chno.chn, 6) << "the same mapping within the limit";
}
