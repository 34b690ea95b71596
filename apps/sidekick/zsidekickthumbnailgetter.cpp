#include "zsidekickthumbnailgetter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ffmpegcmdtranscoder.h"
#include "sidekicker.h"
#include "base/core/zinvokerhelper.h"
#include "zvideoinfodisplay.h"

namespace MediaCodec {

ThumbnailMaker::~ThumbnailMaker()
{
    m_stop = true;
    if (m_worker && m_worker->joinable())
        m_worker->join();
}

QStringList ThumbnailMaker::buildArgumentList() const
{
    return {QStringLiteral("-i"), m_input, QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("image2"),
            QStringLiteral("-t"), QStringLiteral("0.001"), QStringLiteral("-s"), QStringLiteral("300x240"), m_output};
}

QString ThumbnailMaker::buildArguments() const
{
    return QStringLiteral("-i \"") + m_input + QStringLiteral("\" -y -f image2 -t 0.001 -s 300x240 \"") + m_output
        + QLatin1Char('"');
}

void ThumbnailMaker::start()
{
    if (m_worker)
        return;
    m_worker = std::make_unique<std::thread>([this] {
        ProcessRunner runner;
        runner.stopCheck = [this] { return m_stop.load(); };
        const quint32 code = runner.run(m_program, buildArgumentList());
        if (m_notify)
            m_notify->onThumbnail(this, code);
    });
}

} // namespace MediaCodec

namespace Sidekick {

void ZThumbnailNotify::onThumbnail(MediaCodec::ThumbnailMaker *maker, quint32 code)
{
    InvokerHelper::instance()->execute([maker, code] {
        ZThumbnailGetter *getter = ZThumbnailGetter::instance();
        ZVideoInfoDisplay *row = getter->displayOf(maker);
        if (!row)
            return;
        row->transSingle()->hasThumbnail = true;
        if (code == 0)
            row->setThumbnail(getter->loadThumbnail());
        getter->makeNext();
    });
}

ZThumbnailGetter::ZThumbnailGetter()
{
    autoRelease = true;
    m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/thumbnail");
    QDir().mkpath(m_folder);
}

ZThumbnailGetter::~ZThumbnailGetter()
{
    m_job.reset();
    QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

void ZThumbnailGetter::makeNext()
{
    Sidekicker *window = Sidekicker::instance();
    ZVideoInfoDisplay *next = window ? window->firstRowWithoutThumbnail() : nullptr;
    if (!next)
        return;
    if (m_row && !m_row->transSingle()->hasThumbnail)
        return;
    auto job = std::make_shared<MediaCodec::ThumbnailMaker>();
    m_job = job;
    m_row = next;
    m_currentOutput = m_folder + QLatin1Char('/') + QFileInfo(next->transSingle()->srcPath).baseName() + QStringLiteral(".jpg");
    job->setProgram(m_program);
    job->setInput(next->transSingle()->srcPath);
    job->setOutput(m_currentOutput);
    job->setNotify(&m_notify);
    job->start();
}

ZVideoInfoDisplay *ZThumbnailGetter::displayOf(MediaCodec::ThumbnailMaker *maker) const
{
    return (m_job && maker == m_job.get()) ? m_row.data() : nullptr;
}

QImage ZThumbnailGetter::loadThumbnail() const
{
    if (!m_job)
        return QImage();
    return QImage(m_currentOutput);
}

void ZThumbnailGetter::release(ZVideoInfoDisplay *row)
{
    if (!row || row != m_row)
        return;
    m_job.reset();
    m_row = nullptr;
    // The row goes: its task no longer counts as waiting
    row->transSingle()->hasThumbnail = true;
    makeNext();
}

ZRecordView::ZRecordView(const QString &text, QWidget *parent)
    : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZRecordView"));
    resize(809, 494);
    setWindowTitle(QStringLiteral("ZRecordView"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *edit = new QTextEdit(this);
    edit->setObjectName(QStringLiteral("textEdit"));
    edit->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);\nfont: 11pt \"Arial\";"));
    edit->setPlainText(text);
    layout->addWidget(edit);
}

} // namespace Sidekick
