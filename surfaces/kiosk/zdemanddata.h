#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include "base/core/zglobal.h"

// One entry of a kiosk cell: a cover picture and the media file a tap plays.
struct ZV_EXPORT ZDemandFile
{
    // Number of the entry in its cell, from 1 (kept; the list order is what counts).
    int No = 0;
    QString thumbPath;
    QString mediaPath;

    // {"mediaPath", "no", "thumbPath"}.
    QJsonObject toJson() const;
    // Fills every field; missing or wrongly typed members read as 0 or empty.
    void fromJson(const QJsonObject &object);
    bool operator==(const ZDemandFile &other) const;
};

// One cell of the kiosk grid with its entries in display order.
struct ZV_EXPORT ZDemandFiles
{
    int row = 0;
    int col = 0;
    QList<ZDemandFile> files;

    // {"col", "files", "row"}.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject &object);
    bool operator==(const ZDemandFiles &other) const;
};

// The kiosk settings: manager password (stored form only), background, margins, stay time, grid
// size and the cells' file lists by cell key ("row-col", counted from 0). The map may hold cells
// outside the grid; they are kept, stored and exported.
struct ZV_EXPORT ZDemandData
{
    QString mgrPwd;
    QString bgImg;
    int marginTop = 10;
    int marginBottom = 10;
    int marginLeft = 10;
    int marginRight = 10;
    int stayTime = 5;
    int layoutRow = 0;
    int layoutCol = 0;
    QMap<QString, ZDemandFiles> cells;

    // The limits the settings dialog offers, which an imported file is held to.
    static constexpr int kMaxGrid = 9;
    static constexpr int kMaxValue = 999;
    static constexpr int kMaxFilesPerCell = 9;

    // The key of a cell: decimal row, "-", decimal column.
    static QString cellKey(int row, int col);

    // The settings file's top-level object (keys sorted, every member written).
    QJsonObject toJson() const;
    // Replaces every field from a top-level object; a clear-text password of an older file is
    // replaced by its stored form; the last cell of one row and column wins.
    void fromJson(const QJsonObject &object);
    // The record held to the dialog's ranges: rows and columns 1-9, margins and stay time 0-999,
    // cells of rows and columns 0-8 only, at most 9 files each.
    ZDemandData bounded() const;
    bool operator==(const ZDemandData &other) const;
    bool operator!=(const ZDemandData &other) const { return !(*this == other); }
};

// The two stores of the kiosk settings: the five configuration keys ("AioDemandMgrPwd",
// "AioDemandBgImg", "AioDemandMargin", "AioDemandStayTime", "AioDemandLayout") and the per-user
// settings "AioDemand" (one array per cell key of "No", "ThumbPath", "MediaPath"; organisation
// "Zorvane Vox", "Zorvane Vox/Display" in the display variant). Nothing is cached. GUI thread.
namespace ZDemandStore {
// Reads both stores afresh; malformed values give the defaults. A clear-text password found in
// the configuration store is replaced there by its stored form.
ZV_EXPORT ZDemandData load();
// Clears the cell store, then writes the record to both stores (cells outside the grid too).
ZV_EXPORT void save(const ZDemandData &data);
// The organisation name of the running variant's cell store.
ZV_EXPORT QString organisation();
} // namespace ZDemandStore

// The kiosk settings file (".zdt"): indented UTF-8 JSON of one record.
namespace ZDemandFileIO {
enum class ImportResult { Ok, OpenFailed, ParseFailed };
// Largest file an import reads.
constexpr qint64 kMaxFileSize = 1024 * 1024;
// The file's text for the record.
ZV_EXPORT QByteArray toText(const ZDemandData &data);
// Writes the record whole or not at all; false when the file could not be written.
ZV_EXPORT bool exportTo(const QString &path, const ZDemandData &data);
// Reads a file into *data (held to the dialog's ranges); *data is unchanged unless Ok. A file over
// 1 MiB, text that is no JSON or a password that is neither a stored form nor a clear-text one
// fails to parse.
ZV_EXPORT ImportResult importFrom(const QString &path, ZDemandData *data);
// The same on a file's text.
ZV_EXPORT ImportResult importText(const QByteArray &text, ZDemandData *data);
} // namespace ZDemandFileIO
