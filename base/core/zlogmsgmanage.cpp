#include "base/core/zlogmsgmanage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zcrashhandler.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"

namespace zlogmsgmanage {

const char kEngineSeparator[] = "*####*";
const int kEngineModule = 2048;

// The process-wide log while it lives: its writer is joined when the application object goes,
// also in a program that returns from main without quitting its event loop
std::atomic<ZLogMsgManage *> g_processLog{nullptr};

struct ModuleName
{
    int code;
    const char *name;
    const char *filterName;
};

const ModuleName kModules[] = {
    {1, QT_TRANSLATE_NOOP("ZLogMsgManage", "全局"), QT_TRANSLATE_NOOP("ZLogMsgManage", "全局操作")},
    {2, QT_TRANSLATE_NOOP("ZLogMsgManage", "工程"), QT_TRANSLATE_NOOP("ZLogMsgManage", "工程操作")},
    {4, QT_TRANSLATE_NOOP("ZLogMsgManage", "媒体"), QT_TRANSLATE_NOOP("ZLogMsgManage", "媒体资源操作")},
    {8, QT_TRANSLATE_NOOP("ZLogMsgManage", "预案"), QT_TRANSLATE_NOOP("ZLogMsgManage", "预案操作")},
    {16, QT_TRANSLATE_NOOP("ZLogMsgManage", "节目"), QT_TRANSLATE_NOOP("ZLogMsgManage", "节目操作")},
    {32, QT_TRANSLATE_NOOP("ZLogMsgManage", "节目文件"), QT_TRANSLATE_NOOP("ZLogMsgManage", "节目文件操作")},
    {64, QT_TRANSLATE_NOOP("ZLogMsgManage", "画布"), QT_TRANSLATE_NOOP("ZLogMsgManage", "画布操作")},
    {128, QT_TRANSLATE_NOOP("ZLogMsgManage", "屏幕管理"), QT_TRANSLATE_NOOP("ZLogMsgManage", "屏幕管理操作")},
    {256, QT_TRANSLATE_NOOP("ZLogMsgManage", "主从"), QT_TRANSLATE_NOOP("ZLogMsgManage", "主从操作")},
    {512, QT_TRANSLATE_NOOP("ZLogMsgManage", "主备"), QT_TRANSLATE_NOOP("ZLogMsgManage", "主备操作")},
    // File transfer has no name of its own in lines and rows
    {1024, QT_TRANSLATE_NOOP("ZLogMsgManage", "全部"), QT_TRANSLATE_NOOP("ZLogMsgManage", "文件传输操作")},
    {2048, QT_TRANSLATE_NOOP("ZLogMsgManage", "内核"), QT_TRANSLATE_NOOP("ZLogMsgManage", "内核操作")},
    {4096, QT_TRANSLATE_NOOP("ZLogMsgManage", "Zeta协控"), QT_TRANSLATE_NOOP("ZLogMsgManage", "Zeta协控")},
};

QString translated(const char *text)
{
    return QCoreApplication::translate("ZLogMsgManage", text);
}

int registerEntryType()
{
    return qRegisterMetaType<QSharedPointer<ZLogMsgInfo_Stru>>("QSharedPointer<ZLogMsgInfo_Stru>");
}

// The "LogTotalSizeMB" setting in bytes; the default when the settings are gone or it is not positive.
qint64 configuredTotalLimit()
{
    ZConfiger *settings = ZConfiger::instance();
    const int megabytes = settings ? settings->getConfigInt(QStringLiteral("LogTotalSizeMB")) : 0;
    return megabytes > 0 ? qint64(megabytes) << 20 : ZLogMsgManage::kTotalLimit;
}
} // namespace zlogmsgmanage

QString logLevelName(int level)
{
    switch (level) {
    case ZLogInfo:
        return zlogmsgmanage::translated(QT_TRANSLATE_NOOP("ZLogMsgManage", "信息"));
    case ZLogWarning:
        return zlogmsgmanage::translated(QT_TRANSLATE_NOOP("ZLogMsgManage", "警告"));
    case ZLogError:
        return zlogmsgmanage::translated(QT_TRANSLATE_NOOP("ZLogMsgManage", "错误"));
    default:
        return zlogmsgmanage::translated(QT_TRANSLATE_NOOP("ZLogMsgManage", "全部"));
    }
}

QString logModuleName(int module)
{
    for (const zlogmsgmanage::ModuleName &m : zlogmsgmanage::kModules) {
        if (m.code == module)
            return zlogmsgmanage::translated(m.name);
    }
    return zlogmsgmanage::translated(QT_TRANSLATE_NOOP("ZLogMsgManage", "全部"));
}

QString logModuleFilterName(int module)
{
    for (const zlogmsgmanage::ModuleName &m : zlogmsgmanage::kModules) {
        if (m.code == module)
            return zlogmsgmanage::translated(m.filterName);
    }
    return QString();
}

ZLogMsgManage::ZLogMsgManage()
    : ZLogMsgManage(ZConfiger::getDefaultMsgLogPath(), Clock(), kFileLimit, zlogmsgmanage::configuredTotalLimit())
{
    zlogmsgmanage::g_processLog.store(this);
    qAddPostRoutine(&ZLogMsgManage::stopProcessLog);
}

ZLogMsgManage::ZLogMsgManage(const QString &folder, Clock clock, qint64 fileLimit, qint64 totalLimit, int queueLimit)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
    , m_clock(std::move(clock))
    , m_fileLimit(fileLimit > 0 ? fileLimit : kFileLimit)
    , m_totalLimit(totalLimit > 0 ? totalLimit : kTotalLimit)
    , m_queueLimit(queueLimit > 0 ? queueLimit : kMaxQueued)
{
    autoRelease = true;
    zlogmsgmanage::registerEntryType();
    QDir().mkpath(m_folder);
    purgeOldFiles();
    start();
}

ZLogMsgManage::~ZLogMsgManage()
{
    ZLogMsgManage *self = this;
    zlogmsgmanage::g_processLog.compare_exchange_strong(self, nullptr);
    stopWriter();
    m_pool.waitForDone();
}

QDateTime ZLogMsgManage::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void ZLogMsgManage::start()
{
    m_pool.setMaxThreadCount(1);
    // Made here on the constructing thread, so that its receivers' thread is the main one.
    ZMsgEngine::instance()->subscribe(this, ZMsg::EngineLogLine);
    m_pool.start([this]() { writerLoop(); });
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ZLogMsgManage::onAboutToQuit);
}

void ZLogMsgManage::purgeOldFiles()
{
    const QDateTime current = now();
    const QFileInfoList files = QDir(m_folder).entryInfoList(QStringList{QStringLiteral("*.log")},
                                                             QDir::Files | QDir::Readable);
    for (const QFileInfo &file : files) {
        QDateTime created = file.birthTime();
        if (!created.isValid())
            created = file.lastModified();
        if (created.daysTo(current) > kKeepDays)
            QFile::remove(file.absoluteFilePath());
    }
}

void ZLogMsgManage::trimFolder()
{
    // File names are their opening times: name order is age order
    const QFileInfoList files = QDir(m_folder).entryInfoList(QStringList{QStringLiteral("*.log")}, QDir::Files,
                                                             QDir::Name);
    qint64 total = 0;
    for (const QFileInfo &file : files)
        total += file.size();
    const QString current = m_file.fileName();
    // Room is left for the file just opened to reach its own limit
    const qint64 keep = m_totalLimit > m_fileLimit ? m_totalLimit - m_fileLimit : 0;
    for (const QFileInfo &file : files) {
        if (total <= keep)
            break;
        if (file.absoluteFilePath() == QFileInfo(current).absoluteFilePath())
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}

void ZLogMsgManage::info(int module, const QString &text)
{
    enqueue(ZLogInfo, module, text);
}

void ZLogMsgManage::info(int module, const QString &text, const QDateTime &at)
{
    enqueue(ZLogInfo, module, text, at);
}

void ZLogMsgManage::warning(int module, const QString &text)
{
    enqueue(ZLogWarning, module, text);
}

void ZLogMsgManage::error(int module, const QString &text)
{
    enqueue(ZLogError, module, text);
}

void ZLogMsgManage::enqueue(int level, int module, const QString &text, const QDateTime &at)
{
    auto entry = ZLogMsgInfoPtr::create();
    entry->module = module;
    entry->level = level;
    entry->text = text;
    entry->time = at.isValid() ? at : now();
    QMutexLocker lock(&m_queueMutex);
    if (m_stopping.load())
        return;
    // A writer that cannot keep up loses the oldest entries, never the memory of the process
    while (m_queue.size() >= m_queueLimit) {
        m_queue.removeFirst();
        ++m_dropped;
    }
    m_queue.append(entry);
    m_queueChanged.wakeAll();
}

ZLogMsgInfoPtr ZLogMsgManage::droppedNote(quint64 dropped) const
{
    auto note = ZLogMsgInfoPtr::create();
    note->module = 1;
    note->level = ZLogWarning;
    note->text = QCoreApplication::translate("ZLogMsgManage", "日志队列已满，丢弃了 %1 条较早的日志").arg(dropped);
    note->time = now();
    return note;
}

void ZLogMsgManage::writerLoop()
{
    prepareThreadForCrashReports();
    for (;;) {
        ZLogMsgInfoPtr entry;
        quint64 dropped = 0;
        {
            QMutexLocker lock(&m_queueMutex);
            while (m_queue.isEmpty()) {
                m_writing = false;
                m_queueIdle.wakeAll();
                if (m_stopping.load()) {
                    m_writerFinished.store(true);
                    return;
                }
                m_queueChanged.wait(&m_queueMutex, 200);
            }
            entry = m_queue.takeFirst();
            m_writing = true;
            dropped = m_dropped;
            m_dropped = 0;
        }
        if (dropped > 0) {
            const ZLogMsgInfoPtr note = droppedNote(dropped);
            writeLine(note);
            addToEntries(note);
        }
        writeLine(entry);
        addToEntries(entry);
    }
}

QString ZLogMsgManage::formatLine(const ZLogMsgInfo_Stru &entry)
{
    return QStringList{entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")), logLevelName(entry.level),
                       logModuleName(entry.module), entry.text, QStringLiteral("\n")}
        .join(QLatin1Char('\t'));
}

void ZLogMsgManage::writeLine(const ZLogMsgInfoPtr &entry)
{
    const QString line = formatLine(*entry);
    if (line.isEmpty())
        return;
    bool closed = false;
    if (m_written >= quint64(m_fileLimit)) {
        if (m_file.isOpen())
            m_file.close();
        closed = true;
    }
    if (m_written == 0 || closed || !m_file.isOpen()) {
        m_file.close();
        const QString path = m_folder + now().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".log");
        m_file.setFileName(path);
        m_written = 0;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            if (!m_openFailureReported)
                qWarning("Log file %s cannot be opened: %s", qPrintable(path), qPrintable(m_file.errorString()));
            m_openFailureReported = true;
            return;
        }
        {
            QMutexLocker lock(&m_queueMutex);
            m_currentPath = path;
        }
        trimFolder();
    }
    {
        QTextStream stream(&m_file);
        stream.setCodec("UTF-8");
        stream << line;
    }
    m_written += quint64(line.length());
}

void ZLogMsgManage::addToEntries(const ZLogMsgInfoPtr &entry)
{
    std::unique_lock<std::shared_mutex> lock(m_entriesLock);
    ZMsgEngine *engine = ZMsgEngine::instance();
    if (m_entries.size() >= kMaxEntries) {
        while (m_entries.size() > kTrimmedEntries) {
            ZLogMsgInfoPtr removed = m_entries.takeFirst();
            if (engine)
                zmsg::post<ZMsg::EntryRemoved>(this, removed);
        }
    }
    // The entry that caused a trim is kept as well, so that the viewer still shows it.
    entry->index = m_entries.size();
    m_entries.append(entry);
    if (engine)
        zmsg::post<ZMsg::EntryAdded>(this, entry);
}

QList<ZLogMsgInfoPtr> ZLogMsgManage::entries(const ZLogMsgFilter &filter) const
{
    std::shared_lock<std::shared_mutex> lock(m_entriesLock);
    if (!filter)
        return m_entries;
    QList<ZLogMsgInfoPtr> passed;
    for (const ZLogMsgInfoPtr &entry : m_entries) {
        if (filter(entry))
            passed.append(entry);
    }
    return passed;
}

void ZLogMsgManage::removeEntries(const ZLogMsgFilter &filter)
{
    std::unique_lock<std::shared_mutex> lock(m_entriesLock);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!filter || filter(*it)) {
            if (engine)
                zmsg::post<ZMsg::EntryRemoved>(this, *it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ZLogMsgManage::clearEntries()
{
    removeEntries();
    QMutexLocker lock(&m_queueMutex);
    m_queue.clear();
    m_queueIdle.wakeAll();
}

bool ZLogMsgManage::flush(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_queueMutex);
    while ((!m_queue.isEmpty() || m_writing) && !m_writerFinished.load()) {
        if (!m_queueIdle.wait(&m_queueMutex, deadline))
            break;
    }
    return m_queue.isEmpty() && !m_writing;
}

void ZLogMsgManage::writeFinal(int level, int module, const QString &text, int timeoutMs)
{
    if (!m_stopping.load()) {
        enqueue(level, module, text);
        if (flush(timeoutMs))
            return;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (!m_writerFinished.load() && !deadline.hasExpired())
        flush(int(qMax<qint64>(1, deadline.remainingTime())));
    if (!m_writerFinished.load())
        return;
    // The writer has ended: nobody else touches the files now
    ZLogMsgInfo_Stru entry;
    entry.level = level;
    entry.module = module;
    entry.text = text;
    entry.time = now();
    QString path = currentFilePath();
    if (path.isEmpty())
        path = m_folder + entry.time.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".log");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << formatLine(entry);
    }
}

QString ZLogMsgManage::currentFilePath() const
{
    QMutexLocker lock(&m_queueMutex);
    return m_currentPath;
}

void ZLogMsgManage::stopWriter()
{
    QMutexLocker lock(&m_queueMutex);
    m_stopping.store(true);
    m_queueChanged.wakeAll();
}

void ZLogMsgManage::stopProcessLog()
{
    // A writer left running would still format lines while the libraries unload
    if (ZLogMsgManage *log = zlogmsgmanage::g_processLog.load()) {
        log->stopWriter();
        log->m_pool.waitForDone(2000);
    }
}

void ZLogMsgManage::onAboutToQuit()
{
    if (m_stopping.load())
        return;
    info(2, QStringLiteral("ZLogMsgManage::onAboutToQuit######^_^ END ^_^#######"));
    stopWriter();
    if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->waitUntil(1000, [this]() { return m_writerFinished.load(); }, QEventLoop::ExcludeUserInputEvents);
    clearEntries();
}

void ZLogMsgManage::customEvent(QEvent *event)
{
    const std::optional<QString> message = zmsg::read<ZMsg::EngineLogLine>(event);
    if (!message)
        return;
    const QStringList parts = message->split(QLatin1String(zlogmsgmanage::kEngineSeparator));
    if (parts.size() < 2)
        return;
    bool ok = false;
    const int level = parts.at(0).toInt(&ok, 10);
    if (!ok || (level != ZLogInfo && level != ZLogWarning && level != ZLogError))
        return;
    enqueue(level, zlogmsgmanage::kEngineModule, parts.at(1));
}
