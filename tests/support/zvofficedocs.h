#pragma once

#include <QString>
#include <QStringList>

namespace zvtest {

// Documents made at test time by LibreOffice (soffice, head-less, with a profile folder of its
// own below the folder): Letter pages, each filled by a paragraph on the ground of one colour
// ("#ff0000", ...) with the text "Page n". Writes "<name>.fodt" and the converted "<name>.docx"
// and "<name>.pdf" into the folder; an empty text, or what went wrong.
QString makeOfficePages(const QString &folder, const QString &name, const QStringList &colours);

// Runs soffice head-less with the profile folder and the arguments, for at most 120 s; an empty
// text, or its output when it failed.
QString runSoffice(const QString &profile, const QStringList &args);

} // namespace zvtest
