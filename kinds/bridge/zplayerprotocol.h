#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

// The wire form shared by the library and its player programs (PageHost, DocHost): a message is
// a data-stream block (int32 type, then its payload) sent as standard Base64 followed by "<<";
// "<<" alone is the library's heartbeat. Plain functions and values; any thread.
namespace ZPlayerProtocol {

// Stream version of every block, on both sides.
constexpr int StreamVersion = QDataStream::Qt_5_12;
// The two bytes that end a frame; they never occur in Base64.
constexpr char Terminator[] = "<<";
// A server name and a transfer key: a UUID text with braces.
constexpr int KeyLength = 38;

// Message types, library to page player.
enum PageIn { PageQuit = 5, PageSetMute = 9, PageSetVisible = 10, PageChangeUrl = 11, PageWholeImage = 12,
              PageUpdateParams = 13, PageEnterSetting = 14, PageRecord = 16 };
// The largest PageRecord block (type and settings record) either side accepts.
constexpr int MaxRecordBytes = 1 << 20;
// Page player to library.
enum PageOut { PageResult = 0, PageLoadFinished = 4, PageSettingDone = 6 };
// Library to document player.
enum DocIn { DocOpen = 1, DocPrevious = 2, DocNext = 3, DocSetPage = 4, DocQuit = 5, DocStart = 6, DocStop = 7,
             DocChangeSize = 8, DocPlayPause = 15 };
// Document player to library.
enum DocOut { DocResultOk = 0, DocResultFailed = 1, DocQuitting = 2, DocPageChanged = 3, DocPlayChanged = 7 };

// A frame of the block: Base64 and the terminator.
ZV_EXPORT QByteArray frame(const QByteArray &block);
// The heartbeat frame.
ZV_EXPORT QByteArray heartbeat();
// A fresh UUID text with braces, for server names and transfer keys.
ZV_EXPORT QString newKey();
// Where the local socket of a server name lies: $XDG_RUNTIME_DIR, else the temp folder.
ZV_EXPORT QString socketPath(const QString &serverName);
// A write-only stream over the block with the protocol's version set.
ZV_EXPORT void prepare(QDataStream &stream);

// The time-outs of the library's side, in ms. One table per process; tests shorten it before
// any transfer starts.
struct ZV_EXPORT Timeouts
{
    int identify = 1000;   // from a connection to its whole key
    int start = 10000;     // from the player's start to its identified connection
    int work = 60000;      // from the player's start to its first Result
    int heartbeat = 1000;  // between two heartbeats
    int shutdown = 3000;   // the server's wait on the worker at its end
    qint64 linkLimit = qint64(256) << 20; // bytes a player may send without a terminator
};
ZV_EXPORT Timeouts timeouts();
ZV_EXPORT void setTimeouts(const Timeouts &values);

// The folder the player programs are started from: the one set here, else the one
// ZV_PLAYER_FOLDER names, else the application's folder.
ZV_EXPORT QString programFolder();
ZV_EXPORT void setProgramFolder(const QString &folder);

// The largest picture a player may send.
constexpr int MaxPictureWidth = 7680;
constexpr int MaxPictureHeight = 4320;
// A QImage in Qt's stream form (a null marker, then a PNG file) as a player sends it: the PNG
// header is read and its size checked before anything is decoded. A picture that is not a PNG or
// is over MaxPictureWidth x MaxPictureHeight leaves the image null and sets ReadCorruptData.
ZV_EXPORT void readPicture(QDataStream &stream, QImage &image);
} // namespace ZPlayerProtocol

// A message under construction: its type first, then the payload written with <<.
class ZV_EXPORT ZPlayerMessage
{
public:
    explicit ZPlayerMessage(int type);
    template <typename T> ZPlayerMessage &operator<<(const T &value)
    {
        m_stream << value;
        return *this;
    }
    // The whole frame: Base64 of the block and the terminator.
    QByteArray frame() const;
    const QByteArray &block() const { return m_block; }

private:
    QByteArray m_block;
    QDataStream m_stream;
};

// Cuts arriving bytes into frames. Bytes after the last terminator wait for the next arrival; a
// buffer that grows past its limit without a terminator is an overflow and keeps nothing.
class ZV_EXPORT ZFrameReader
{
public:
    // 256 MiB: the library's limit; players use 16 MiB.
    static constexpr qint64 LibraryLimit = qint64(256) << 20;
    static constexpr qint64 PlayerLimit = qint64(16) << 20;

    explicit ZFrameReader(qint64 limit = LibraryLimit) : m_limit(limit) {}
    // Appends bytes; false (and the buffer dropped) when the bytes without a terminator pass the limit.
    bool append(const QByteArray &bytes);
    // Takes the next frame's Base64-decoded block into *block, *empty when it was the bare
    // terminator (a heartbeat); false when no whole frame is buffered.
    bool next(QByteArray *block, bool *empty);
    bool overflowed() const { return m_overflow; }
    qint64 buffered() const { return m_buffer.size() - m_offset; }

private:
    QByteArray m_buffer;
    int m_offset = 0;
    // Where the search for the next terminator goes on.
    int m_scanned = 0;
    // Bytes after the last terminator seen.
    qint64 m_open = 0;
    qint64 m_limit;
    bool m_overflow = false;
};
