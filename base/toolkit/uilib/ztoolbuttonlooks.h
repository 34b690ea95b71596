#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"
#include "base/toolkit/uilib/ztoolbutton.h"

class QPainter;

// Looks of ZToolButton and the drawing steps they share. Every installer replaces the button's
// painter (setButtonPrePainter the pre-painter) and repaints. GUI thread only.
namespace ZUILIB {

using StatePainter = ZToolButton::StatePainter;
using OptionPainter = std::function<void(QPainter &, const ZToolButton::ToolOption &)>;
using ImageDrawer = std::function<void(QPainter &, const QRectF &target, const QImage &strip, const QRectF &source)>;
using TextDrawer = std::function<void(QPainter &, const QString &text)>;

ZV_EXPORT void setButtonPainter(ZToolButton *button, StatePainter painter);
ZV_EXPORT void setButtonPainterFrom(ZToolButton *button, OptionPainter painter);
ZV_EXPORT void setButtonPrePainter(ZToolButton *button, StatePainter painter);
// The strip's frame for the state over the whole button, no text.
ZV_EXPORT void setButtonImage(ZToolButton *button, const QImage &strip);
ZV_EXPORT void setButtonImageFile(ZToolButton *button, const QString &path);
// The frame through imageDrawer, then the text through textDrawer (empty drawers: the defaults).
ZV_EXPORT void setButtonImageWithLayout(ZToolButton *button, const QImage &strip, ImageDrawer imageDrawer,
                                        TextDrawer textDrawer);
// Checkable; the checked strip while checked.
ZV_EXPORT void setCheckedImages(ZToolButton *button, const QImage &unchecked, const QImage &checked);
ZV_EXPORT void setCheckedImageFiles(ZToolButton *button, const QString &unchecked, const QString &checked);
ZV_EXPORT void setCheckedImagesWithLayout(ZToolButton *button, const QImage &unchecked, const QImage &checked,
                                          ImageDrawer imageDrawer, TextDrawer textDrawer);
// Checkable; a square indicator at the left, the text from x 18.
ZV_EXPORT void setIndicatorImages(ZToolButton *button, const QImage &unchecked, const QImage &checked);
ZV_EXPORT void setCheckBoxStyle(ZToolButton *button);
ZV_EXPORT void setRadioStyle(ZToolButton *button);
// The picture above the text on a dark framed field.
ZV_EXPORT void setButtonIconText(ZToolButton *button, const QImage &strip);
// Text only on a flat "#4E4E50" fill.
ZV_EXPORT void setTextButtonStyle(ZToolButton *button);
// The whole picture scaled into the button, whatever the state.
ZV_EXPORT void setButtonPlainImageFile(ZToolButton *button, const QString &path);

// The frame of a four-frame strip for a state word: disabled 0, pressed 3, hovered 2, else 1.
ZV_EXPORT QRectF stateFrame(int state, const QImage &strip);
ZV_EXPORT void drawStateImage(QPainter &painter, int state, const QRectF &target, const QImage &strip,
                              const ImageDrawer &drawer);
ZV_EXPORT void drawButtonText(QPainter &painter, int state, const QString &text, const TextDrawer &drawer);
ZV_EXPORT void drawButtonBackground(QPainter &painter, int state, const QRectF &rect, bool highlighted);
// Left cap and right cap of width cap keep their size; the middle stretches.
ZV_EXPORT ImageDrawer threeSliceDrawer(int cap);

// The strip loaded from a path once per process (shared by every caller).
ZV_EXPORT QImage sharedImage(const QString &path);

// An icon for a plain QAbstractButton from four-frame strips: disabled, normal, hover (active) and
// pressed (selected) frames, the off state from `off`, the on (checked) state from `on` when given.
// A missing strip leaves its state empty.
ZV_EXPORT QIcon stripIcon(const QString &off, const QString &on = QString());
// The size of one frame of the strip at path; an empty size when it does not load.
ZV_EXPORT QSize stripFrameSize(const QString &path);

} // namespace ZUILIB
