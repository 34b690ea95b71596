#include "model/project/schedule/zscheduledmanager.h"

#include <QEvent>
#include <QLocale>

#include "base/core/zmessages.h"
#include "base/core/zinstalledhook.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/project/schedule/zscheduledtaskthread.h"
#include "model/media/zmediatypes.h"

namespace {
const char kExecTimeForm[] = "ddd MMM d HH:mm:ss yyyy";
const char kTaskDateForm[] = "yyyy-MM-dd";
constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kPreplanMediaType = MT_PrePlan;

int secondsOfDay(const QTime &time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}
} // namespace

ZScheduledManager::ZScheduledManager()
    : m_thread(new ZScheduledTaskThread)
    , m_clock([]() { return QDateTime::currentDateTime(); })
{
    autoRelease = true;
    connect(m_thread, &ZScheduledTaskThread::checkProjects, this, &ZScheduledManager::checkProjects);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectClosed);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ItemRenamed);
}

ZScheduledManager::~ZScheduledManager()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
    delete m_thread;
    m_rows.clear();
}

void ZScheduledManager::setClock(const std::function<QDateTime()> &clock)
{
    m_clock = clock ? clock : std::function<QDateTime()>([]() { return QDateTime::currentDateTime(); });
}

bool ZScheduledManager::isChecking() const
{
    return m_thread->isChecking();
}

QString ZScheduledManager::execTimeText(const QDateTime &time)
{
    return QLocale::c().toString(time, QLatin1String(kExecTimeForm));
}

QDateTime ZScheduledManager::execTimeFromText(const QString &text)
{
    const QString form = QLatin1String(kExecTimeForm);
    for (const QLocale &locale : {QLocale::c(), QLocale::system(), QLocale(QLocale::Chinese, QLocale::China)}) {
        const QDateTime time = locale.toDateTime(text, form);
        if (time.isValid())
            return time;
    }
    return QDateTime::fromString(text, Qt::TextDate);
}

ZDataPack ZScheduledManager::pack() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("ScheduledTasks"));
    for (const st_ScheduledTaskRowStru &row : m_rows) {
        const st_ScheduledTaskStru &task = row.task;
        QStringList week;
        for (int i = 0; i < 7; ++i) {
            if (task.weekdays[size_t(i)])
                week << QString::number(i);
        }
        ZDataPack item;
        item.setName(QStringLiteral("task"));
        item.setValue(QStringLiteral("name"), task.name);
        item.setValue(QStringLiteral("content"), task.content);
        item.setValue(QStringLiteral("exectime"), execTimeText(task.execTime));
        item.setValue(QStringLiteral("startDate"), task.startDate.toString(QLatin1String(kTaskDateForm)));
        item.setValue(QStringLiteral("endDate"), task.endDate.toString(QLatin1String(kTaskDateForm)));
        item.setValue(QStringLiteral("resourceid"), task.resourceId);
        item.setValue(QStringLiteral("bHaveDateLimite"), task.dateLimit);
        item.setValue(QStringLiteral("bHaveWeekLimite"), task.weekLimit);
        item.setValue(QStringLiteral("week"), week.join(QLatin1Char(' ')));
        pack.appendChild(item);
    }
    return pack;
}

void ZScheduledManager::loadPack(const ZDataPack &pack)
{
    m_rows.clear();
    for (const ZDataPack &item : pack.children()) {
        st_ScheduledTaskStru task;
        task.name = item.value(QStringLiteral("name")).toString();
        task.content = item.value(QStringLiteral("content")).toString();
        task.execTime = execTimeFromText(item.value(QStringLiteral("exectime")).toString());
        task.startDate = QDate::fromString(item.value(QStringLiteral("startDate")).toString(), QLatin1String(kTaskDateForm));
        task.endDate = QDate::fromString(item.value(QStringLiteral("endDate")).toString(), QLatin1String(kTaskDateForm));
        task.resourceId = item.value(QStringLiteral("resourceid")).toString();
        task.dateLimit = item.value(QStringLiteral("bHaveDateLimite")).toBool();
        task.weekLimit = item.value(QStringLiteral("bHaveWeekLimite")).toBool();
        const QStringList week = item.value(QStringLiteral("week")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &part : week) {
            bool ok = false;
            const int day = part.toInt(&ok);
            if (ok && day >= 0 && day < 7)
                task.weekdays[size_t(day)] = true;
        }
        st_ScheduledTaskRowStru row;
        row.fromTask(task);
        m_rows.append(row);
    }
    // The start box left ticked: the opened project's tasks are checked from now on, on any host,
    // as ticking it does
    if (!m_rows.isEmpty() && ZConfiger::instance()->getConfigInt(QStringLiteral("autoStart")) != 0)
        m_thread->startChecking();
}

void ZScheduledManager::addTask(const st_ScheduledTaskRowStru &row)
{
    m_rows.append(row);
    startIfEnabled();
}

void ZScheduledManager::replaceTask(const st_ScheduledTaskRowStru &row, int index)
{
    if (index >= 0 && index < m_rows.size())
        m_rows[index] = row;
}

void ZScheduledManager::removeTask(int index)
{
    if (index >= 0 && index < m_rows.size())
        m_rows.removeAt(index);
}

void ZScheduledManager::removeAllTasks()
{
    m_rows.clear();
}

void ZScheduledManager::startIfEnabled()
{
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) == 2
        && config->getConfigInt(QStringLiteral("autoStart")) != 0 && !m_rows.isEmpty())
        m_thread->startChecking();
}

void ZScheduledManager::onStart(int state)
{
    if (state == Qt::Checked) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("autoStart"), 1);
        m_thread->startChecking();
    } else if (state == Qt::Unchecked) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("autoStart"), 0);
        m_thread->stopChecking();
    }
}

bool ZScheduledManager::checkTask(const st_ScheduledTaskRowStru &row, const QDateTime &now)
{
    const QTime execTime = row.task.execTime.time();
    if (!row.task.execTime.isValid() || !execTime.isValid())
        return false;
    const int nowSeconds = secondsOfDay(now.time());
    // The nearest occurrence of the task's time of day, which may lie across midnight.
    int difference = (secondsOfDay(execTime) - nowSeconds) % kSecondsPerDay;
    if (difference > kSecondsPerDay / 2)
        difference -= kSecondsPerDay;
    else if (difference < -kSecondsPerDay / 2)
        difference += kSecondsPerDay;
    if (qAbs(difference) >= MatchWindowSeconds)
        return false;
    const int dueSeconds = nowSeconds + difference;
    const QDate day = now.date().addDays(dueSeconds < 0 ? -1 : (dueSeconds >= kSecondsPerDay ? 1 : 0));
    if (row.task.dateLimit && (day < row.task.startDate || day > row.task.endDate))
        return false;
    if (row.task.weekLimit && !row.task.weekdays[size_t(day.dayOfWeek() - 1)])
        return false;
    return true;
}

void ZScheduledManager::checkProjects()
{
    m_matched = false;
    if (m_rows.isEmpty())
        return;
    const QDateTime now = m_clock();
    for (const st_ScheduledTaskRowStru &row : qAsConst(m_rows)) {
        if (checkTask(row, now)) {
            m_matched = true;
            m_candidate = row;
        }
    }
    if (!m_matched) {
        m_lastFired = st_ScheduledTaskRowStru();
        return;
    }
    if (m_candidate.sameAs(m_lastFired))
        return;
    m_lastFired = m_candidate;
    zmsg::post<ZMsg::OpenScheduledPreplan>(nullptr, m_candidate.resourceId.toLocal8Bit(), true);
}

void ZScheduledManager::renamePreplan(const QString &guid)
{
    // Only a pre-plan still alive in the registry renames its tasks.
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    if (guid.isEmpty() || !item || item->mediaType() != kPreplanMediaType)
        return;
    for (st_ScheduledTaskRowStru &row : m_rows) {
        if (row.resourceId == guid) {
            row.name = item->name();
            row.task.name = item->name();
        }
    }
}

void ZScheduledManager::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::ProjectClosed) {
        m_thread->stopChecking();
        m_rows.clear();
        return;
    }
    if (int(event->type()) == ZMsg::ItemRenamed) {
        // The item renames itself and tells at once: it is alive here
        if (ZMediaItemBase *item = zmsg::read<ZMsg::ItemRenamed>(event))
            renamePreplan(item->guid());
        return;
    }
    QObject::customEvent(event);
}

namespace zscheduledmanager {
using DialogRunner = ZInstalledHook<ScheduledTaskDialogRunner>;
} // namespace zscheduledmanager

void installScheduledTaskDialogRunner(ScheduledTaskDialogRunner runner)
{
    zscheduledmanager::DialogRunner::install(runner);
}

void ZScheduledManager::showTaskDialog()
{
    if (const ScheduledTaskDialogRunner run = zscheduledmanager::DialogRunner::get())
        run(this);
}
