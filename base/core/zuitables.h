#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "base/core/zglobal.h"

// Fixed colour, font and icon tables of the user interface.

// Fill colours of the rectangles of a project template preview.
ZV_EXPORT extern const QVector<QColor> g_TemplateColors;
// Test-fill colours (ARGB) of the projector blend page by choice; choice 0 switches the fill off.
ZV_EXPORT extern const QVector<quint32> g_MergeTestColors;
// Blend line colours by choice.
ZV_EXPORT extern const QMap<int, QColor> g_MergeLineColors;
// MIDI-out feedback colours 0..127.
ZV_EXPORT extern const QStringList g_MidiPadPalette;
ZV_EXPORT extern const QStringList g_FontSizes;

ZV_EXPORT extern const QColor g_ToolTextDisabled;
ZV_EXPORT extern const QColor g_ToolTextPressed;
ZV_EXPORT extern const QColor g_ToolTextHover;
ZV_EXPORT extern const QColor g_ToolTextNormal;

// The icon resource path and the bare thumbnail file name of a file of no known type (type 0);
// the kinds' own are in their descriptors.
ZV_EXPORT extern const QString g_UnknownMediaIcon;
ZV_EXPORT extern const QString g_UnknownMediaThumbnail;
// Pre-plan end mode to its button icon.
ZV_EXPORT extern const QMap<int, QString> g_PrePlanEndModeIcons;

namespace ZUiTables {

// Colour of rectangle index of a template preview; "三分屏" alternates the first two colours.
ZV_EXPORT QColor templatePreviewColor(const QString &templateName, int index);
// Test fill of a blend page choice: on for choices above 0. False for a choice out of range.
ZV_EXPORT bool mergeTestFill(int choice, quint32 *argb);
// First choice whose colour has these red, green and blue; -1 when none.
ZV_EXPORT int mergeLineColorIndex(int red, int green, int blue);
// Palette of a MIDI controller kind: kind 0 the pad palette, kind 1 all "#242425".
ZV_EXPORT QStringList midiPadPalette(int kind);
// Text colour of the library tool button, by precedence disabled, pressed, hover, normal.
ZV_EXPORT QColor toolTextColor(bool enabled, bool pressed, bool hovered);
// Empty text for an end mode without an icon.
ZV_EXPORT QString prePlanEndModeIcon(int endMode);

} // namespace ZUiTables
