#include "surfaces/selftest/zautomatictestingdlg.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <limits>

#include "model/media/st_mediainfostru.h"
#include "model/show/st_programfileinfostru.h"
#include "surfaces/selftest/zautomatictestingform.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/selftest/zselftestrandom.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace {

// The log's line counter, kept across clearings by the button.
int g_logLines = 0;

} // namespace

ZAutomaticTestingDlg::ZAutomaticTestingDlg(QWidget *parent)
    : ZDialogContentBase(parent)
{
    buildForm();
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(QStringLiteral("background-color:#2A2E3A;"));
    timer = new QTimer(this);
    timer->setInterval(1000);
    timer->setSingleShot(false);
    form->timeSet->setValue(1000);
    connect(timer, &QTimer::timeout, this, &ZAutomaticTestingDlg::slotTimeOut);
    connect(form->pushButtonClearLog, &QPushButton::clicked, this, &ZAutomaticTestingDlg::clearLog);
    updateRunControls();
    mediaFolderHandler = [this](const QString &path) { return applyMediaFolder(path); };
    connect(form->btnAddPath, &QPushButton::clicked, this, &ZAutomaticTestingDlg::chooseMediaFolder);
    form->btnSelectAlll->setCheckable(true);
    connect(form->btnSelectAlll, &QToolButton::toggled, this, [this](bool on) {
        for (QCheckBox *all : form->allBoxes)
            all->setChecked(on);
    });
    registerOperations();
    mediaFolderHandler(ZConfiger::instance()->getConfigString(QStringLiteral("RT_AutoTstMeidasPath")));
    for (int g = 0; g < Form::GroupCount; ++g)
        setupGroupToggle(form->collapse[g], form->boxes[g], form->allBoxes[g]);
}

ZAutomaticTestingDlg::~ZAutomaticTestingDlg()
{
    if (running)
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
    delete form;
}

QCheckBox *ZAutomaticTestingDlg::operationBox(int index) const
{
    return index >= 0 && index < operationCount() ? operationBoxes.at(size_t(index)) : nullptr;
}

void ZAutomaticTestingDlg::registerOperations()
{
    using D = ZAutomaticTestingDlg;
    const FolderLimiter folderLimit = [this](const QList<ZMediaGroup *> &groups, int limit) {
        return enforceFolderLimit(groups, limit);
    };
    const MediaLimiter mediaLimit = [this](const QList<ZMediaItemBase *> &items, int limit) {
        enforceMediaLimit(items, limit);
    };
    const auto plain = [this](void (D::*op)()) { return Operation([this, op] { (this->*op)(); }); };
    const Operation ops[51] = {
        [this, folderLimit] { testAddFolder(folderLimit); },
        plain(&D::testDeleteFolder),
        [this, mediaLimit] { testImportFolder(mediaLimit); },
        plain(&D::testRenameFolder),
        plain(&D::testReplaceMedia),
        plain(&D::testAddWebStream),
        plain(&D::testDeleteWebStreams),
        plain(&D::testMoveMedia),
        plain(&D::testAddPlaylist),
        plain(&D::testDeletePlaylist),
        plain(&D::testRenameMedia),
        plain(&D::testReloadFailedPpt),
        [this, mediaLimit] { testAddMedia(mediaLimit); },
        plain(&D::testDeleteMedia),
        plain(&D::testReplaceProgramFile),
        plain(&D::testAddRemoveProgramFile),
        plain(&D::testAddRemovePreplan),
        plain(&D::testSwitchPreplan),
        plain(&D::testSeekProgramFiles),
        plain(&D::testEffects),
        plain(&D::testWorkModeSwitch),
        plain(&D::testPreeditToReal),
        plain(&D::testBlackSwitch),
        plain(&D::testOfficePage),
        plain(&D::testFileEndMode),
        plain(&D::testFilePlayMode),
        plain(&D::testTimeCut),
        plain(&D::testFileGeometry),
        plain(&D::testFileOpacity),
        plain(&D::testFileVolume),
        plain(&D::testFileClip),
        plain(&D::testSyncByRole),
        plain(&D::testBatchGeneratePreplans),
        plain(&D::testBatchDeletePreplans),
        plain(&D::testUpdatePreplan),
        plain(&D::testSortPreplans),
        plain(&D::testMovePreplanGroups),
        plain(&D::testPreplanFileEndMode),
        plain(&D::testAddPreplanGroup),
        plain(&D::testDeletePreplanGroup),
        plain(&D::testDeleteOutputs),
        plain(&D::testAddOutputs),
        plain(&D::testDeleteScreens),
        plain(&D::testAddScreens),
        plain(&D::testReorderScreens),
        plain(&D::testModifyScreensAndOutputs),
        plain(&D::testSaveProject),
        plain(&D::testCloseProject),
        plain(&D::testNewProject),
        plain(&D::testOpenProject),
        plain(&D::testDeleteProject),
    };
    for (int i = 0; i < 51; ++i) {
        operationBoxes.push_back(form->checks.value(QLatin1String(selftestform::kRegistry[i].box)));
        operations.insert(int(operationBoxes.size()) - 1, ops[i]);
    }
}

void ZAutomaticTestingDlg::setupGroupToggle(ZUILIB::ZToolButton *collapse, QFrame *box, QCheckBox *all)
{
    ZUILIB::setCheckedImageFiles(collapse, QStringLiteral(":/settingPanel/Resources/settingPanel/btn_openfile_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/settingPanel/Resources/settingPanel/btn_closefile_dis_nor_hot_pre.png"));
    connect(collapse, &QPushButton::toggled, box, [box](bool checked) { box->setVisible(!checked); });
    connect(all, &QCheckBox::toggled, box, [box](bool state) {
        for (QCheckBox *check : box->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
            check->setChecked(state);
    });
}

bool ZAutomaticTestingDlg::applyMediaFolder(const QString &path)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTstMeidasPath"), path);
    form->lineMediaPath->setText(path);
    const bool exists = QDir(path).exists();
    form->lineMediaPath->setStyleSheet(exists ? QStringLiteral("color:white") : QStringLiteral("color:red"));
    return exists;
}

void ZAutomaticTestingDlg::chooseMediaFolder()
{
    const QString start = ZConfiger::instance()->getConfigString(QStringLiteral("LastOpenDir"));
    const QString folder = QFileDialog::getExistingDirectory(this, tr("选择文件夹"), start,
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        mediaFolderHandler(folder);
}

QString ZAutomaticTestingDlg::mediaFolder() const
{
    return form->lineMediaPath->text();
}

void ZAutomaticTestingDlg::on_btnStart_clicked()
{
    if (running)
        return;
    const QString path = form->lineMediaPath->text();
    bool mediaChecked = false;
    for (QCheckBox *check : form->boxes[0]->findChildren<QCheckBox *>())
        mediaChecked = mediaChecked || check->isChecked();
    if (mediaChecked && (path.isEmpty() || !QDir(path).exists())) {
        QMessageBox::about(this, tr("媒体库测试"), tr("媒体库加载目录为空或者不对\n请确认后开始~"));
        return;
    }
    appendLog(QStringLiteral("开始测试...") + QString::number(interval) + QStringLiteral("ms"));
    timer->setInterval(interval);
    timer->start();
    running = true;
    updateRunControls();
    collectCheckedOperations();
    tickCount = 0;
}

void ZAutomaticTestingDlg::on_btnStop_clicked()
{
    if (!running)
        return;
    appendLog(QStringLiteral("停止测试..."));
    timer->stop();
    running = false;
    updateRunControls();
}

void ZAutomaticTestingDlg::on_timeSet_valueChanged(int value)
{
    interval = value;
    appendLog(QStringLiteral("time changed ... ") + QString::number(value) + QStringLiteral("ms"));
    if (running) {
        timer->stop();
        timer->setInterval(interval);
        timer->start();
        appendLog(QStringLiteral("restart ... ") + QString::number(interval) + QStringLiteral("ms"));
    }
}

void ZAutomaticTestingDlg::updateRunControls()
{
    form->btnStart->setEnabled(!running);
    form->btnStop->setEnabled(running);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), running);
    form->scrollAreaWidgetContents->setEnabled(!running);
    form->btnSelectAlll->setEnabled(!running);
    form->lineMediaPath->setReadOnly(running);
}

void ZAutomaticTestingDlg::collectCheckedOperations()
{
    checkedOperations.clear();
    for (size_t i = 0; i < operationBoxes.size(); ++i) {
        if (operationBoxes[i] && operationBoxes[i]->isChecked())
            checkedOperations.push_back(int(i));
    }
}

void ZAutomaticTestingDlg::slotTimeOut()
{
    // A tick delivered by an event loop an operation runs (a question box, a wait) is dropped, and
    // so is one inside a wait or a command of the program (run there, operations would nest in
    // each other's loops without end)
    ZCMD::ZCommandManager *commands = ZCMD::ZCommandManager::instance();
    if (inOperation || ZReadyWait::runningWaits() > 0 || (commands && commands->isExecuting()))
        return;
    ++tickCount;
    const int n = int(checkedOperations.size());
    if (n > 0) {
        const int k = randomBelow(n);
        appendLog(QString(21, QLatin1Char('*')) + QString::number(tickCount) + QStringLiteral("---->")
                  + QString::number(k) + QStringLiteral(" of ") + QString::number(n) + QString(60, QLatin1Char('*')));
        runOperation(checkedOperations.at(size_t(k)));
    } else {
        appendLog(QString(44, QLatin1Char('*')) + QString::number(tickCount) + QString(37, QLatin1Char('*')));
        appendLog(QStringLiteral("没有勾选项目"));
    }
}

void ZAutomaticTestingDlg::runOperation(int index)
{
    const auto found = operations.constFind(index);
    if (found == operations.constEnd() || inOperation)
        return;
    inOperation = true;
    ++operationRunCounts[index];
    const Operation op = found.value();
    op();
    inOperation = false;
}

void ZAutomaticTestingDlg::clearLog()
{
    form->outText->clear();
}

void ZAutomaticTestingDlg::appendLog(const QString &text)
{
    if (g_logLines > 500) {
        g_logLines = 0;
        form->outText->clear();
    }
    ++g_logLines;
    form->outText->append(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"))
                          + QStringLiteral(": ") + text);
}

int ZAutomaticTestingDlg::randomBelow(int n)
{
    return ZSelfTestRandom::randomBelow(n);
}

int ZAutomaticTestingDlg::nameNumber() const
{
    const uint32_t divisor = interval > 0 ? uint32_t(interval) : 1u;
    return randomBelow(int((ZSelfTestRandom::ticks() / divisor) % 100u));
}

bool ZAutomaticTestingDlg::checkProjectOpen()
{
    if (ZProjectManager::instance()->isProjectOpen())
        return true;
    appendLog(QStringLiteral("工程未运行..."));
    return false;
}

void ZAutomaticTestingDlg::releaseBlackOut()
{
    if (!ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput")))
        return;
    appendLog(QStringLiteral("先取消黑屏 ..."));
    ZUserCallerImpl::instance()->blackSwitch(false);
}

bool ZAutomaticTestingDlg::guard()
{
    if (!checkProjectOpen())
        return false;
    releaseBlackOut();
    return true;
}

QFileInfoList ZAutomaticTestingDlg::listFolderTree(const QString &folder, bool foldersOnly, const QStringList &nameFilters)
{
    QFileInfoList result;
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return result;
    dir.setSorting(QDir::Name | QDir::DirsFirst);
    const QFileInfoList sub = dir.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    const QFileInfoList own = dir.entryInfoList(nameFilters);
    for (const QFileInfo &s : sub) {
        if (foldersOnly)
            result.append(s);
        result.append(listFolderTree(s.absoluteFilePath(), foldersOnly, nameFilters));
    }
    if (!foldersOnly)
        result.append(own);
    return result;
}

void ZAutomaticTestingDlg::enforceMediaLimit(const QList<ZMediaItemBase *> &items, int limit)
{
    if (items.size() <= limit)
        return;
    appendLog(QStringLiteral("素材个数已经超过限制个数...先删除一部分") + QString::number(items.size()));
    for (ZMediaItemBase *item : items) {
        if (!item->hasCore() && !item->hasWatchers())
            ZUserCallerImpl::instance()->removeMedia(item->guid());
    }
}

int ZAutomaticTestingDlg::enforceFolderLimit(const QList<ZMediaGroup *> &groups, int limit)
{
    if (groups.size() <= limit)
        return groups.size();
    appendLog(QStringLiteral("文件夹个数已经超过限制个数...先删除空文件夹") + QString::number(groups.size()));
    for (ZMediaGroup *group : groups) {
        if (!ZSafeObjectRegistry::instance()->isAlive(group))
            continue;
        if (group->findChildren<ZMediaGroup>({}, false).isEmpty())
            ZUserCallerImpl::instance()->deleteMediaGroup(group->guid());
    }
    return groups.size();
}

QList<ZMediaItemBase *> ZAutomaticTestingDlg::candidateMedia(bool withTools) const
{
    QList<ZMediaItemBase *> found;
    ZMediaManager *media = ZMediaManager::instance();
    QList<int> types{ZMediaManager::MediaGroupType, ZMediaManager::PlaylistGroupType};
    if (withTools)
        types << ZMediaManager::ToolsGroupType;
    for (int type : types) {
        if (ZMediaGroup *group = media->topGroup(type))
            found << group->collectMediaItems({}, false);
    }
    return found;
}

void ZAutomaticTestingDlg::addRandomProgramFile()
{
    const QList<ZMediaItemBase *> candidates = candidateMedia(form->checkBoxTools && form->checkBoxTools->isChecked());
    if (candidates.isEmpty())
        return;
    ZMediaItemBase *item = candidates.at(randomBelow(candidates.size()));
    const int x = randomBelow(3840);
    const int y = randomBelow(2160);
    const PointRect rect = pointRectMakeRotated(PointD{double(x), double(y)}, 0.0f, float(item->info().width),
                                                float(item->info().height));
    appendLog(QStringLiteral("添加节目文件：") + item->name());
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    ZProgramLayerItem *layer = program ? program->getCurrentLayer() : nullptr;
    if (program && layer)
        ZUserCallerImpl::instance()->addMediaToLayer(item->guid(), layer->guid(), rect, 0, false);
}

void ZAutomaticTestingDlg::removeProgramFileAt(unsigned int index)
{
    if (index > unsigned(std::numeric_limits<int>::max()))
        return;
    ZProgramFileItemBase *file = ZProgramManager::instance()->fileItemAt(int(index));
    if (!file)
        return;
    appendLog(QStringLiteral("删除节目文件：") + file->fileInfo()->name);
    ZUserCallerImpl::instance()->removeProgramFile(file->guid());
}

ZProgramItem *ZAutomaticTestingDlg::stageProgram() const
{
    ZStageItem *stage = StageManagerGetter() ? StageManagerGetter()->currentStage() : nullptr;
    return stage ? stage->mainProgram() : nullptr;
}

QList<ZProgramFileItemBase *> ZAutomaticTestingDlg::stageFiles() const
{
    QList<ZProgramFileItemBase *> files;
    if (ZProgramItem *program = stageProgram()) {
        for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
            if (!layer)
                continue;
            for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
                if (file)
                    files << file.data();
            }
        }
    }
    return files;
}

ZMediaGroup *ZAutomaticTestingDlg::mediaGroup() const
{
    return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType);
}

ZMediaGroup *ZAutomaticTestingDlg::preplanGroup() const
{
    return ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
}

QList<ZMediaItemBase *> ZAutomaticTestingDlg::allMedia() const
{
    ZMediaGroup *group = mediaGroup();
    return group ? group->collectMediaItems({}, true) : QList<ZMediaItemBase *>();
}

QList<ZMediaGroup *> ZAutomaticTestingDlg::visibleFolders() const
{
    ZMediaGroup *group = mediaGroup();
    return group ? group->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return g->isVisible(); }, true)
                 : QList<ZMediaGroup *>();
}

QString ZAutomaticTestingDlg::webStreamAddress()
{
    return QStringLiteral("http://127.0.0.1/zv-selftest");
}

bool &ZAutomaticTestingDlg::programFileToggle()
{
    static bool toggle = true;
    return toggle;
}

bool &ZAutomaticTestingDlg::preplanToggle()
{
    static bool toggle = false;
    return toggle;
}
