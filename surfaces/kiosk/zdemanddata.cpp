#include "surfaces/kiosk/zdemanddata.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

#include "platform/zconfig/zconfiger.h"

namespace {
const char kAppName[] = "AioDemand";

int intOf(const QJsonObject &object, const char *name)
{
    // Numbers and numeric texts convert; anything else reads as 0
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isDouble())
        return value.toInt();
    return value.toVariant().toInt();
}

QString textOf(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// A manager password as the settings dialog accepts it: word characters only, at most 20.
bool isClearPassword(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("^\\w{1,20}$"));
    return word.match(text).hasMatch();
}

// The stored form's four fields: scheme, iterations, salt and hash, the last two Base64.
bool isWellFormedStoredPassword(const QString &text)
{
    if (!ZConfiger::isPasswordHash(text))
        return false;
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0 || iterations > 1000000)
        return false;
    for (int i = 2; i < 4; ++i) {
        const QByteArray field = parts.at(i).toLatin1();
        if (field.isEmpty() || field.size() > 256
            || QByteArray::fromBase64(field, QByteArray::AbortOnBase64DecodingErrors).isEmpty())
            return false;
    }
    return true;
}

QStringList splitOr(const QString &text, int count, const QStringList &fallback)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    return parts.size() == count ? parts : fallback;
}
} // namespace

QJsonObject ZDemandFile::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("no"), No);
    object.insert(QStringLiteral("thumbPath"), thumbPath);
    object.insert(QStringLiteral("mediaPath"), mediaPath);
    return object;
}

void ZDemandFile::fromJson(const QJsonObject &object)
{
    No = intOf(object, "no");
    thumbPath = textOf(object, "thumbPath");
    mediaPath = textOf(object, "mediaPath");
}

bool ZDemandFile::operator==(const ZDemandFile &other) const
{
    return No == other.No && thumbPath == other.thumbPath && mediaPath == other.mediaPath;
}

QJsonObject ZDemandFiles::toJson() const
{
    QJsonArray list;
    for (const ZDemandFile &file : files)
        list.append(file.toJson());
    QJsonObject object;
    object.insert(QStringLiteral("row"), row);
    object.insert(QStringLiteral("col"), col);
    object.insert(QStringLiteral("files"), list);
    return object;
}

void ZDemandFiles::fromJson(const QJsonObject &object)
{
    row = intOf(object, "row");
    col = intOf(object, "col");
    files.clear();
    const QJsonArray list = object.value(QStringLiteral("files")).toArray();
    for (const QJsonValue &value : list) {
        ZDemandFile file;
        file.fromJson(value.toObject());
        files.append(file);
    }
}

bool ZDemandFiles::operator==(const ZDemandFiles &other) const
{
    return row == other.row && col == other.col && files == other.files;
}

QString ZDemandData::cellKey(int row, int col)
{
    return QStringLiteral("%1-%2").arg(row).arg(col);
}

QJsonObject ZDemandData::toJson() const
{
    QJsonArray list;
    for (const ZDemandFiles &cell : cells)
        list.append(cell.toJson());
    QJsonObject object;
    object.insert(QStringLiteral("mgrPwd"), mgrPwd);
    object.insert(QStringLiteral("bgImg"), bgImg);
    object.insert(QStringLiteral("marginTop"), marginTop);
    object.insert(QStringLiteral("marginBottom"), marginBottom);
    object.insert(QStringLiteral("marginLeft"), marginLeft);
    object.insert(QStringLiteral("marginRight"), marginRight);
    object.insert(QStringLiteral("stayTime"), stayTime);
    object.insert(QStringLiteral("layoutRow"), layoutRow);
    object.insert(QStringLiteral("layoutCol"), layoutCol);
    object.insert(QStringLiteral("layoutCellData"), list);
    return object;
}

void ZDemandData::fromJson(const QJsonObject &object)
{
    mgrPwd = textOf(object, "mgrPwd");
    bgImg = textOf(object, "bgImg");
    marginTop = intOf(object, "marginTop");
    marginBottom = intOf(object, "marginBottom");
    marginLeft = intOf(object, "marginLeft");
    marginRight = intOf(object, "marginRight");
    stayTime = intOf(object, "stayTime");
    layoutRow = intOf(object, "layoutRow");
    layoutCol = intOf(object, "layoutCol");
    // An older file's clear-text password enters the record in its stored form only
    if (!mgrPwd.isEmpty() && !ZConfiger::isPasswordHash(mgrPwd))
        mgrPwd = ZConfiger::passwordHash(mgrPwd);
    cells.clear();
    const QJsonArray list = object.value(QStringLiteral("layoutCellData")).toArray();
    for (const QJsonValue &value : list) {
        ZDemandFiles cell;
        cell.fromJson(value.toObject());
        cells.insert(cellKey(cell.row, cell.col), cell);
    }
}

ZDemandData ZDemandData::bounded() const
{
    ZDemandData result = *this;
    result.layoutRow = qBound(1, layoutRow, kMaxGrid);
    result.layoutCol = qBound(1, layoutCol, kMaxGrid);
    for (int *value : {&result.marginTop, &result.marginBottom, &result.marginLeft, &result.marginRight,
                       &result.stayTime})
        *value = qBound(0, *value, kMaxValue);
    result.cells.clear();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const ZDemandFiles &cell = it.value();
        if (cell.row < 0 || cell.row >= kMaxGrid || cell.col < 0 || cell.col >= kMaxGrid)
            continue;
        ZDemandFiles kept = cell;
        kept.files = cell.files.mid(0, kMaxFilesPerCell);
        result.cells.insert(cellKey(cell.row, cell.col), kept);
    }
    return result;
}

bool ZDemandData::operator==(const ZDemandData &other) const
{
    return mgrPwd == other.mgrPwd && bgImg == other.bgImg && marginTop == other.marginTop
        && marginBottom == other.marginBottom && marginLeft == other.marginLeft
        && marginRight == other.marginRight && stayTime == other.stayTime && layoutRow == other.layoutRow
        && layoutCol == other.layoutCol && cells == other.cells;
}

QString ZDemandStore::organisation()
{
    const bool display = ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
    return display ? QStringLiteral("Zorvane Vox/Display") : QStringLiteral("Zorvane Vox");
}

ZDemandData ZDemandStore::load()
{
    ZConfiger *config = ZConfiger::instance();
    ZDemandData data;
    data.mgrPwd = config->getConfigString(QStringLiteral("AioDemandMgrPwd"));
    if (!data.mgrPwd.isEmpty() && !ZConfiger::isPasswordHash(data.mgrPwd)) {
        // A clear-text value: the store keeps only its stored form from now on
        config->setConfigValue(QStringLiteral("AioDemandMgrPwd"), ZConfiger::passwordHash(data.mgrPwd));
        data.mgrPwd = config->getConfigString(QStringLiteral("AioDemandMgrPwd"));
    }
    data.bgImg = config->getConfigString(QStringLiteral("AioDemandBgImg"));

    const QString ten = QStringLiteral("10");
    const QStringList margins = splitOr(config->getConfigString(QStringLiteral("AioDemandMargin")), 4,
                                        {ten, ten, ten, ten});
    data.marginTop = margins.at(0).toInt();
    data.marginBottom = margins.at(1).toInt();
    data.marginLeft = margins.at(2).toInt();
    data.marginRight = margins.at(3).toInt();
    data.stayTime = config->getConfigInt(QStringLiteral("AioDemandStayTime"));
    const QStringList layout = splitOr(config->getConfigString(QStringLiteral("AioDemandLayout")), 2,
                                       {QStringLiteral("2"), QStringLiteral("3")});
    data.layoutRow = layout.at(0).toInt();
    data.layoutCol = layout.at(1).toInt();

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organisation(), QLatin1String(kAppName));
    for (const QString &name : store.childGroups()) {
        const QStringList parts = name.split(QLatin1Char('-'));
        ZDemandFiles cell;
        cell.row = parts.value(0).toInt();
        cell.col = parts.value(1).toInt();
        const int size = store.beginReadArray(name);
        for (int i = 0; i < size; ++i) {
            store.setArrayIndex(i);
            ZDemandFile file;
            file.No = store.value(QStringLiteral("No")).toInt();
            file.thumbPath = store.value(QStringLiteral("ThumbPath")).toString();
            file.mediaPath = store.value(QStringLiteral("MediaPath")).toString();
            cell.files.append(file);
        }
        store.endArray();
        data.cells.insert(name, cell);
    }
    return data;
}

void ZDemandStore::save(const ZDemandData &data)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organisation(), QLatin1String(kAppName));
    store.clear();

    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("AioDemandMgrPwd"), data.mgrPwd);
    config->setConfigValue(QStringLiteral("AioDemandBgImg"), data.bgImg);
    config->setConfigValue(QStringLiteral("AioDemandMargin"), QStringLiteral("%1|%2|%3|%4")
                                                                    .arg(data.marginTop)
                                                                    .arg(data.marginBottom)
                                                                    .arg(data.marginLeft)
                                                                    .arg(data.marginRight));
    config->setConfigValue(QStringLiteral("AioDemandStayTime"), data.stayTime);
    config->setConfigValue(QStringLiteral("AioDemandLayout"),
                           QStringLiteral("%1|%2").arg(data.layoutRow).arg(data.layoutCol));

    for (auto it = data.cells.cbegin(); it != data.cells.cend(); ++it) {
        const QList<ZDemandFile> &files = it.value().files;
        store.beginWriteArray(it.key(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            store.setArrayIndex(i);
            store.setValue(QStringLiteral("No"), files.at(i).No);
            store.setValue(QStringLiteral("ThumbPath"), files.at(i).thumbPath);
            store.setValue(QStringLiteral("MediaPath"), files.at(i).mediaPath);
        }
        store.endArray();
    }
    store.sync();
}

QByteArray ZDemandFileIO::toText(const ZDemandData &data)
{
    return QJsonDocument(data.toJson()).toJson(QJsonDocument::Indented);
}

bool ZDemandFileIO::exportTo(const QString &path, const ZDemandData &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = toText(data);
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

ZDemandFileIO::ImportResult ZDemandFileIO::importText(const QByteArray &text, ZDemandData *data)
{
    if (text.size() > kMaxFileSize)
        return ImportResult::ParseFailed;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return ImportResult::ParseFailed;
    // A stored form that does not hold together would lock the manager out
    const QString password = textOf(document.object(), "mgrPwd");
    if (!password.isEmpty() && !isWellFormedStoredPassword(password) && !isClearPassword(password))
        return ImportResult::ParseFailed;
    ZDemandData read;
    read.fromJson(document.object());
    if (data)
        *data = read.bounded();
    return ImportResult::Ok;
}

ZDemandFileIO::ImportResult ZDemandFileIO::importFrom(const QString &path, ZDemandData *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImportResult::OpenFailed;
    if (file.size() > kMaxFileSize)
        return ImportResult::ParseFailed;
    // One byte past the limit tells a file that grew while it was read
    const QByteArray text = file.read(kMaxFileSize + 1);
    return importText(text, data);
}
