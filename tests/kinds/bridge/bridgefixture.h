#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "kinds/bridge/st_officemediastru.h"

// One run of the scripted player, read back from its record.
struct PlayerRun
{
    QString file;
    QString script;                // the script file it followed
    QStringList args;              // 1-based arguments, in order
    QMap<QString, QString> env;    // DISPLAY, ZV_DESKTOP, QT_QPA_PLATFORM
    QList<QPair<int, QByteArray>> received; // type and block of every frame but heartbeats
    int beats = 0;
    QString end;                   // "quit", "disconnected", "timeout", "exit", "script", "unconnected"; empty while running
    qint64 startedAt = 0;          // its first line
    qint64 connectedAt = 0;
    qint64 firstSentAfterKey = 0;  // its second write: the first frame after the key
    QList<qint64> sentAt;
    // The types received, in order.
    QList<int> types() const;
    // The block of the first frame of the type; empty when none came.
    QByteArray block(int type) const;
};

// An office item of the kind over a fresh office record of the type and the document.
template <typename Item> std::unique_ptr<Item> documentItem(int type, const QString &path)
{
    auto record = std::make_shared<st_OfficeMediaStru>();
    record->type = type;
    record->path = path;
    record->name = QFileInfo(path).fileName();
    return std::make_unique<Item>(record);
}

// The payload of an Open frame (type 1) as a document player reads it.
struct OpenMessage
{
    int mode = -1;
    QString path;
    QString argument;
};
OpenMessage readOpen(const QByteArray &block);

// A folder of player programs: the scripted player copied under the names the library starts.
class PlayerFolder
{
public:
    PlayerFolder();
    QString path() const { return m_dir.path(); }
    // Installs the program with its script (one command per entry); the name's script is
    // "<program>.script", or "<program>-<variant>.script", followed by players started with
    // ZV_PLAYER_SCRIPT=<variant> in their environment.
    void install(const QString &program, const QStringList &script, const QString &variant = QString());
    void removeProgram(const QString &program);
    QList<PlayerRun> runs(const QString &program) const;
    // Waits until that many runs of the program exist and, when asked, have ended.
    bool waitRuns(const QString &program, int count, bool ended, int timeoutMs);

private:
    QTemporaryDir m_dir;
};

// The server started on the worker with short time-outs and the programs of a PlayerFolder.
class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Restarts the server with the time-outs set.
    void setTimeouts(int identify, int start, int work, int heartbeat);
    // The time-outs for the real DocHost: it and its office suite take seconds under the
    // sanitizers, more on two busy cores, where the scripted players' short work time-out would
    // end a sound conversion.
    void setDocHostTimeouts() { setTimeouts(500, 10000, 90000, 100); }
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000);

    std::unique_ptr<PlayerFolder> players;
};
