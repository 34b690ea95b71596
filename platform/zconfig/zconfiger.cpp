#include "zconfiger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <utility>

#include "zconfigdefaults.h"

namespace {
const char kPasswordScheme[] = "pbkdf2-sha256";
constexpr int kPasswordIterations = 20000;
constexpr int kPasswordLength = 32;

QString hashPassword(const QString &clear)
{
    QByteArray salt(16, Qt::Uninitialized);
    for (char &c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, clear.toUtf8(), salt, kPasswordIterations, kPasswordLength);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPasswordScheme))
        .arg(kPasswordIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool isHashedPassword(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPasswordScheme) + QLatin1Char('$'));
}

bool matchesHashedPassword(const QString &stored, const QString &candidate)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (expected.isEmpty())
        return false;
    const QByteArray actual = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, candidate.toUtf8(), salt, iterations, expected.size());
    // Constant-time comparison
    unsigned char diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(actual.at(i) ^ expected.at(i));
    return diff == 0;
}

bool isRuntimeKey(const QString &key)
{
    // The switch detector's subtitle flag is run-time state too: it changes at every switch, and
    // writing it would wait for the disk twice per switch
    return key.startsWith(QLatin1String("RT_")) || key == QLatin1String("Config::bKeepSubtileTopLevel");
}

QString ensureFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

ZConfiger::ZConfiger()
{
    loadConfig();
}

ZConfiger::~ZConfiger()
{
    writePending();
    if (m_settings)
        m_settings->sync();
    delete m_settings;
}

QString ZConfiger::settingsFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Zorvane Vox/ZConfig.ini");
}

void ZConfiger::loadConfig()
{
    // The file's values replace those set and not written yet
    m_pendingWrites.clear();
    delete m_settings;
    m_settings = new QSettings(settingsFilePath(), QSettings::IniFormat);
    m_settings->setIniCodec("UTF-8");

    for (const ZConfigDefault &def : zconfigDefaults()) {
        ConfigEntry &entry = configs[QString::fromLatin1(def.key)];
        entry.value = def.value;
        entry.roles = def.roles;
    }

    bool rewritten = false;
    for (const QString &key : m_settings->allKeys()) {
        if (isRuntimeKey(key))
            continue;
        QVariant stored = m_settings->value(key);
        ConfigEntry &entry = configs[key];
        // A text written by hand with commas and no quotes reads as a list: a text setting takes
        // it as written
        if (entry.value.userType() == QMetaType::QString && stored.userType() == QMetaType::QStringList)
            stored = stored.toStringList().join(QLatin1Char(','));
        // Keep the type of the default where the stored text converts to it
        if (entry.value.isValid() && stored.userType() != entry.value.userType()) {
            QVariant converted = stored;
            if (converted.convert(entry.value.userType()))
                stored = converted;
        }
        if (isPasswordKey(key)) {
            const QString text = stored.toString();
            if (!text.isEmpty() && !isHashedPassword(text)) {
                // A clear-text password from older settings is taken once and stored hashed
                stored = hashPassword(text);
                m_settings->setValue(key, stored);
                rewritten = true;
            }
        }
        entry.value = stored;
    }
    if (rewritten)
        m_settings->sync();
}

bool ZConfiger::assign(const QString &key, QVariant &value)
{
    if (isPasswordKey(key)) {
        const QString text = value.toString();
        value = text.isEmpty() || isHashedPassword(text) ? QVariant(text) : QVariant(hashPassword(text));
    }
    ConfigEntry &entry = configs[key];
    const bool changed = entry.value != value || entry.value.userType() != value.userType();
    entry.value = value;
    if (entry.setter)
        entry.setter(value);
    return changed;
}

void ZConfiger::setConfigValue(const QString &key, const QVariant &value)
{
    QVariant stored = value;
    const bool changed = assign(key, stored);
    if (!isRuntimeKey(key))
        writeKey(key, stored);
    if (changed)
        emit configChanged(QStringList{key});
}

void ZConfiger::setTransientValue(const QString &key, const QVariant &value)
{
    QVariant stored = value;
    if (assign(key, stored))
        emit configChanged(QStringList{key});
}

void ZConfiger::holdWrites()
{
    ++m_writeHolds;
}

void ZConfiger::releaseWrites()
{
    if (m_writeHolds <= 0)
        return;
    if (--m_writeHolds == 0)
        writePending();
}

void ZConfiger::writePending()
{
    if (m_pendingWrites.isEmpty())
        return;
    const QMap<QString, QVariant> pending = std::exchange(m_pendingWrites, {});
    bool written = false;
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it)
        written = putInFile(it.key(), it.value()) || written;
    // One sync for all of them
    if (written)
        m_settings->sync();
}

void ZConfiger::writeKey(const QString &key, const QVariant &value)
{
    if (!m_settings)
        return;
    if (m_writeHolds > 0) {
        m_pendingWrites.insert(key, value);
        return;
    }
    // Other processes (helpers, a second instance) read the file
    if (putInFile(key, value))
        m_settings->sync();
}

bool ZConfiger::putInFile(const QString &key, const QVariant &value)
{
    // A value the file holds already is not written again: each write replaces the file and waits
    // for the disk (a project open sets the volume it had)
    if (!m_settings || (m_settings->contains(key) && m_settings->value(key) == value))
        return false;
    m_settings->setValue(key, value);
    return true;
}

unsigned ZConfiger::syncRoles(const QString &key)
{
    auto it = configs.constFind(key);
    return it == configs.constEnd() ? 0u : it->roles;
}

QString ZConfiger::passwordHash(const QString &clear)
{
    return hashPassword(clear);
}

bool ZConfiger::matchesPasswordHash(const QString &stored, const QString &candidate)
{
    return isHashedPassword(stored) && matchesHashedPassword(stored, candidate);
}

bool ZConfiger::isPasswordHash(const QString &stored)
{
    return isHashedPassword(stored);
}

bool ZConfiger::isPasswordKey(const QString &key)
{
    return key == QLatin1String("ZorvanePassword") || key == QLatin1String("AioDemandMgrPwd");
}

bool ZConfiger::checkPassword(const QString &key, const QString &candidate)
{
    auto it = configs.constFind(key);
    const QString stored = it == configs.constEnd() ? QString() : it->value.toString();
    if (stored.isEmpty())
        return candidate.isEmpty();
    if (!isHashedPassword(stored))
        return stored == candidate;
    return matchesHashedPassword(stored, candidate);
}

QString ZConfiger::getAppDataPath()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        + QStringLiteral("/Zorvane Vox"));
}

QString ZConfiger::getApplicationInstallPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString ZConfiger::getUserDocumentPath()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + QStringLiteral("/Zorvane Vox"));
}

QString ZConfiger::getDefaultRemotePath()
{
    return ensureFolder(getAppDataPath() + QStringLiteral("/Remote"));
}

QString ZConfiger::getDefaultMsgLogPath()
{
    return ensureFolder(getAppDataPath() + QStringLiteral("/Log"));
}

QString ZConfiger::getAppDataDumpPath()
{
    return ensureFolder(getAppDataPath() + QStringLiteral("/Dump"));
}

QString ZConfiger::getKVPicPath()
{
    return ensureFolder(getAppDataPath() + QStringLiteral("/KVPic"));
}

QString ZConfiger::getProjectBinaryPath()
{
    return ensureFolder(getUserDocumentPath() + QStringLiteral("/Project"));
}
