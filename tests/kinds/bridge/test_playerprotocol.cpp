// The wire form: frames, the frame reader's cutting and limits, and the byte form of messages.
#include <QDataStream>
#include <QDir>
#include <QRect>
#include <gtest/gtest.h>

#include "model/media/browserparams.h"
#include "kinds/bridge/zplayerprotocol.h"

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QList<QByteArray> cut(ZFrameReader &reader, const QList<QByteArray> &arrivals, int *heartbeats = nullptr)
{
    QList<QByteArray> blocks;
    for (const QByteArray &bytes : arrivals) {
        EXPECT_TRUE(reader.append(bytes));
        QByteArray block;
        bool empty = false;
        while (reader.next(&block, &empty)) {
            if (empty && heartbeats)
                ++*heartbeats;
            else
                blocks << block;
        }
    }
    return blocks;
}
} // namespace

TEST(PlayerProtocol, MessagesHaveTheirExactBytesOnTheWire)
{
    struct Case
    {
        const char *name;
        QByteArray block;
        QByteArray expected;
    };
    BrowserParams params;
    params.urls = QStringList{QStringLiteral("a")};
    params.url = QStringLiteral("a");
    const QList<Case> cases = {
        {"quit", ZPlayerMessage(5).block(), hex("00000005")},
        {"mute", (ZPlayerMessage(9) << true).block(), hex("0000000901")},
        {"url", (ZPlayerMessage(11) << QStringLiteral("ab")).block(), hex("0000000b0000000400610062")},
        {"page", (ZPlayerMessage(4) << qint32(-2)).block(), hex("00000004fffffffe")},
        {"size", (ZPlayerMessage(8) << QSize(1280, 720)).block(), hex("00000008000005000000" "02d0")},
        {"null text", (ZPlayerMessage(0) << QString()).block(), hex("00000000ffffffff")},
        {"player quit", (ZPlayerMessage(2) << "").block(), hex("000000020000000100")},
        {"open", (ZPlayerMessage(1) << qint32(3) << QStringLiteral("p") << QStringLiteral("k|u|1,2,3,1")).block(),
         hex("00000001000000030000000200700000001600" "6b007c0075007c0031002c0032002c0033002c0031")},
        {"settings", (ZPlayerMessage(13) << params).block(),
         hex("0000000d" "00000000000000000000" "03bf" "00000239" "00" "00000001" "000000020061" "000000020061"
             "0000000e00640065006600610075006c0074" "01" "0000078000000438")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.block.toHex(), c.expected.toHex()) << c.name;
    EXPECT_EQ(ZPlayerMessage(5).frame(), QByteArray("AAAABQ==<<"));
    EXPECT_EQ(ZPlayerProtocol::heartbeat(), QByteArray("<<"));
    // Standard Base64: '+' and '/' where the bytes ask for them.
    EXPECT_EQ(ZPlayerProtocol::frame(hex("fbff")), QByteArray("+/8=<<"));
}

TEST(PlayerProtocol, TheReaderCutsSplitJoinedAndEmptyFramesInOrder)
{
    const QByteArray one = (ZPlayerMessage(3) << QStringLiteral("1")).frame();
    const QByteArray two = (ZPlayerMessage(3) << QStringLiteral("2")).frame();
    {
        ZFrameReader reader;
        EXPECT_EQ(cut(reader, {one + two}), (QList<QByteArray>{QByteArray::fromBase64(one.chopped(2)), QByteArray::fromBase64(two.chopped(2))}));
    }
    {
        // Split in three, the terminator itself across two arrivals.
        ZFrameReader reader;
        const QList<QByteArray> blocks = cut(reader, {one.left(3), one.mid(3, one.size() - 4), one.right(1)});
        ASSERT_EQ(blocks.size(), 1);
        EXPECT_EQ(blocks.first(), QByteArray::fromBase64(one.chopped(2)));
        EXPECT_EQ(reader.buffered(), 0);
    }
    {
        ZFrameReader reader;
        int beats = 0;
        const QList<QByteArray> blocks = cut(reader, {"<<" + one + "<<<<", two.left(5)}, &beats);
        EXPECT_EQ(beats, 3);
        EXPECT_EQ(blocks.size(), 1);
        EXPECT_EQ(reader.buffered(), 5) << "the start of the next frame waits";
    }
}

TEST(PlayerProtocol, ALinkThatNeverEndsItsFrameIsCutOffAtItsLimit)
{
    ZFrameReader reader(1024);
    EXPECT_TRUE(reader.append(QByteArray(1000, 'A')));
    EXPECT_TRUE(reader.append(QByteArray(24, 'A')));
    EXPECT_FALSE(reader.append(QByteArray(1, 'A')));
    EXPECT_TRUE(reader.overflowed());
    EXPECT_FALSE(reader.append(QByteArray("<<")));
    EXPECT_FALSE(reader.next(nullptr, nullptr));

    // Whole frames never count: only what follows the last terminator.
    ZFrameReader steady(1024);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(steady.append(QByteArray(600, 'A') + "<<"));
        QByteArray block;
        bool empty;
        EXPECT_TRUE(steady.next(&block, &empty));
    }
    EXPECT_EQ(ZFrameReader::LibraryLimit, qint64(256) * 1024 * 1024);
    EXPECT_EQ(ZFrameReader::PlayerLimit, qint64(16) * 1024 * 1024);
}

// The library's own table, before any test shortens it.
TEST(PlayerProtocol, TheLibrarysTimeOutsAreTheProtocols)
{
    const ZPlayerProtocol::Timeouts table;
    EXPECT_EQ(table.identify, 1000);
    EXPECT_EQ(table.start, 10000);
    EXPECT_EQ(table.work, 60000);
    EXPECT_EQ(table.heartbeat, 1000);
    EXPECT_EQ(table.shutdown, 3000);
    EXPECT_EQ(table.linkLimit, ZFrameReader::LibraryLimit);
    EXPECT_EQ(ZPlayerProtocol::timeouts().work, 60000) << "in force unless a test sets another";
}

TEST(PlayerProtocol, NamesAndKeysAreBracedUuidsAndTheSocketLiesInTheRuntimeFolder)
{
    const QString key = ZPlayerProtocol::newKey();
    EXPECT_EQ(key.size(), ZPlayerProtocol::KeyLength);
    EXPECT_TRUE(key.startsWith(QLatin1Char('{')) && key.endsWith(QLatin1Char('}')));
    EXPECT_NE(ZPlayerProtocol::newKey(), key);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(ZPlayerProtocol::socketPath(key), QDir(runtime).filePath(key));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ZPlayerProtocol::socketPath(key), QDir(QDir::tempPath()).filePath(key));
    qputenv("XDG_RUNTIME_DIR", saved);
}

// A settings record is outside input (a player's SettingDone, a project's data pack): a page count
// far beyond the bytes that follow reads as an empty list, without making room for it first.
TEST(PlayerProtocol, ASettingsRecordClaimingAVastPageListReadsEmpty)
{
    for (const quint32 count : {0x7fffffffu, 0x10000000u, 0xffffffffu}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << QRect(1, 2, 30, 40) << true << count << QStringLiteral("one page");
        const BrowserParams params = BrowserParams::fromBase64(QString::fromLatin1(bytes.toBase64()));
        EXPECT_EQ(params.windowRect, QRect(1, 2, 30, 40)) << count;
        EXPECT_TRUE(params.urls.isEmpty()) << count;
        EXPECT_TRUE(params.url.isEmpty()) << count;
    }
}
