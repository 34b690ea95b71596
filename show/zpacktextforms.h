#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>

#include "zglobal.h"

// Text forms of composite values in media packs.
namespace ZPackTextForms {
// "red,green,blue,alpha"; fewer than four parts read as opaque black.
ZV_EXPORT QString colorToText(const QColor &colour);
ZV_EXPORT QColor colorFromText(const QString &text);
// Base64 of the value's data-stream form.
ZV_EXPORT QString fontToText(const QFont &font);
ZV_EXPORT QFont fontFromText(const QString &text);
ZV_EXPORT QString brushToText(const QBrush &brush);
ZV_EXPORT QBrush brushFromText(const QString &text);
} // namespace ZPackTextForms
