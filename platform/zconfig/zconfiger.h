#pragma once

#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#define ZCONFIG_EXPORT __attribute__((visibility("default")))

class QSettings;

struct ConfigEntry
{
    QVariant value;
    // When set, reading the key returns the getter's result instead of the stored value.
    std::function<QVariant()> getter;
    unsigned roles = 0;
    std::function<void(const QVariant &)> setter;
    std::function<QVariant(const QVariant &)> validator;
};

// Settings of the application by key, kept in an INI file under the user's XDG config folder.
class ZCONFIG_EXPORT ZConfiger : public QObject
{
    Q_OBJECT

public:
    ZConfiger();
    ~ZConfiger() override;

    // The process's one store, made on first use and deleted by the application's release list at
    // shutdown; null once released. Defined in the application library, whose singletons it joins.
    static ZConfiger *instance();

    QMap<QString, ConfigEntry> configs;

    // (Re)reads the INI file over the defaults. Called by the constructor.
    void loadConfig();
    // Stores a value; user settings are written to the file at once (or at the last releaseWrites
    // while writes are held), "RT_" keys only kept in memory. Main thread.
    void setConfigValue(const QString &key, const QVariant &value);
    // Stores a value for the length of an operation (a setting flipped and put back): kept in
    // memory and announced like setConfigValue, never written to the file. Main thread.
    void setTransientValue(const QString &key, const QVariant &value);
    // Counted: while held, user settings set wait in memory; the last release writes those whose
    // value differs from the file's, with one sync. Main thread; see ZConfigWriteHold.
    void holdWrites();
    void releaseWrites();
    // Network-synchronisation role bits configured for a key; 0 for unknown keys.
    unsigned syncRoles(const QString &key);

    // Password settings are stored as salted hashes; this compares a candidate with the stored one.
    bool checkPassword(const QString &key, const QString &candidate);
    static bool isPasswordKey(const QString &key);
    // The stored form of a password: a salted hash with a fresh random salt.
    static QString passwordHash(const QString &clear);
    // Whether the candidate matches a stored form made by passwordHash (constant-time compare).
    static bool matchesPasswordHash(const QString &stored, const QString &candidate);
    static bool isPasswordHash(const QString &stored);

    QString settingsFilePath() const;

    static QString getAppDataPath();
    static QString getApplicationInstallPath();
    static QString getUserDocumentPath();
    static QString getDefaultRemotePath();
    static QString getDefaultMsgLogPath();
    static QString getAppDataDumpPath();
    static QString getKVPicPath();
    static QString getProjectBinaryPath();

    // Typed getters (defined in the application library): a missing key or a value that does not
    // convert reads as the type's empty value. Reading never adds a key.
    QVariant configVariant(const QString &key);
    QString getConfigString(const QString &key);
    int getConfigInt(const QString &key);
    bool getConfigBool(const QString &key);
    qint64 getConfigInt64(const QString &key);
    double getConfigDouble(const QString &key);
    QByteArray getConfigByteArray(const QString &key);
    QSize getConfigSize(const QString &key);
    template <class E>
    E getConfigValue(const QString &key);

signals:
    void configChanged(const QStringList &keys);

private:
    // The value as stored (passwords hashed), its setter run; true when it changed.
    bool assign(const QString &key, QVariant &value);
    void writeKey(const QString &key, const QVariant &value);
    // Writes what the file does not hold yet; true when anything was written.
    bool putInFile(const QString &key, const QVariant &value);
    void writePending();
    QSettings *m_settings = nullptr;
    int m_writeHolds = 0;
    QMap<QString, QVariant> m_pendingWrites;
};

// Holds the settings file's writes for its lifetime (ZConfiger::holdWrites). Main thread.
class ZConfigWriteHold
{
public:
    ZConfigWriteHold() : m_config(ZConfiger::instance())
    {
        if (m_config)
            m_config->holdWrites();
    }
    ~ZConfigWriteHold()
    {
        if (m_config)
            m_config->releaseWrites();
    }
    ZConfigWriteHold(const ZConfigWriteHold &) = delete;
    ZConfigWriteHold &operator=(const ZConfigWriteHold &) = delete;

private:
    ZConfiger *m_config;
};

template <class E>
E ZConfiger::getConfigValue(const QString &key)
{
    QVariant value = configVariant(key);
    const int wanted = qMetaTypeId<E>();
    if (value.userType() == wanted)
        return value.value<E>();
    if (value.isValid() && value.convert(wanted))
        return value.value<E>();
    bool ok = false;
    const int number = configVariant(key).toInt(&ok);
    return ok ? static_cast<E>(number) : static_cast<E>(0);
}
