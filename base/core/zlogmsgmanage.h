#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <shared_mutex>

#include "base/core/zinstance.h"

// One entry of the operation log.
struct ZV_EXPORT ZLogMsgInfo_Stru
{
    qint32 module = 0; // one bit of the module codes
    qint32 level = 0;  // 1 information, 2 warning, 4 error
    QString text;
    QDateTime time;    // when the entry was queued
    qint32 index = 0;  // position in the in-memory list when it was added
};
Q_DECLARE_METATYPE(QSharedPointer<ZLogMsgInfo_Stru>)

using ZLogMsgInfoPtr = QSharedPointer<ZLogMsgInfo_Stru>;
using ZLogMsgFilter = std::function<bool(const ZLogMsgInfoPtr &)>;

enum ZLogLevel : int { ZLogInfo = 1, ZLogWarning = 2, ZLogError = 4 };

// Translated names: "信息", "警告", "错误", "全部" for any other level.
ZV_EXPORT QString logLevelName(int level);
// Name of a module code in log lines and rows; "全部" for an unknown code (and for 1024).
ZV_EXPORT QString logModuleName(int module);
// Longer name of a module code for the viewer's filter list; empty for an unknown code.
ZV_EXPORT QString logModuleFilterName(int module);

// The application's operation log: entries queued from any thread, written one line each by a
// single writer thread into "yyyyMMddhhmmsszzz.log" files, the latest ones kept in memory for the
// log viewer (messages 2301 added, 2302 removed). Engine log lines arrive as message 2303. The
// queue is bounded (the oldest entries go, and a line says how many); the folder's log files are
// kept under a total size ("LogTotalSizeMB"), the oldest removed first.
class ZV_EXPORT ZLogMsgManage : public QObject, public Instance<ZLogMsgManage>
{
    Q_OBJECT
    friend class Instance<ZLogMsgManage>;

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kMaxEntries = 1000;
    static constexpr int kTrimmedEntries = 500;
    static constexpr qint64 kFileLimit = 0xA00000; // characters per file
    static constexpr int kKeepDays = 7;
    static constexpr int kMaxQueued = 10000;
    static constexpr qint64 kTotalLimit = qint64(200) << 20; // bytes of all log files

    // A log writing into the folder; the process-wide one uses the message-log folder and the
    // system clock. The folder is purged of old files here.
    explicit ZLogMsgManage(const QString &folder, Clock clock = Clock(), qint64 fileLimit = kFileLimit,
                           qint64 totalLimit = kTotalLimit, int queueLimit = kMaxQueued);
    ~ZLogMsgManage() override;

    virtual void info(int module, const QString &text);
    // An entry stamped with the time its caller gave (a line handed over from another thread).
    void info(int module, const QString &text, const QDateTime &at);
    virtual void warning(int module, const QString &text);
    virtual void error(int module, const QString &text);

    // Copy of the in-memory entries that pass the filter (all without one), in list order.
    QList<ZLogMsgInfoPtr> entries(const ZLogMsgFilter &filter = ZLogMsgFilter()) const;
    // Removes the in-memory entries that pass the filter, posting 2302 for each.
    void removeEntries(const ZLogMsgFilter &filter = ZLogMsgFilter());
    // Removes every in-memory entry (2302 each), then drops what is still queued.
    void clearEntries();

    // Waits, from any thread, until every queued entry has been written; false on time-out or
    // when the writer has ended with entries left.
    bool flush(int timeoutMs);
    // Records an entry even after quit (the exit watchdog's last words): queued while the writer
    // runs, appended to the current file once it has ended; waits at most timeoutMs.
    void writeFinal(int level, int module, const QString &text, int timeoutMs);
    // The file line of an entry: time, level, module and text, each followed by a tab, then "\n".
    static QString formatLine(const ZLogMsgInfo_Stru &entry);
    bool isStopping() const { return m_stopping.load(); }
    bool writerFinished() const { return m_writerFinished.load(); }

    QString folder() const { return m_folder; }
    // Path of the file being written; empty before the first line.
    QString currentFilePath() const;

public slots:
    // Writes the end line, stops taking entries and waits up to 1000 ms for the writer.
    void onAboutToQuit();

protected:
    void customEvent(QEvent *event) override;

private:
    ZLogMsgManage();
    void start();
    void enqueue(int level, int module, const QString &text, const QDateTime &at = QDateTime());
    void purgeOldFiles();
    // Removes the oldest log files but the current (just opened) one until the others leave it
    // room to reach its own limit within the total.
    void trimFolder();
    // The line that tells how many queued entries were dropped.
    ZLogMsgInfoPtr droppedNote(quint64 dropped) const;
    void writerLoop();
    void writeLine(const ZLogMsgInfoPtr &entry);
    void addToEntries(const ZLogMsgInfoPtr &entry);
    void stopWriter();
    // Ends the process-wide log's writer (the application object's post routine, main thread).
    static void stopProcessLog();
    QDateTime now() const;

    QList<ZLogMsgInfoPtr> m_entries;
    // A standard lock: the race checker follows it (QReadWriteLock locks inside QtCore)
    mutable std::shared_mutex m_entriesLock;

    QList<ZLogMsgInfoPtr> m_queue;
    mutable QMutex m_queueMutex;
    QWaitCondition m_queueChanged; // an entry arrived or the writer must stop
    QWaitCondition m_queueIdle;    // the writer has nothing left to write
    bool m_writing = false;        // under m_queueMutex

    QThreadPool m_pool;
    QFile m_file;                  // writer thread only
    quint64 m_written = 0;         // writer thread only
    QString m_currentPath;         // under m_queueMutex
    QString m_folder;
    Clock m_clock;
    qint64 m_fileLimit = kFileLimit;
    qint64 m_totalLimit = kTotalLimit;
    int m_queueLimit = kMaxQueued;
    quint64 m_dropped = 0;         // under m_queueMutex
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_writerFinished{false};
    bool m_openFailureReported = false; // writer thread only
};
