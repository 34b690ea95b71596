#include "surfaces/dialogs/editors/table/zxlsxworkbook.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

namespace {
// Shared strings past this are refused (a sheet has at most the cells it may import).
constexpr int MaxSharedStrings = 1 << 22;
constexpr int MaxSheets = 4096;

QString resolveTarget(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// The texts of a string item (<si> or <is>): its <t> elements, phonetic runs left out.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    const QStringRef end = xml.name();
    const QString endName = end.toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}
} // namespace

bool ZXlsxWorkbook::parseReference(const QString &reference, int &row, int &column)
{
    int i = 0;
    qint64 col = 0;
    while (i < reference.size() && reference.at(i).isLetter() && reference.at(i).unicode() < 128) {
        col = col * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (col > 16384)
            return false;
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > 1048576)
        return false;
    row = r - 1;
    column = int(col - 1);
    return true;
}

bool ZXlsxWorkbook::entry(const QString &name, QByteArray &bytes) const
{
    bytes.clear();
    unzFile zip = unzOpen64(QFile::encodeName(m_path).constData());
    if (!zip)
        return false;
    bool ok = false;
    if (unzLocateFile(zip, name.toUtf8().constData(), 0) == UNZ_OK) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
            && info.uncompressed_size <= quint64(MaxEntryBytes) && unzOpenCurrentFile(zip) == UNZ_OK) {
            // The size in the directory may lie: the read stops at the bound either way
            QByteArray data;
            char buffer[65536];
            int got = 0;
            ok = true;
            while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
                if (data.size() + qint64(got) > MaxEntryBytes) {
                    ok = false;
                    break;
                }
                data.append(buffer, got);
            }
            if (got < 0)
                ok = false;
            unzCloseCurrentFile(zip);
            if (ok)
                bytes = data;
        }
    }
    unzClose(zip);
    return ok;
}

bool ZXlsxWorkbook::open(const QString &path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_names.clear();
    m_sheetFiles.clear();
    m_sharedStrings.clear();
    QByteArray workbook, relations;
    if (!entry(QStringLiteral("xl/workbook.xml"), workbook) || !entry(QStringLiteral("xl/_rels/workbook.xml.rels"), relations))
        return false;
    QMap<QString, QString> targets;
    QXmlStreamReader rels(relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           rels.attributes().value(QLatin1String("Target")).toString());
    }
    if (rels.hasError())
        return false;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            if (m_names.size() >= MaxSheets)
                return false;
            QString id;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
            m_names << xml.attributes().value(QLatin1String("name")).toString();
            m_sheetFiles << resolveTarget(targets.value(id));
        }
    }
    if (xml.hasError() || m_names.isEmpty())
        return false;
    QByteArray shared;
    if (entry(QStringLiteral("xl/sharedStrings.xml"), shared)) {
        QXmlStreamReader strings(shared);
        while (!strings.atEnd()) {
            strings.readNext();
            if (strings.isStartElement() && strings.name() == QLatin1String("si")) {
                if (m_sharedStrings.size() >= MaxSharedStrings)
                    return false;
                m_sharedStrings << readStringItem(strings);
            }
        }
        if (strings.hasError())
            return false;
    }
    return true;
}

bool ZXlsxWorkbook::readSheet(int index, int maxCells, Sheet &sheet, bool *tooLarge) const
{
    if (tooLarge)
        *tooLarge = false;
    if (index < 0 || index >= m_sheetFiles.size())
        return false;
    QByteArray bytes;
    if (!entry(m_sheetFiles.at(index), bytes))
        return false;
    QMap<QPair<int, int>, QString> texts;
    QList<QRect> merges;
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    auto include = [&](const QRect &area) {
        top = qMin(top, area.top());
        left = qMin(left, area.left());
        bottom = qMax(bottom, area.bottom());
        right = qMax(right, area.right());
    };
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            int row = 0, column = 0;
            if (!parseReference(xml.attributes().value(QLatin1String("r")).toString(), row, column))
                return false;
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString value;
            bool hasValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = readStringItem(xml);
                    hasValue = true;
                } else if (xml.name() == QLatin1String("f")) {
                    xml.skipCurrentElement();
                }
            }
            if (!hasValue)
                continue;
            QString shown;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int at = value.toInt(&ok);
                if (!ok || at < 0 || at >= m_sharedStrings.size())
                    return false;
                shown = m_sharedStrings.at(at);
            } else if (type == QLatin1String("b")) {
                shown = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("n") || type.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                shown = ok ? QString::number(number, 'g', 15) : value;
            } else {
                shown = value; // str, inlineStr, e: the text as cached
            }
            if (shown.isEmpty())
                continue;
            texts.insert({row, column}, shown);
            include(QRect(column, row, 1, 1));
        } else if (xml.name() == QLatin1String("mergeCell")) {
            const QStringList corners = xml.attributes().value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            if (corners.size() != 2 || !parseReference(corners.at(0), r1, c1) || !parseReference(corners.at(1), r2, c2))
                return false;
            const QRect merge(QPoint(qMin(c1, c2), qMin(r1, r2)), QPoint(qMax(c1, c2), qMax(r1, r2)));
            merges << merge;
            include(merge);
        }
        if (bottom >= 0 && qint64(bottom - top + 1) * (right - left + 1) > maxCells) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
    }
    if (xml.hasError())
        return false;
    Sheet read;
    if (bottom >= 0) {
        read.rows = bottom - top + 1;
        read.columns = right - left + 1;
        for (auto text = texts.constBegin(); text != texts.constEnd(); ++text)
            read.texts.insert({text.key().first - top, text.key().second - left}, text.value());
        for (const QRect &merge : merges)
            read.merges << merge.translated(-left, -top);
    }
    sheet = read;
    return true;
}

qint64 ZXlsxWorkbook::Sheet::textSize() const
{
    qint64 size = 0;
    for (const QString &text : texts)
        size += text.size();
    return size;
}

QString ZXlsxWorkbook::Sheet::html() const
{
    QVector<QVector<bool>> covered(rows, QVector<bool>(columns, false));
    QMap<QPair<int, int>, QRect> spanAt;
    for (const QRect &merge : merges) {
        // Overlapping merges of a damaged file: the first one holds
        bool free = true;
        for (int r = merge.top(); r <= merge.bottom() && free; ++r)
            for (int c = merge.left(); c <= merge.right() && free; ++c)
                free = !covered[r][c];
        if (!free)
            continue;
        for (int r = merge.top(); r <= merge.bottom(); ++r)
            for (int c = merge.left(); c <= merge.right(); ++c)
                covered[r][c] = true;
        spanAt.insert({merge.top(), merge.left()}, merge);
    }
    QString html = QStringLiteral("<html><body><table>");
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c) {
            const auto span = spanAt.constFind({r, c});
            if (covered[r][c] && span == spanAt.constEnd())
                continue;
            html += QStringLiteral("<td");
            if (span != spanAt.constEnd())
                html += QStringLiteral(" rowspan=\"%1\" colspan=\"%2\"").arg(span->height()).arg(span->width());
            html += QLatin1Char('>') + texts.value({r, c}).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}
