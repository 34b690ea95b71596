#pragma once

#include <QMutex>
#include <QString>

// The per-run log file of the player programs: "log_<dd_hh_mm_ss_zzz>.txt" in the folder given,
// one line per entry ("yyyy-MM-dd hh:mm:ss", three blanks, the text, CR LF) in the local 8-bit
// encoding; files of runs 8 or more calendar days old are swept out at opening. One logger per
// process, made and dropped on the main thread; any thread writes.
class ZFileLogger
{
public:
    // Becomes the current logger first; an empty folder makes a logger that writes nothing.
    explicit ZFileLogger(const QString &folder);
    ~ZFileLogger();
    ZFileLogger(const ZFileLogger &) = delete;
    ZFileLogger &operator=(const ZFileLogger &) = delete;

    // The process's current logger, or null.
    static ZFileLogger *current();
    // Appends one line; the file is opened and closed for each, and an entry that cannot be
    // written is dropped.
    void write(const QString &text);
    // This run's file; empty for a logger without a folder.
    QString path() const { return m_path; }

private:
    void sweep(const QString &folder);

    QMutex m_mutex;
    QString m_path;
};

// Entries in debug-stream style, each item followed by one blank: the message as it is, a text
// quoted and escaped, a flag as true or false. Nothing happens without a current logger.
void writeLog(const char *message);
void writeLog(const char *message, const QString &text);
void writeLog(const char *message, bool flag);
