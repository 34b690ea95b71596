// The self-test's screen and output operations (add, delete, re-order, reshape) and its project
// and synchronisation operations (new, open, delete, the real stage's start by host role).
#include "surfaces/selftest/zautomatictestingdlg.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVector>

#include "model/stage/st_monitorinfostru.h"
#include "model/project/document/st_recentprojectstru.h"
#include "base/core/zfileinimanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/selftest/zselftestrandom.h"
#include "surfaces/selftest/zselftestshared.h"
#include "actions/user/zusercallerimpl.h"

namespace {

using namespace selftestops;

// The kinds of monitor the add, remove and modify operations work on.
struct MonitorKind
{
    bool screens;
    QList<ZMonitorItem *> list() const
    {
        ZMonitorManager *monitors = MonitorManagerGetter();
        return monitors ? (screens ? monitors->screenList() : monitors->monitorList()) : QList<ZMonitorItem *>();
    }
};

// The name prefix of the projects the self-test makes; only these are ever deleted by it.
const QString &ownProjectPrefix()
{
    static const QString prefix = QStringLiteral("自动化工程-");
    return prefix;
}

} // namespace

void ZAutomaticTestingDlg::addTwoMonitors(bool screens)
{
    st_MonitorInfoStru record;
    for (int round = 0; round < 2; ++round) {
        const uint32_t divisor = interval > 0 ? uint32_t(interval) : 1u;
        record.name = (screens ? QStringLiteral("屏幕") : QStringLiteral("显示口"))
                      + QString::number(randomBelow(int(ZSelfTestRandom::ticks() / divisor / 10u)));
        const int y = randomBelow(2160);
        const int x = randomBelow(3840);
        const PointRect rect = pointRectMakeRotated(PointD{double(x), double(y)}, 0.0f, record.width, record.height);
        record.position = rect;
        record.posInSrceenMangeDlg = rect;
        record.bClosed = false;
        if (screens)
            user()->addScreen(QString(), record);
        else
            user()->addMonitor(QString(), record);
    }
}

void ZAutomaticTestingDlg::removeFirstMonitors(const QList<ZMonitorItem *> &monitors)
{
    QList<ZMonitorItem *> copy = monitors;
    int removed = 0;
    while (!copy.isEmpty()) {
        user()->removeMonitor(copy.takeFirst()->guid());
        ++removed;
        if (removed >= copy.size() || removed >= 30)
            break;
    }
}

void ZAutomaticTestingDlg::testAddOutputs()
{
    appendLog(QStringLiteral("添加显示口..."));
    if (!guard())
        return;
    const QList<ZMonitorItem *> outputs = MonitorKind{false}.list();
    if (outputs.size() <= 50) {
        appendLog(QStringLiteral("添加2个显示口..."));
        addTwoMonitors(false);
        return;
    }
    appendLog(QStringLiteral("添加显示口...显示口个数超过50,先删除一部分"));
    removeFirstMonitors(outputs);
}

void ZAutomaticTestingDlg::testAddScreens()
{
    appendLog(QStringLiteral("添加屏幕..."));
    if (!guard())
        return;
    const QList<ZMonitorItem *> screens = MonitorKind{true}.list();
    if (screens.size() < 50) {
        appendLog(QStringLiteral("添加2个屏幕..."));
        addTwoMonitors(true);
        return;
    }
    appendLog(QStringLiteral("屏幕数量超过50个...先删除一些"));
    removeFirstMonitors(screens);
}

void ZAutomaticTestingDlg::testDeleteOutputs()
{
    const MonitorKind kind{false};
    const int n = kind.list().size();
    const int k = qMin(n, 5);
    appendLog(QStringLiteral("删除显示口...删除个数") + QString::number(k));
    if (!guard())
        return;
    for (int round = 0; round < k; ++round) {
        const QList<ZMonitorItem *> now = kind.list();
        if (!now.isEmpty())
            user()->removeMonitor(now.first()->guid());
    }
}

void ZAutomaticTestingDlg::testDeleteScreens()
{
    if (!guard())
        return;
    const MonitorKind kind{true};
    const int n = kind.list().size();
    const int k = qMin(n, 5);
    appendLog(QStringLiteral("删除屏幕...删除个数") + QString::number(k));
    for (int round = 0; round < k; ++round) {
        const QList<ZMonitorItem *> now = kind.list();
        if (!now.isEmpty())
            user()->removeMonitor(now.first()->guid());
    }
}

void ZAutomaticTestingDlg::testReorderScreens()
{
    if (!guard())
        return;
    const QList<ZMonitorItem *> screens = MonitorKind{true}.list();
    appendLog(QStringLiteral("调节屏幕层级关系...") + QString::number(screens.size()));
    if (screens.size() <= 1)
        return;
    QStringList guids;
    for (ZMonitorItem *screen : screens)
        guids << screen->guid();
    for (int i = 0; i < 5; ++i)
        guids.swapItemsAt(0, randomBelow(guids.size()));
    user()->updateScreenLayer(guids);
}

void ZAutomaticTestingDlg::testModifyScreensAndOutputs()
{
    appendLog(QStringLiteral("修改屏幕&显示口属性..."));
    if (!guard())
        return;
    const QList<ZMonitorItem *> screens = MonitorKind{true}.list();
    const QList<ZMonitorItem *> outputs = MonitorKind{false}.list();
    const auto reshape = [this](const QList<ZMonitorItem *> &list) {
        for (int i = 0; i < 5 && i < list.size(); ++i) {
            ZMonitorItem *item = list.at(randomBelow(list.size()));
            st_MonitorInfoStru record = item->getInfo();
            record.width = float(randomBelow(7680) + 1);
            record.height = float(randomBelow(4320) + 1);
            record.angle = float(randomBelow(360));
            const int x = randomBelow(7680);
            const int y = randomBelow(4320);
            record.posInSrceenMangeDlg =
                pointRectMakeRotated(PointD{double(x), double(y)}, record.angle, record.width, record.height);
            user()->modifyMonitor(item->guid(), record);
        }
    };
    if (!screens.isEmpty()) {
        appendLog(QStringLiteral("修改屏幕属性..."));
        reshape(screens);
    }
    if (!outputs.isEmpty()) {
        appendLog(QStringLiteral("修改显示口属性..."));
        reshape(outputs);
    }
}

// Projects

void ZAutomaticTestingDlg::testNewProject()
{
    const QVariant stored = ZFileIniManager::getValue(QStringLiteral("ProjectPath"), QVariant());
    QString folder = stored.isValid() ? stored.toString() : QString();
    if (folder.isNull())
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    folder = QDir::fromNativeSeparators(folder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QDateTime now = QDateTime::currentDateTime();
    const QString name = ownProjectPrefix() + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-')
                         + now.toString(QStringLiteral("hh-mm-ss"));
    const QString path = folder + QLatin1Char('/') + name;
    appendLog(QStringLiteral("新建工程...") + path);
    user()->newProject(path, QString());
}

void ZAutomaticTestingDlg::testOpenProject()
{
    QVector<st_RecentProjectStru> projects;
    ZProjectRecorder::instance()->projects(projects);
    if (projects.isEmpty()) {
        appendLog(QStringLiteral("打开工程...没有工程了"));
        return;
    }
    const st_RecentProjectStru &entry = projects.at(randomBelow(projects.size()));
    appendLog(QStringLiteral("打开工程...") + entry.path);
    user()->openProject(entry.path);
}

void ZAutomaticTestingDlg::testDeleteProject()
{
    QVector<st_RecentProjectStru> projects;
    ZProjectRecorder::instance()->projects(projects);
    // Only the projects this test made: the operator's shows stay whatever the run draws
    QList<int> own;
    for (int i = 0; i < projects.size(); ++i) {
        if (QFileInfo(QDir::fromNativeSeparators(projects.at(i).path)).fileName().startsWith(ownProjectPrefix()))
            own << i;
    }
    if (own.isEmpty()) {
        appendLog(QStringLiteral("删除工程...没有工程了"));
        return;
    }
    const int index = own.at(randomBelow(own.size()));
    appendLog(QStringLiteral("删除工程...") + projects.at(index).path);
    // An open project's files are never deleted: the test's own project is closed first
    if (ZProjectRecorder::instance()->isOpenProject(index))
        ZProjectManager::instance()->closeWithoutAsking();
    user()->removeRecentProject(index, true);
}

void ZAutomaticTestingDlg::testSyncByRole()
{
    switch (ZSDNetwork::instance()->ownData().role) {
    case 1:
        appendLog(QStringLiteral("同步...当前为控制端"));
        user()->startRealStage(true);
        break;
    case 2:
        appendLog(QStringLiteral("同步..."));
        user()->startRealStage(true);
        break;
    case 8:
        appendLog(QStringLiteral("同步...当前为从端"));
        user()->startRealStage(true);
        break;
    case 4:
        appendLog(QStringLiteral("同步...当前为被端,不同步"));
        break;
    case 16:
        appendLog(QStringLiteral("同步...当前为瘦客户端，不同步"));
        break;
    default:
        appendLog(QStringLiteral("同步...未知角色"));
        break;
    }
}
