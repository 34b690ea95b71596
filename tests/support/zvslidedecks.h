#pragma once

#include <QString>
#include <QStringList>

namespace zvtest {

// A presentation made at test time by LibreOffice: one slide of 720 x 540 points per colour
// ("#ff0000", ...), each slide's ground that colour. Writes "<name>.fodp" and the converted
// "<name>.pptx" into the folder; an empty text, or what went wrong.
QString makeSlideDeck(const QString &folder, const QString &name, const QStringList &colours);

// Colours apart from each other, count of them, for decks of many slides.
QStringList distinctColours(int count);

} // namespace zvtest
