#include "base/core/zconsttables.h"

#include <QFileInfo>

const QString NULLPTR_GUID = QStringLiteral("{nullptr_guid}");
const QString KV_GROUP_ID = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
const QString KV2019_GROUP_ID = QStringLiteral("{L5E17BEA-B0BW-4CC6-81F8-F22B9D9F2EB0}");
const QString SPLITMEDIA_GROUP_ID = QStringLiteral("{SPLITMEDIA_GROUP_ID}");

const QStringList g_BoxBodyCellIds = {
    QStringLiteral("{0CBAC6A5-4A88-4F4E-8153-A761062E6B98}"), QStringLiteral("{09F1F0D3-16B8-4730-8F78-4EE6036A3281}"),
    QStringLiteral("{D9F2353D-12C5-420D-A2A2-603ED05A0AAD}"), QStringLiteral("{AFB25569-C80B-4E2B-A293-41B041B712AA}"),
    QStringLiteral("{595A291A-65AC-4F3A-A92E-4ACC263F6E82}"), QStringLiteral("{D0D00B25-5E69-4213-83EC-AA70BF3E0D84}"),
    QStringLiteral("{EF3385EA-1447-410F-8211-D286F1AD5DA7}"), QStringLiteral("{D9B0DF58-A2A1-4003-BB3B-0FD5CA4CCE4D}"),
    QStringLiteral("{91AB462E-8314-40B7-85B9-58EE9853B87A}"), QStringLiteral("{CCEFA33F-CE4A-4454-88DC-A9D4DA4755DC}"),
    QStringLiteral("{50CAFC50-73BE-4E69-8C19-98A02EDDCE69}"), QStringLiteral("{610A1F43-8F6C-4EAF-8A75-5878A3FDE62B}"),
    QStringLiteral("{A3EAC77A-175F-444D-A731-12361B305B0D}"), QStringLiteral("{84A789BD-1D59-4760-B895-55193FE9D591}"),
    QStringLiteral("{2D6039BE-089B-4B30-A2CD-0249A34A9FCB}"), QStringLiteral("{E69FF019-9B8C-4D23-9E8F-1A42AB4A4186}"),
    QStringLiteral("{96E33DC9-7DCA-42FD-BDEA-7651B2BEDF61}"), QStringLiteral("{81AEAD52-C16A-4CF9-93B7-DD4FB2D09ECE}"),
    QStringLiteral("{95FDA3C5-AEB5-4330-ACFD-5E51F3A48450}"), QStringLiteral("{C932C10C-E0E7-4890-A6EC-88D2E653AAA1}"),
};

const QMap<int, QString> g_SplicingNames = {
    {0, QStringLiteral("1x1")}, {1, QStringLiteral("1x2")}, {2, QStringLiteral("1x3")}, {3, QStringLiteral("1x4")},
    {4, QStringLiteral("2x1")}, {5, QStringLiteral("2x2")}, {6, QStringLiteral("3x1")}, {7, QStringLiteral("4x1")},
};

const QList<int> g_SyncRequestIds = {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10013};

const QMap<int, QString> g_MediaTypeExtensions = {
    {0x1, QStringLiteral("mp4,avi,mkv,flv,mov,wmv,asf,mpeg,mpg,tp,ts,mts,m2ts,vob,rmvb,rm,ram,divx,evo,ogm,m1v,m4v,mpe,"
                         "3gp,webm,mxf,ogv,m2v")},
    {0x2, QStringLiteral("mp3,mp2,mpa,aac,ogg,wav,wma,ape,ac3,flac,m1a,m2a,m4a,ra,dts,dtshd,opus,aif,aiff")},
    {0x4, QStringLiteral("jpg,jpeg,bmp,png,gif,tif,tiff,ico,webp")},
    {0x40, QStringLiteral("ppt,pptx")},
    {0x2000, QStringLiteral("doc,docx")},
    {0x4000, QStringLiteral("pdf")},
    {0x8000, QStringLiteral("xlsx,xls,xla,xlm,xlt,xll,wks")},
};

QMap<QString, QString> g_KVShortcutItems = {
    {QStringLiteral("Alt+1"), QString()},
    {QStringLiteral("Alt+2"), QString()},
    {QStringLiteral("Alt+3"), QString()},
};

const QMap<quint64, int> g_EffectChangeFlags = {
    {1ull << 17, 1},  {1ull << 18, 2},  {1ull << 19, 3},  {1ull << 20, 4},  {1ull << 21, 5},  {1ull << 22, 6},
    {1ull << 23, 7},  {1ull << 24, 8},  {1ull << 25, 9},  {1ull << 26, 10}, {1ull << 27, 11}, {1ull << 28, 12},
    {1ull << 29, 13}, {1ull << 30, 14}, {1ull << 32, 15}, {1ull << 37, 16}, {1ull << 38, 17}, {1ull << 39, 18},
    {1ull << 40, 19}, {1ull << 41, 20}, {1ull << 42, 21}, {1ull << 43, 22}, {1ull << 44, 23}, {1ull << 45, 24},
    {1ull << 46, 25}, {1ull << 47, 26}, {1ull << 48, 27}, {1ull << 49, 29}, {1ull << 50, 28},
};

namespace {
QByteArray constTablesBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    bytes.reserve(int(values.size()));
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}
} // namespace

const QMap<int, QByteArray> g_ComProtocolFrames = {
    {0, constTablesBytes({20, 0, 0, 10, 0})},
    {1, constTablesBytes({20, 0, 10, 10, 0, 170, 0})},
    {2, constTablesBytes({20, 0, 10, 10, 0, 85, 0})},
    {3, constTablesBytes({20, 0, 10, 10, 0, 0, 0})},
    {4, constTablesBytes({20, 0, 28, 10, 0})},
    {5, constTablesBytes({20, 0, 21, 10, 0})},
    {6, constTablesBytes({20, 0, 22, 10, 0})},
    {7, constTablesBytes({20, 0, 23, 10, 0})},
    {8, constTablesBytes({20, 0, 24, 10, 0})},
    {9, constTablesBytes({20, 2, 0, 10, 0})},
    {10, constTablesBytes({20, 2, 3, 10, 0})},
    {11, constTablesBytes({20, 2})},
    {12, constTablesBytes({20, 1})},
    {13, constTablesBytes({20})},
    {14, constTablesBytes({20, 2, 1, 10, 0})},
    {15, constTablesBytes({20, 2, 4, 10, 0})},
    {16, constTablesBytes({20, 2, 5, 12, 0, 1})},
    {17, constTablesBytes({20, 2, 4, 11, 0})},
    {18, constTablesBytes({20, 2, 5, 13, 0})},
};

const QString PROJECT_BACKUP_DIR = QStringLiteral("backup");
const QString PROJECT_TEMP_SUFFIX = QStringLiteral(".A68AE516-8808-40D3-9115-9E7F53575893");
const QString TABLE_COPY_MIME = QStringLiteral("ZORVAN/TABLE-COPY");
const QStringList g_LotteryImageFilters = {QStringLiteral("*.jpg"), QStringLiteral("*.png")};

const QVector<QSize> g_OfficeResolutions = {
    {3840, 2160}, {2560, 1600}, {2560, 1440}, {2048, 1536}, {2048, 1280}, {1920, 2160}, {1920, 1440},
    {1920, 1200}, {1920, 1080}, {1768, 992},  {1680, 1050}, {1600, 1200}, {1600, 1024}, {1600, 900},
    {1366, 768},  {1360, 768},  {1280, 1024}, {1280, 960},  {1280, 800},  {1280, 768},  {1280, 720},
    {1176, 664},  {1152, 864},  {1024, 768},  {800, 600},
};

namespace ZConstTables {

QString splicingName(int id)
{
    return g_SplicingNames.value(id);
}

int splicingId(const QString &name, bool present)
{
    const QString wanted = present ? name : QStringLiteral("1x1");
    for (auto it = g_SplicingNames.cbegin(); it != g_SplicingNames.cend(); ++it) {
        if (it.value() == wanted)
            return it.key();
    }
    return 0;
}

bool isSyncRequest(int id)
{
    return g_SyncRequestIds.contains(id);
}

QStringList extensionsOfType(int type)
{
    QStringList result;
    const QStringList parts = g_MediaTypeExtensions.value(type).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        result.append(part.trimmed());
    return result;
}

int mediaTypeOfFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return 0;
    for (auto it = g_MediaTypeExtensions.cbegin(); it != g_MediaTypeExtensions.cend(); ++it) {
        if (extensionsOfType(it.key()).contains(suffix))
            return it.key();
    }
    return 0;
}

QStringList allExtensions()
{
    QStringList result;
    for (auto it = g_MediaTypeExtensions.cbegin(); it != g_MediaTypeExtensions.cend(); ++it)
        result += extensionsOfType(it.key());
    return result;
}

QString kvShortcutText(int slot)
{
    return slot >= 0 && slot <= 2 ? QStringLiteral("Alt+%1").arg(slot + 1) : QString();
}

int kvShortcutSlot(const QString &text)
{
    for (int slot = 0; slot <= 2; ++slot) {
        if (kvShortcutText(slot) == text)
            return slot;
    }
    return -1;
}

QString kvShortcutHolder(const QString &text, const AliveCheck &isAlive)
{
    auto entry = g_KVShortcutItems.find(text);
    if (entry == g_KVShortcutItems.end() || entry.value().isEmpty())
        return QString();
    if (isAlive && !isAlive(entry.value())) {
        entry.value().clear();
        return QString();
    }
    return entry.value();
}

void releaseKVShortcuts(const QString &holderId)
{
    if (holderId.isEmpty())
        return;
    for (auto it = g_KVShortcutItems.begin(); it != g_KVShortcutItems.end(); ++it) {
        if (it.value() == holderId)
            it.value().clear();
    }
}

QString assignKVShortcut(const QString &holderId, int slot, const AliveCheck &isAlive)
{
    releaseKVShortcuts(holderId);
    const QString text = kvShortcutText(slot);
    if (text.isEmpty() || holderId.isEmpty())
        return QString();
    const QString former = kvShortcutHolder(text, isAlive);
    g_KVShortcutItems[text] = holderId;
    return former == holderId ? QString() : former;
}

QList<int> effectTypesOfMask(quint64 mask)
{
    QList<int> types;
    for (auto it = g_EffectChangeFlags.cbegin(); it != g_EffectChangeFlags.cend(); ++it) {
        if (mask & it.key())
            types.append(it.value());
    }
    return types;
}

QByteArray comProtocolFrame(const QList<int> &command)
{
    if (command.isEmpty())
        return QByteArray();
    const auto lead = g_ComProtocolFrames.constFind(command.first());
    if (lead == g_ComProtocolFrames.constEnd())
        return QByteArray();
    QByteArray frame = lead.value();
    for (int i = 1; i < command.size(); ++i)
        frame.append(char(command.at(i) & 0xFF));
    unsigned sum = 0;
    for (char byte : qAsConst(frame))
        sum += quint8(byte);
    frame.append(char(sum & 0xFF));
    frame.append(char(13));
    frame.append(char(10));
    return frame;
}

} // namespace ZConstTables
