#include "model/project/document/zprojectfile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include "base/core/zvariantreader.h"
#include "base/core/zxmltext.h"
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/media/zmediakindinfo.h"

int ZProjectFile::fileMediaTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::FileBased);
}

int ZProjectFile::coverMediaTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::ProjectCover);
}

QString ZProjectFile::temporarySuffix()
{
    return QStringLiteral(".A68AE516-8808-40D3-9115-9E7F53575893");
}

QString ZProjectFile::readProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is no regular file").arg(path);
    if (info.size() > MaxDocumentBytes)
        return QStringLiteral("%1 holds %2 bytes, more than the %3 MB a project may hold")
            .arg(path)
            .arg(info.size())
            .arg(MaxDocumentBytes / (1024 * 1024));
    return QString();
}

bool ZProjectFile::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}


namespace zprojectfile {
// The background music's playback state lives in its pack's run-time list, which the XML form
// drops: the file keeps it as attributes of the "AudioPlay" element, and reading moves them back,
// so the state survives a reopen and never counts as a change of the project.
const QString kRuntimePrefix = QStringLiteral("runtime_");

ZDataPack audioPlayOf(const ZDataPack &pack)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("AudioPlay"))
            return child;
    }
    return ZDataPack();
}

// Lends the run-time values as attributes while the file is written.
class LentAudioState
{
public:
    explicit LentAudioState(const ZDataPack &pack) : m_audio(audioPlayOf(pack))
    {
        if (!m_audio.isValid())
            return;
        for (const auto &value : m_audio.runtimeValues()) {
            if (value.first.startsWith(kRuntimePrefix) && !m_audio.contains(value.first))
                m_keys << value.first;
        }
        for (const QString &key : qAsConst(m_keys))
            m_audio.setValue(key, m_audio.runtimeValue(key));
    }
    ~LentAudioState()
    {
        for (const QString &key : qAsConst(m_keys))
            m_audio.removeValue(key);
    }
    LentAudioState(const LentAudioState &) = delete;
    LentAudioState &operator=(const LentAudioState &) = delete;

private:
    ZDataPack m_audio;
    QStringList m_keys;
};

void takeBackAudioState(const ZDataPack &pack)
{
    ZDataPack audio = audioPlayOf(pack);
    if (!audio.isValid())
        return;
    QStringList keys;
    for (const auto &value : audio.attributes()) {
        if (value.first.startsWith(kRuntimePrefix))
            keys << value.first;
    }
    for (const QString &key : qAsConst(keys)) {
        audio.setRuntimeValue(key, audio.value(key));
        audio.removeValue(key);
    }
}
} // namespace zprojectfile

bool ZProjectFile::writeDocument(const ZDataPack &pack, const QMap<QString, QPixmap> &images, const QString &folder,
                                 const QString &target, QString *error)
{
    const QString temporary = target + temporarySuffix();
    if (!writeXmlFile(pack, temporary, error))
        return false;

    // New pictures are written before the stale ones go.
    QDir thumbnails(folder + QStringLiteral("/thumbnail"));
    thumbnails.mkpath(QStringLiteral("."));
    QSet<QString> keep;
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        if (!isPlainFileName(it.key()))
            continue;
        const QString name = it.key() + QStringLiteral(".jpg");
        it.value().save(thumbnails.filePath(name));
        keep.insert(name);
    }
    const QStringList present = thumbnails.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : present) {
        if (!keep.contains(name))
            thumbnails.remove(name);
    }

    return replaceByRename(temporary, target, error);
}

bool ZProjectFile::writeXmlFile(const ZDataPack &pack, const QString &path, QString *error)
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const zprojectfile::LentAudioState lent(pack);
    const QString problem = ZXmlText::packProblem(pack);
    if (!problem.isEmpty())
        return failed(QStringLiteral("the project holds content that cannot be saved: %1").arg(problem));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    const bool written = pack.writeXml(writer);
    writer.writeEndDocument();
    const bool flushed = file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!written || writer.hasError() || !flushed || file.error() != QFile::NoError) {
        QFile::remove(path);
        return failed(QStringLiteral("%1 cannot be written: %2").arg(path, reason));
    }
    return true;
}

bool ZProjectFile::replaceByRename(const QString &temporary, const QString &target, QString *error)
{
    // rename() replaces an existing target atomically, so no moment is without a file.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot be replaced: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool ZProjectFile::removeStaleTemporary(const QString &document)
{
    const QString temporary = document + temporarySuffix();
    const QFileInfo info(temporary);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!QFile::remove(temporary)) {
        qWarning("ZProjectFile: the stale file %s cannot be removed", qPrintable(temporary));
        return false;
    }
    qInfo("ZProjectFile: removed %s, left by an interrupted save", qPrintable(temporary));
    return true;
}

ZDataPack ZProjectFile::readDocument(const QString &path, bool *ok)
{
    if (ok)
        *ok = false;
    const QString problem = readProblem(path);
    if (!problem.isEmpty()) {
        qWarning("ZProjectFile: %s cannot be read: %s", qPrintable(path), qPrintable(problem));
        return ZDataPack();
    }
    // Read whole and parsed from memory: the reader pulls small pieces through a device, and the
    // parser takes care of CR LF line ends itself. A file that grew since it was looked at is
    // refused as too large.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ZDataPack();
    // A buffer of the file's size and one byte more, rather than of the largest size allowed
    // (pages of its own for each open); the rest, up to one byte over the limit, if it grew
    const qint64 wanted = qBound<qint64>(0, file.size(), MaxDocumentBytes) + 1;
    QByteArray bytes = file.read(wanted);
    if (bytes.size() == wanted && wanted <= MaxDocumentBytes)
        bytes += file.read(MaxDocumentBytes + 1 - wanted);
    file.close();
    if (bytes.size() > MaxDocumentBytes) {
        qWarning("ZProjectFile: %s cannot be read: more than %lld bytes", qPrintable(path), MaxDocumentBytes);
        return ZDataPack();
    }
    QXmlStreamReader reader(bytes);
    ZDataPack pack;
    if (!ZXmlText::readDocument(reader, pack)) {
        qWarning("ZProjectFile: %s cannot be read: %s", qPrintable(path), qPrintable(reader.errorString()));
        return ZDataPack();
    }
    if (pack.value(QStringLiteral("project_type")).toString() == QLatin1String("1"))
        makePathsAbsolute(pack, QFileInfo(path).absolutePath());
    zprojectfile::takeBackAudioState(pack);
    if (ok)
        *ok = true;
    return pack;
}

void ZProjectFile::forEachFilePack(const ZDataPack &pack, int types, const std::function<void(ZDataPack)> &visitor)
{
    const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &node) {
        for (const ZDataPack &child : node.children()) {
            if (child.name() == QLatin1String("playlistItem")
                || (child.name() == QLatin1String("file") && (child.value(QStringLiteral("type")).toInt() & types)))
                visitor(child);
            visit(child);
        }
    };
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("Medialibs") || child.name() == QLatin1String("AudioPlay"))
            visit(child);
    }
}

void ZProjectFile::makePathsRelative(const ZDataPack &pack, const QString &folder)
{
    QString prefix = QDir::fromNativeSeparators(folder);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    forEachFilePack(pack, fileMediaTypes(), [&prefix](ZDataPack file) {
        const QString path = file.value(QStringLiteral("path")).toString();
        // Only a leading folder is cut: a path elsewhere that merely contains the folder text stays.
        if (path.startsWith(prefix))
            file.setValue(QStringLiteral("path"), path.mid(prefix.size()));
    });
}

void ZProjectFile::makePathsAbsolute(const ZDataPack &pack, const QString &folder)
{
    const QDir base(folder);
    forEachFilePack(pack, fileMediaTypes(), [&base](ZDataPack file) {
        const QString path = file.value(QStringLiteral("path")).toString();
        if (!path.isEmpty() && QDir::isRelativePath(path))
            file.setValue(QStringLiteral("path"), base.filePath(path));
    });
}

QString ZProjectFile::serializationText(const QVariantMap &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << map;
    return QString::fromLocal8Bit(bytes.toBase64());
}

QVariantMap ZProjectFile::serializationMap(const QString &text, bool *damaged)
{
    if (damaged)
        *damaged = false;
    if (text.isEmpty())
        return QVariantMap();
    QByteArray bytes = QByteArray::fromBase64(text.toLocal8Bit());
    // Read from a file or a peer: only the accepted value types, every count checked against the
    // bytes left before anything is made for it
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QVariantMap map;
    ZVariantReader::readMap(stream, map);
    if (stream.status() != QDataStream::Ok) {
        if (damaged)
            *damaged = true;
        return QVariantMap();
    }
    return map;
}
