#include "base/core/zcrashhandler.h"
#include "surfaces/dialogs/settings/zexportproject.h"
#include "model/media/zmediakindinfo.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <filesystem>

#include "base/core/zfileinimanager.h"
#include "base/core/zpackseeker.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/widgets/zfiledialogs.h"

using namespace ZExportProjectSpace__;

namespace zexportproject {
constexpr qint64 ChunkBytes = 0x200000;
constexpr qint64 SpareBytes = 0x6400000;

QString desktopFolder()
{
    static const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folder;
}

QString exportPathSetting()
{
    return ZFileIniManager::getValue(QStringLiteral("exportPath"), desktopFolder()).toString();
}

QString stateNameOf(const QSharedPointer<State> &state)
{
    if (!state)
        return QString();
    const QString *name = std::any_cast<QString>(&state->data);
    return name ? *name : QStringLiteral("stopped");
}

QSharedPointer<State> namedState(const QString &name)
{
    auto state = QSharedPointer<State>::create();
    state->data = name;
    return state;
}

// Creates the folder with every missing level; false with the system's reason when it cannot.
bool makeFolder(const QString &folder, QString *reason)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (!error)
        return true;
    *reason = QString::fromLocal8Bit(error.message().c_str());
    return false;
}

// Writes the whole buffer: a short write is retried, so a full disk shows as an error of its own.
bool writeAll(QFile &file, const QByteArray &buffer)
{
    qint64 written = 0;
    while (written < buffer.size()) {
        const qint64 step = file.write(buffer.constData() + written, buffer.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}
} // namespace zexportproject

using namespace zexportproject;

ZExportProject::ZExportProject(ZDataPack pack, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_settingsPane(new QFrame(this))
    , m_name(new QLineEdit(m_settingsPane))
    , m_folder(new QLineEdit(m_settingsPane))
    , m_choose(new QPushButton(tr("选择路径"), m_settingsPane))
    , m_media(new QComboBox(m_settingsPane))
    , m_loadPane(new QFrame(this))
    , m_progress(new QProgressBar(m_loadPane))
    , m_label(new QLabel(tr("正在复制素材 50%"), m_loadPane))
    , m_pack(std::move(pack))
{
    buildForm();
    // At most 32 characters, none that a file name cannot hold on any host of the group
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^\\\\/:*?\"<>|]{32}$")), m_name));
    m_name->setText(tr("工程"));
    m_folder->setText(exportPathSetting());
    connect(m_choose, &QPushButton::clicked, this, &ZExportProject::choosePath);
    m_progress->setRange(0, 100);
    connect(&m_watcher, &QFutureWatcher<int>::finished, this, &ZExportProject::finishCopy);
    initStates();
}

ZExportProject::~ZExportProject()
{
    // A worker still running reads the map and the counters of this object
    m_cancelRequested = 1;
    m_watcher.waitForFinished();
}

void ZExportProject::buildForm()
{
    m_settingsPane->setObjectName(QStringLiteral("set_pane"));
    m_name->setObjectName(QStringLiteral("lineEdit"));
    m_folder->setObjectName(QStringLiteral("lineEdit_2"));
    m_choose->setObjectName(QStringLiteral("pushButton"));
    m_media->setObjectName(QStringLiteral("comboBox"));
    m_loadPane->setObjectName(QStringLiteral("load_pane"));
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_label->setObjectName(QStringLiteral("label"));
    m_media->addItems({tr("已使用素材"), tr("媒体库所有素材")});
    m_progress->setTextVisible(false);

    auto *grid = new QGridLayout(m_settingsPane);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("名称："), m_settingsPane), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("保存路径："), m_settingsPane), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(m_choose, 1, 2);
    grid->addWidget(new QLabel(tr("素材对象："), m_settingsPane), 2, 0);
    grid->addWidget(m_media, 2, 1, 1, 2);

    auto *load = new QVBoxLayout(m_loadPane);
    load->setContentsMargins(0, 0, 0, 0);
    load->addWidget(m_progress);
    load->addWidget(m_label);

    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_settingsPane);
    body->addWidget(m_loadPane);
    setFixedWidth(420);
}

void ZExportProject::initStates()
{
    m_settingsState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = namedState(QStringLiteral("settings"));
        state->onEntry = [this] {
            m_loadPane->hide();
            setFixedHeight(80);
            markUsedMedia();
        };
        state->addTransition(OkEvent::Name, m_copyingState)->guard = [this](QSharedPointer<Event>) {
            return planCopy();
        };
        return state;
    };
    m_copyingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = namedState(QStringLiteral("copying"));
        state->onEntry = [this] { startCopy(); };
        state->onExit = [this] {
            if (m_progressTimer)
                m_progressTimer->stop();
            if (copied() && m_projectWritten) {
                m_progress->setValue(100);
                m_label->setText(tr("打包完成!"));
                updateButtonMask(ZFrameDialog::Ok);
            }
        };
        state->addTransition(CopyDoneEvent::Name, m_doneState);
        state->addTransition(CancelEvent::Name, newEmptyState);
        return state;
    };
    m_doneState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = namedState(QStringLiteral("done"));
        state->addTransition(OkEvent::Name, stayInState, runEventCallback);
        return state;
    };
    init(m_settingsState);
}

int ZExportProject::copiedMediaTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::FileBased);
}

QString ZExportProject::stateName() const
{
    return stateNameOf(current);
}

bool ZExportProject::onOk()
{
    bool accepted = false;
    auto event = QSharedPointer<OkEvent>::create();
    event->callback = [&accepted] { accepted = true; };
    postEvent(event);
    return accepted;
}

void ZExportProject::onCancel()
{
    m_cancelRequested = 1;
    while (!m_workerDone)
        QThread::yieldCurrentThread();
    m_watcher.waitForFinished();
    // Only a folder this dialog's copy made, and only when that copy did not complete
    if (!m_madeFolder.isEmpty() && !copied())
        QDir(m_madeFolder).removeRecursively();
}

QString ZExportProject::exportFolder() const
{
    return QDir(m_folder->text()).filePath(m_name->text());
}

void ZExportProject::choosePath()
{
    const QString chosen = ZFileDialogs::existingDirectory(this, tr("请选择打包目录"), exportPathSetting());
    if (chosen.isEmpty())
        return;
    m_folder->setText(chosen);
    ZFileIniManager::setValue(QStringLiteral("exportPath"), chosen);
}

QVector<ZDataPack> ZExportProject::groupFiles(int groupType) const
{
    QVector<ZDataPack> files;
    PackSeeker(m_pack)
        .children()
        .whereName(QStringLiteral("Medialibs"))
        .children()
        .whereName(QStringLiteral("MediaGroup"))
        .whereValue(QStringLiteral("type"), groupType)
        .descendants(false)
        .whereName(QStringLiteral("file"))
        .forEach([&files](const ZDataPack &file) { files << file; });
    return files;
}

void ZExportProject::markUsedMedia()
{
    QSet<QString> referenced;
    const auto addId = [&referenced](const ZDataPack &file) {
        referenced.insert(file.value(QStringLiteral("resourceid")).toString());
    };
    for (const ZDataPack &file : groupFiles(2))
        addId(file);
    PackSeeker(m_pack)
        .children()
        .whereNameIn({QStringLiteral("TmpLib"), QStringLiteral("PrePlanLib")})
        .descendants(false)
        .whereName(QStringLiteral("file"))
        .forEach(addId);
    for (ZDataPack file : groupFiles(1))
        file.setRuntimeValue(QStringLiteral("used"),
                             referenced.contains(file.value(QStringLiteral("resourceid")).toString()));
}

void ZExportProject::refuse(const QString &text)
{
    ZTipDlg::information(this, tr("提示"), text, ZFrameDialog::Ok);
}

qint64 ZExportProject::freeBytesAt(const QString &folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesFree();
}

bool ZExportProject::planCopy()
{
    const QString folder = m_folder->text();
    const QString name = m_name->text();
    const QString target = QDir(folder).filePath(name);
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        refuse(tr("路径不存在，请选择正确的路径!"));
        return true;
    }
    if (name.isEmpty()) {
        refuse(tr("请输入工程名称!"));
        return true;
    }
    if (QFileInfo::exists(target)) {
        refuse(tr("工程已存在，请重新输入工程名称！"));
        return true;
    }

    const bool all = m_media->currentIndex() == 1;
    QVector<ZDataPack> copies;
    QVector<ZDataPack> removals;
    for (const ZDataPack &file : groupFiles(1)) {
        if (file.runtimeValue(QStringLiteral("used")).toBool() || all) {
            if (file.value(QStringLiteral("type")).toInt() & copiedMediaTypes())
                copies << file;
        } else {
            removals << file;
        }
    }

    QMap<QString, qint64> sizes;
    for (const ZDataPack &file : copies) {
        const QFileInfo source(file.value(QStringLiteral("path")).toString());
        if (source.isDir()) {
            const QDir sequence(source.absoluteFilePath());
            for (const QFileInfo &frame : sequence.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.png")},
                                                                 QDir::Files | QDir::Hidden | QDir::System))
                sizes.insert(frame.absoluteFilePath(), frame.size());
        } else {
            sizes.insert(source.absoluteFilePath(), source.exists() ? source.size() : 0);
        }
    }
    m_plannedSizes = sizes;
    m_totalBytes = 0;
    for (qint64 size : qAsConst(sizes))
        m_totalBytes += size;
    m_remainingBytes = m_totalBytes;

    // The target does not exist yet: its folder's file system holds it
    const qint64 free = freeBytesAt(folder);
    if (free < 0 || free <= m_totalBytes + SpareBytes) {
        refuse(tr("打包目录磁盘空间不足，请更改目录!"));
        return true;
    }

    const QString mediaFolder = target + QStringLiteral("/media");
    QString reason;
    if (!makeFolder(mediaFolder, &reason)) {
        // The target did not exist: a level made before the failing one goes again
        const QFileInfo made(target);
        if (made.isDir() && !made.isSymLink())
            QDir(target).removeRecursively();
        refuse(tr("无法创建打包目录!\n%1\n%2").arg(QDir::toNativeSeparators(mediaFolder), reason));
        return true;
    }
    m_madeFolder = target;
    for (const ZDataPack &file : qAsConst(removals))
        file.removeFromParent();
    for (ZDataPack file : qAsConst(copies)) {
        const QString source = file.value(QStringLiteral("path")).toString();
        QString destination = m_copyMap.value(source);
        if (destination.isEmpty()) {
            destination = mediaFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithBraces)
                          + QFileInfo(source).fileName();
            m_copyMap.insert(source, destination);
        }
        file.setValue(QStringLiteral("path"), destination);
    }
    return false;
}

void ZExportProject::startCopy()
{
    m_settingsPane->hide();
    m_loadPane->show();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    updateButtonMask(ZFrameDialog::Cancel);
    // Files of 0 bytes are copied (or fail) as well; only an empty plan ends here
    if (m_copyMap.isEmpty()) {
        finishCopy();
        return;
    }
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &ZExportProject::showProgress);
    m_progressTimer->start(200);
    m_workerDone = false;
    m_watcher.setFuture(QtConcurrent::run([this] {
        // A crash report needs a stack of its own on this pool thread too
        prepareThreadForCrashReports();
        copyFiles();
        m_workerDone = true;
        return 0;
    }));
}

void ZExportProject::copyFiles()
{
    for (auto it = m_copyMap.cbegin(); it != m_copyMap.cend() && m_cancelRequested == 0 && m_failedPath.isEmpty();
         ++it) {
        if (QFileInfo(it.key()).isDir())
            copyFolder(it.key(), it.value());
        else
            copyFile(it.key(), it.value());
    }
}

void ZExportProject::copyFolder(const QString &from, const QString &to)
{
    QString reason;
    if (!makeFolder(to, &reason)) {
        fail(to, reason);
        return;
    }
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (m_cancelRequested != 0 || !m_failedPath.isEmpty())
            return;
        const QString destination = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.absoluteFilePath(), destination);
        else
            copyFile(entry.absoluteFilePath(), destination);
    }
}

void ZExportProject::copyFile(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    const qint64 planned = m_plannedSizes.value(info.absoluteFilePath(), -1);
    if (planned < 0) {
        fail(from, tr("不在打包计划中"));
        return;
    }
    // A file missing when planned was planned at 0 bytes: the pack lacks it as the project does
    if (!info.exists()) {
        if (planned > 0)
            fail(from, changedText());
        return;
    }
    // A pipe would block the open, a socket refuses it
    if (!info.isFile()) {
        fail(from, tr("不是普通文件"));
        return;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(from, source.errorString());
        return;
    }
    QFile destination(to);
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(to, destination.errorString());
        return;
    }
    qint64 copiedBytes = 0;
    QByteArray buffer;
    while (m_cancelRequested == 0 && source.size() > 0) {
        buffer = source.read(ChunkBytes);
        if (buffer.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                fail(from, source.errorString());
            break;
        }
        if (!writeAll(destination, buffer)) {
            fail(to, destination.errorString());
            return;
        }
        m_remainingBytes -= buffer.size();
        copiedBytes += buffer.size();
    }
    if (!destination.flush()) {
        fail(to, destination.errorString());
        return;
    }
    destination.close();
    if (destination.error() != QFileDevice::NoError)
        fail(to, destination.errorString());
    else if (m_cancelRequested == 0 && copiedBytes != planned)
        fail(from, changedText());
}

QString ZExportProject::changedText()
{
    return tr("文件在打包开始后已改变");
}

void ZExportProject::fail(const QString &path, const QString &reason)
{
    if (!m_failedPath.isEmpty())
        return;
    m_failedPath = path;
    m_failureReason = reason;
}

bool ZExportProject::copied() const
{
    return m_remainingBytes == 0 && m_failedPath.isEmpty();
}

void ZExportProject::showProgress()
{
    if (m_totalBytes <= 0)
        return;
    const int percent = int(100 - m_remainingBytes * 100 / m_totalBytes);
    m_label->setText(tr("正在复制素材 : %1%").arg(percent));
    m_progress->setValue(percent);
}

void ZExportProject::finishCopy()
{
    showProgress();
    // A Cancel that stopped the worker removes the pack itself
    if (!m_failedPath.isEmpty() && m_cancelRequested == 0) {
        abandonCopy();
        return;
    }
    if (!copied() && m_cancelRequested == 0) {
        // A planned file that went before its copy was reached (a frame of a sequence)
        for (auto it = m_plannedSizes.cbegin(); it != m_plannedSizes.cend() && m_failedPath.isEmpty(); ++it) {
            if (it.value() > 0 && QFileInfo(it.key()).size() != it.value())
                fail(it.key(), changedText());
        }
        if (m_failedPath.isEmpty())
            fail(m_madeFolder, changedText());
        abandonCopy();
        return;
    }
    if (!copied()) {
        postEvent(QSharedPointer<CancelEvent>::create());
        return;
    }
    if (!writeProject()) {
        // The writer told why; no folder stays behind without its project
        postEvent(QSharedPointer<CancelEvent>::create());
        QDir(m_madeFolder).removeRecursively();
        m_madeFolder.clear();
        done(ZFrameDialog::Cancel);
        return;
    }
    postEvent(QSharedPointer<CopyDoneEvent>::create());
}

bool ZExportProject::writeProject()
{
    if (m_writer) {
        m_label->setText(tr("正在写入工程文件..."));
        if (!m_writer(exportFolder(), m_pack))
            return false;
    }
    m_projectWritten = true;
    return true;
}

void ZExportProject::abandonCopy()
{
    postEvent(QSharedPointer<CancelEvent>::create());
    // Told while the partial pack is still there; it goes once the operator has read it
    refuse(tr("复制素材失败，打包已停止!\n%1\n%2")
               .arg(QDir::toNativeSeparators(m_failedPath), m_failureReason));
    QDir(m_madeFolder).removeRecursively();
    m_madeFolder.clear();
    done(ZFrameDialog::Cancel);
}
