#include "ztransdispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>

#include "sidekicker.h"
#include "base/core/zinvokerhelper.h"
#include "base/common/zthreadhelper.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvideoinfodisplay.h"

namespace {
// Runs the action on the GUI thread.
void toGui(Action action)
{
    InvokerHelper::instance()->execute(std::move(action));
}
} // namespace

void ZTransNotify::onProgress(MediaCodec::Transcoder *transcoder, qint64 ms)
{
    toGui([transcoder, ms] {
        ZTransDispatch *dispatch = ZTransDispatch::instance();
        ZVideoInfoDisplay *row = dispatch->displayOf(transcoder);
        if (!row || row->transSingle()->duration == 0)
            return;
        const qint64 percent = ms * 100 / row->transSingle()->duration;
        row->setProgress(int(qBound<qint64>(0, percent, 100)));
    });
}

void ZTransNotify::onFinished(MediaCodec::Transcoder *transcoder, quint32 code)
{
    toGui([transcoder, code] {
        ZTransDispatch *dispatch = ZTransDispatch::instance();
        ZVideoInfoDisplay *row = dispatch->displayOf(transcoder);
        if (!row)
            return;
        row->onTransFinished(code == 0);
        dispatch->dispatchNext();
    });
}

void ZTransNotify::onMessage(MediaCodec::Transcoder *transcoder, const char *text, int count)
{
    QString line = QString::fromUtf8(text, count);
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    toGui([transcoder, line] {
        if (ZVideoInfoDisplay *row = ZTransDispatch::instance()->displayOf(transcoder))
            row->appendLog(line);
    });
}

ZTransDispatch::ZTransDispatch()
    : m_defaultParam(std::make_shared<TransSingle>())
{
    autoRelease = true;
    m_defaultParam->objPath =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Assistant_output");
    QDir().mkpath(m_defaultParam->objPath);
    m_probeImage.load(QStringLiteral(":/Sidekicker/Resources/img_thumbnail.png"));
    if (m_probeImage.isNull()) {
        m_probeImage = QImage(8, 8, QImage::Format_RGB32);
        m_probeImage.fill(Qt::black);
    }
    Q_INIT_RESOURCE(sidekick);
    m_freeSpace = [](const QString &path) -> qint64 {
        QStorageInfo storage(path);
        return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
    };
}

ZTransDispatch::~ZTransDispatch()
{
    if (m_currentTranscoder)
        m_currentTranscoder->stop();
    // A media read still running on the worker uses the reader
    if (ZThreadHelper *worker = ZThreadHelper::instance()) {
        worker->quit();
        worker->wait();
    }
}

ZVideoInfoDisplay *ZTransDispatch::current() const
{
    return m_currentDisplay.data();
}

void ZTransDispatch::start()
{
    m_running = true;
    dispatchNext();
}

void ZTransDispatch::stop()
{
    m_running = false;
    if (m_currentTranscoder)
        m_currentTranscoder->stop();
}

void ZTransDispatch::warn(const QString &title, const QString &text)
{
    ZTipDlg::warning(Sidekicker::instance(), title, text, ZTipDlg::Ok);
}

void ZTransDispatch::dispatchNext()
{
    if (!m_running)
        return;
    Sidekicker *window = Sidekicker::instance();
    if (!window)
        return;
    ZVideoInfoDisplay *next = window->firstUnfinishedRow();
    if (!next) {
        window->toggleRunning();
        return;
    }
    if (ZVideoInfoDisplay *row = current(); row && row->transSingle()->isTransing)
        return;
    if (!checkWritable(*next->transSingle())) {
        next->onTransFinished(false);
        warn(tr("目标文件夹不可写"), tr("目标文件夹不可写，\n请修改目标文件夹"));
        dispatchNext();
        return;
    }
    if (!checkDiskSpace(*next->transSingle())) {
        next->onTransFinished(false);
        warn(tr("空间不足"), tr("目标磁盘空间不足，\n请清理后重试"));
        dispatchNext();
        return;
    }
    startTask(next);
}

QString ZTransDispatch::outputPathFor(const TransSingle &task, const QStringList &taken)
{
    const QString base = QFileInfo(task.srcPath).baseName();
    const QString folder = QDir(task.targetFolder()).absolutePath();
    QString candidate = folder + QLatin1Char('/') + base + QStringLiteral(".mp4");
    for (int n = 1; QFileInfo::exists(candidate) || taken.contains(candidate); ++n)
        candidate = folder + QLatin1Char('/') + base + QStringLiteral("_%1.mp4").arg(n);
    return candidate;
}

void ZTransDispatch::startTask(ZVideoInfoDisplay *row)
{
    const TransSinglePtr task = row->transSingle();
    row->onTransStart();
    const VideoInfo info = row->videoInfo();
    auto transcoder = std::make_shared<MediaCodec::FFMpegCmdTranscoder>();
    m_currentTranscoder = transcoder;
    m_currentDisplay = task->display;
    task->objPath = outputPathFor(*task, m_pendingRemovals);
    task->runOutput = task->objPath;
    m_lastOutput = task->objPath;

    transcoder->setProgram(m_program);
    transcoder->setInput(task->srcPath);
    transcoder->setOutput(task->objPath);
    transcoder->setNotify(&m_notify);
    if (task->autoBitrate)
        transcoder->setQuality(task->quality);
    else
        transcoder->setBitrate(task->bitrate);
    const QSize size = task->sizeIndex == 0 ? QSize(info.width, info.height) : task->size;
    transcoder->setVideoCodec(SidekickParams::chooseVideoCodec(task->encode, info.codec, size));
    transcoder->setFrameRate(task->fpsIndex == 0 ? info.frameRate : float(task->fps));
    transcoder->setNoAudio(!task->keepAudio);
    transcoder->setSize(size.width(), size.height());
    transcoder->start();
}

bool ZTransDispatch::cancelTask(ZVideoInfoDisplay *row)
{
    if (!row || row != current() || !row->transSingle()->isTransing)
        return false;
    const TransSinglePtr task = row->transSingle();
    task->isFinished = true;
    task->isTransing = false;
    if (m_currentTranscoder)
        m_currentTranscoder->stop();
    m_currentDisplay = nullptr;
    removeFailedOutput(task);
    return true;
}

void ZTransDispatch::removeFailedOutput(const TransSinglePtr &task)
{
    // What the failed run wrote and what objPath names now; a later run changes both
    const QString failed = task->runOutput;
    const QString named = task->objPath;
    if (!failed.isEmpty())
        m_pendingRemovals << failed;
    QTimer::singleShot(2000, this, [this, task, failed, named] {
        if (!failed.isEmpty()) {
            QFile::remove(failed);
            m_pendingRemovals.removeOne(failed);
            if (task->runOutput == failed)
                task->runOutput.clear();
        }
        const QFileInfo info(named);
        if (task->objPath == named && !info.isDir())
            task->objPath = info.absoluteDir().absolutePath();
    });
}

ZVideoInfoDisplay *ZTransDispatch::displayOf(MediaCodec::Transcoder *transcoder) const
{
    return (m_currentTranscoder && transcoder == m_currentTranscoder.get()) ? current() : nullptr;
}

bool ZTransDispatch::checkWritable(const TransSingle &task) const
{
    const QString probe = task.targetFolder() + QStringLiteral("/power.png");
    if (QFileInfo::exists(probe))
        return QFileInfo(probe).isWritable();
    if (!m_probeImage.save(probe))
        return false;
    QFile::remove(probe);
    return true;
}

bool ZTransDispatch::checkDiskSpace(const TransSingle &task) const
{
    const qint64 free = m_freeSpace ? m_freeSpace(task.targetFolder()) : -1;
    return free < 0 || free >= kMinFreeBytes;
}

void ZTransDispatch::readMediaInfo(QPointer<ZVideoInfoDisplay> guarded, const QString &path)
{
    const VideoInfo info = MediaInfoReader::read(m_reader, path);
    toGui([guarded, info] {
        if (guarded)
            guarded->setMediaInfo(info);
    });
}
