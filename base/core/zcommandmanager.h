#pragma once

#include <QList>
#include <QVector>
#include <QSharedPointer>
#include <QVariant>
#include <functional>

#include "base/core/zcommandarray.h"

namespace ZCMD {

// The host a received command came from, as the network client reports it.
struct ZV_EXPORT ZCommandOrigin
{
    QString connection;   // the sender's connection name; the command is never sent back there
    int senderRole = 0;   // the sender's role: 1 controller, 2 master, 4 backup, 8 slave, 16 display
    bool authenticated = false;
};

// Tests, forwards and runs every command; main thread only, no lock. Its command list is the undo
// list, which stays empty: nothing switches recording on.
class ZV_EXPORT ZCommandManager : public ZCommandArray
{
public:
    // Built on first use, destroyed with the process's statics.
    static ZCommandManager *instance();

    // Skips silently an invalid pack or a failed precondition; forwards an outermost command
    // before its redo step; records nothing while recording is off.
    void execute(const ZCommandPtr &command);
    // Runs redo (true) or undo (false) inside the executing list.
    void runCommand(const ZCommandPtr &command, bool redo);
    // Hands type, pack and sync flags to the network when a client is loaded.
    void forwardCommand(const ZCommandPtr &command);

    // The command at the undo cursor; nothing while the undo list is empty.
    void redo() override;
    void undo() override;
    bool isDirectExecution() const override { return m_direct; }

    // The outermost running command; null when nothing runs.
    ZCommandPtr currentCommand() const;
    bool isExecuting() const { return !m_executing.isEmpty(); }
    int undoLimit() const { return m_limit; }
    bool isRecording() const { return m_recording; }
    int undoCount() const { return commands().size(); }

    // Runs a command received from another host with the direct-execution flag off.
    void executeReceived(const ZCommandPtr &command, const ZCommandOrigin &origin);
    // Whether a host may hand this host a command of these attributes.
    static bool acceptsFrom(int attributes, const ZCommandOrigin &origin, int ownRole);

    // Runs a call posted to the main thread, or holds it while a command runs (a redo that lets
    // events run would otherwise start it inside) and while earlier calls are held; held calls run
    // in order once the outermost command has ended.
    void runPosted(const std::function<void()> &call);
    int heldCount() const { return m_held.size(); }

private:
    ZCommandManager() = default;
    void releaseHeld();

    QList<std::function<void()>> m_held;
    bool m_releasePosted = false;

    int m_cursor = 0;
    int m_limit = 20;
    QVector<ZCommandPtr> m_executing;
    bool m_recording = false;
    bool m_direct = true;
    QString m_receivedFrom;
};

// Runs the command at once and returns its result, also when it did not run.
ZV_EXPORT QVariant executeCommand(ZCommandPtr command);
// Queues the command for the main thread; it merges into the last queued one when that accepts.
ZV_EXPORT void postCommand(const ZCommandPtr &command);
// Marks the command as raised by the system itself and runs it.
ZV_EXPORT void executeOutsideCommand(const ZCommandPtr &command);
// Rebuilds a received command and queues it. Dropped silently when the type is unknown, the sender
// is not an authenticated peer whose relation the class allows, or (with no project open) the
// type is not 5 or 6.
ZV_EXPORT void postCommandFromPack(int type, const ZDataPack &pack, const ZCommandOrigin &origin);
// Installs what postCommandFromPack asks to learn whether a project is open (until one is, only
// types 5 and 6 are taken); the project manager installs it at start-up.
ZV_EXPORT void setProjectOpenQuery(const std::function<bool()> &query);
// Runs the function later on the main thread.
ZV_EXPORT void postToMainThread(const std::function<void()> &function);
// The commands posted and not yet started, oldest first.
ZV_EXPORT QList<ZCommandPtr> &pendingCommands();

} // namespace ZCMD
