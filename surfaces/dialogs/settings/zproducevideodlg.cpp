#include "surfaces/dialogs/settings/zproducevideodlg.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QAbstractButton>
#include <QDebug>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <vector>

#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdglobalstop.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zinvokerhelper.h"
#include "model/media/zmedianode.h"
#include "model/media/zmediakindinfo.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/common/zsystemutils.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace {

ZStageItem *outputStage()
{
    ZStageManager *stages = StageManagerGetter();
    return stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
}

// "w*h" into its numbers; an unreadable part reads as 0.
void splitSize(const QString &size, int *width, int *height)
{
    const QStringList parts = size.split(QLatin1Char('*'));
    *width = parts.value(0).trimmed().toInt();
    *height = parts.value(1).trimmed().toInt();
}

void runOutside(ZCMD::ZCommandBase *command)
{
    ZCMD::executeOutsideCommand(ZCMD::ZCommandPtr(command));
}

} // namespace

int ZProduceVideoDlg::officeKinds()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::OfficePages);
}

void ZProduceVideoDlg::prepareOfficePages(const QList<ZProgramItem *> &programs)
{
    for (ZProgramItem *program : programs) {
        if (!program)
            continue;
        for (ZProgramFileItemBase *file : program->getAllFiles(officeKinds())) {
            auto *document = qobject_cast<ZOfficeMedia *>(file ? file->mediaItem() : nullptr);
            if (!document)
                continue;
            // The placement that took the document last decides the page it starts on
            const QList<ZCoreMediaUser *> users = document->allCoreUsers();
            auto *last = users.isEmpty() ? nullptr : dynamic_cast<ZProgramOfficeFileItem *>(users.last());
            if (last)
                document->setPage(last->startPage() - 1);
        }
    }
}

ZProduceVideoDlg::ZProduceVideoDlg(QSharedPointer<st_ProduceVideoStru> record, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("ZProduceVideoDlg"));
    resize(319, 83);
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    m_running = new QFrame(this);
    m_running->setObjectName(QStringLiteral("frame_running"));
    auto *runningRow = new QVBoxLayout(m_running);
    m_progress = new QProgressBar(m_running);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    runningRow->addWidget(m_progress);
    column->addWidget(m_running);
    m_done = new QFrame(this);
    m_done->setObjectName(QStringLiteral("frame_finsh"));
    auto *doneRow = new QHBoxLayout(m_done);
    m_successButton = new QPushButton(m_done);
    m_successButton->setObjectName(QStringLiteral("outputSuccBtn"));
    m_successButton->setFixedSize(41, 41);
    m_successButton->setIcon(QIcon(QStringLiteral(":/dialog/Resources/dialog/icon_success.png")));
    m_successButton->setIconSize(QSize(41, 41));
    m_label = new QLabel(tr("导出成功!"), m_done);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("font-size:20px;"));
    doneRow->addWidget(m_successButton);
    doneRow->addWidget(m_label);
    column->addWidget(m_done);
    column->addStretch();
    m_done->hide();

    connect(&m_timer, &QTimer::timeout, this, &ZProduceVideoDlg::onPictureStep);
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &ZProduceVideoDlg::onPictureDone);
    ZMsgEngine::instance()->subscribe(this, ZMsg::EncodeFinished);
    ZMsgEngine::instance()->subscribe(this, ZMsg::EncodeProgress);
}

ZProduceVideoDlg::~ZProduceVideoDlg()
{
    // A dialog that goes while it records leaves neither a running encoder nor a partial file
    if (!m_cancelled)
        cancelSteps();
    ZMsgEngine::instance()->removeReceiver(this);
}

void ZProduceVideoDlg::showRunning()
{
    m_done->hide();
    m_running->show();
    m_finished = false;
}

void ZProduceVideoDlg::showFinished()
{
    m_running->hide();
    m_done->show();
    m_finished = true;
    // The result can be shown now
    if (ZFrameDialog *frame = frameDialog()) {
        if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok))
            ok->show();
    }
}

void ZProduceVideoDlg::setParam(void *param)
{
    Q_UNUSED(param)
    m_cancelled = false;
    showRunning();
    m_progress->setValue(0);
    m_madeResult = !m_record->path.isEmpty() && !QFileInfo::exists(m_record->path);
    if (m_record->picture)
        capturePicture();
    else
        recordVideo();
}

void ZProduceVideoDlg::tip(bool warning, const QString &title, const QString &text)
{
    m_lastTip = text;
    if (warning)
        ZTipDlg::warning(this, title, text, ZFrameDialog::Ok);
    else
        ZTipDlg::information(this, title, text, ZFrameDialog::Ok);
}

void ZProduceVideoDlg::recordVideo()
{
    if (m_output)
        cancelSteps();
    // Without a current program nothing would ever start: refused before an output is made
    ZProgramManager *programs = ZProgramManager::instance();
    if (!programs || !programs->currentProgram()) {
        tip(false, tr("存在无效对象"), tr("没有当前节目，无法生成影片!"));
        return;
    }
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (engine && engine->CreateOutput2(&m_output) < 0)
        m_output = nullptr;
    if (!m_output || !m_record->hasRegion) {
        if (m_output && engine) {
            engine->RemoveOutput2(m_output);
            m_output->Release();
            m_output = nullptr;
        }
        tip(false, tr("存在无效对象"), tr("生成视频参数错误，无法生成影片!"));
        return;
    }
    ZStageItem *stage = outputStage();
    std::vector<IZorvaneRenderObject *> objects;
    if (stage) {
        for (ZCanvasItem *canvas : stage->canvasList(false)) {
            if (IZorvaneRenderTarget *target = canvas->renderTarget())
                objects.push_back(target);
        }
    }
    if (objects.size() > 32)
        objects.resize(32);
    std::vector<PointRect> areas(objects.size(), m_record->region);
    m_output->SetVideoInput(objects.data(), areas.data(), areas.data(), uint32_t(objects.size()));
    m_output->SetEncodeDuration(int32_t(qBound<qint64>(0, m_record->duration, INT32_MAX)));
    m_output->SetAudioCaptureDeviceIndex(ZConfiger::instance()->getConfigInt(QStringLiteral("SoundCard1Index")));
    int width = 0;
    int height = 0;
    splitSize(m_record->size, &width, &height);
    m_output->SetVideoEncodeParamEx(0, width, height, m_record->frameRate, m_record->videoBitrate, m_record->quality);
    m_output->SetAudioEncodeParam(1, -1, -1, m_record->audioSampleRate, m_record->audioBitrate);
    // Written beside the file: a failed or cancelled run leaves an earlier file of the name alone
    m_partPath = m_record->path + QStringLiteral(".part");
    m_videoWritten = false;
    const std::u16string url = m_partPath.toStdU16String();
    m_output->SetOutputUrl(url.c_str());
    m_output->SetMuxFormat(u"mp4");

    prepareOfficePages(programs->realStagePrograms());
    const QString stageId = stage ? stage->guid() : QStringLiteral("{nullptr_guid}");
    runOutside(new CmdImpl::GlobalCtrl::Stop(stageId, 0));
    bool started = false;
    const bool timedOut = InvokerHelper::instance()->waitUntil(
        m_loadTimeoutMs,
        [&] {
            ZProgramItem *current = programs->currentProgram();
            if (!current || !current->isLoaded() || !m_output)
                return false;
            if (engine->StartEncode(tagEncodeType(m_record->encodeMode)) < 0)
                return false;
            runOutside(new CmdImpl::GlobalCtrl::PlayPause(stageId, true, 0));
            ZConfiger::instance()->setConfigValue(QStringLiteral("RT_VideoRecording"), true);
            started = true;
            return true;
        },
        QEventLoop::ExcludeUserInputEvents);
    if (timedOut && !started && m_output) {
        cancelSteps();
        m_cancelled = false;
        tip(false, tr("存在无效对象"), tr("节目加载超时，无法生成影片!"));
    }
}

void ZProduceVideoDlg::capturePicture()
{
    m_pseudo = 0;
    m_timer.start(200);
    int width = 0;
    int height = 0;
    splitSize(m_record->size, &width, &height);
    // The stage and its canvases are read here; the task only asks the engine
    std::vector<IZorvaneRenderObject *> objects;
    if (ZStageItem *stage = outputStage()) {
        for (ZCanvasItem *canvas : stage->canvasList(true)) {
            if (IZorvaneRenderTarget *target = canvas->renderTarget())
                objects.push_back(target);
        }
    }
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const QString path = m_record->path;
    const PointRect region = m_record->region;
    const bool usable = engine && m_record->hasRegion && width > 0 && height > 0 && !objects.empty()
        && objects.size() <= 32 && !path.isEmpty();
    m_watcher.setFuture(QtConcurrent::run([=]() mutable {
        if (!usable)
            return false;
        std::vector<PointRect> areas(objects.size(), region);
        // The engine writes beside the file and renames over it only when the picture is whole:
        // an earlier file of that name stays when the capture fails
        const std::u16string wide = path.toStdU16String();
        return engine->Capture(objects.data(), areas.data(), uint32_t(objects.size()), uint32_t(width),
                               uint32_t(height), wide.c_str())
            >= 0;
    }));
}

void ZProduceVideoDlg::onPictureStep()
{
    m_pseudo += 10;
    if (m_pseudo <= 100)
        m_progress->setValue(m_pseudo);
}

void ZProduceVideoDlg::onPictureDone()
{
    m_timer.stop();
    if (!m_watcher.result()) {
        // Nothing to show, and the show goes on: no end message, which would stop the program
        m_progress->setValue(0);
        tip(true, tr("导出失败"), tr("截图失败，无法生成图片!"));
        return;
    }
    m_progress->setValue(100);
    showFinished();
    zmsg::post<ZMsg::EncodeFinished>(nullptr, true);
}

void ZProduceVideoDlg::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::EncodeProgress:
        if (const auto progress = zmsg::read<ZMsg::EncodeProgress>(event))
            m_progress->setValue(int(*progress));
        showRunning();
        return;
    case ZMsg::EncodeFinished:
        // A video's end comes when its length has run out, whatever the file holds
        if (m_output && !m_record->picture) {
            if (finishVideo())
                showFinished();
        } else {
            showFinished();
        }
        // Remote control is back once the file is complete
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_VideoRecording"), false);
        if (ZProgramManager *programs = ZProgramManager::instance()) {
            if (ZProgramItem *current = programs->currentProgram())
                current->stop(0);
        }
        return;
    default:
        ZDialogContentBase::customEvent(event);
    }
}

bool ZProduceVideoDlg::finishVideo()
{
    if (m_videoWritten)
        return true;
    // The engine closes the container after it tells the end: waited for, without user input
    HRESULT written = S_FALSE;
    InvokerHelper::instance()->waitUntil(
        m_closeTimeoutMs,
        [&] {
            written = m_output ? m_output->GetWriteResult() : E_FAIL;
            return written != S_FALSE;
        },
        QEventLoop::ExcludeUserInputEvents);
    const QByteArray part = QFile::encodeName(m_partPath);
    const QByteArray target = QFile::encodeName(m_record->path);
    // rename replaces the earlier file in one step
    m_videoWritten = written == S_OK && QFileInfo(m_partPath).size() > 0
        && std::rename(part.constData(), target.constData()) == 0;
    if (m_videoWritten)
        return true;
    QFile::remove(m_partPath);
    m_progress->setValue(0);
    tip(true, tr("导出失败"), tr("影片写入失败，无法生成影片!"));
    return false;
}

void ZProduceVideoDlg::cancelSteps()
{
    m_cancelled = true;
    if (m_record->picture && m_watcher.isRunning())
        m_watcher.waitForFinished();
    if (m_output) {
        if (IVideoPlayerCOM *engine = ZShowEngine::player()) {
            engine->CancelEncode();
            engine->RemoveOutput2(m_output);
        }
        m_output->Release();
        m_output = nullptr;
        if (ZProgramManager *programs = ZProgramManager::instance()) {
            if (ZProgramItem *current = programs->currentProgram())
                current->stop(0);
        }
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_VideoRecording"), false);
    }
    // The run's own unfinished video
    if (!m_partPath.isEmpty() && !m_videoWritten)
        QFile::remove(m_partPath);
    // A file that was there before this run is never the run's to delete
    if (!m_finished && m_madeResult && !m_record->path.isEmpty())
        QFile::remove(m_record->path);
}

void ZProduceVideoDlg::onCancel()
{
    cancelSteps();
    qDebug() << "ZProduceVideoDlg::onCancel" << 72;
}

void ZProduceVideoDlg::onClose()
{
    onCancel();
}

bool ZProduceVideoDlg::onOk()
{
    if (m_record->path.isEmpty())
        return false;
    if (QFileInfo::exists(m_record->path))
        ::revealFile(QFileInfo(m_record->path).canonicalFilePath());
    else
        tip(true, tr("打开目录"), tr("生成的影片文件不存在!"));
    return false;
}
