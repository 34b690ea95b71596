#pragma once

#include <QColor>
#include <QLineF>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class QFont;
class QIcon;
class QWidget;
class IEngineAccess;
struct FILE_INFO;

// Text
ZV_EXPORT QString formatDurationMs(qint64 ms);
ZV_EXPORT QString formatByteSize(qint64 bytes);
ZV_EXPORT QString elideText(const QString &text, const QFont &font, int width);
// Elides the base name only, so the extension always stays visible.
ZV_EXPORT QString elideFileName(const QString &path, const QFont &font, int width);
ZV_EXPORT QString truncateText(const QString &text, int count);
// Byte counts are those of the GB18030 encoding.
ZV_EXPORT QString truncateTextBytes(const QString &text, int byteCount);
ZV_EXPORT QString fromWideText(const wchar_t *text);

// Colours
ZV_EXPORT QColor colorFromArgb(quint32 argb);
ZV_EXPORT quint32 colorToArgb(const QColor &color);
ZV_EXPORT quint32 opaqueRgb(int red, int green, int blue);

// Sizes and rectangles
ZV_EXPORT void fitSizeKeepRatio(int width, int height, float &ratio, int &outWidth, int &outHeight);
ZV_EXPORT void fitSizeCentered(int width, int height, int ratioNum, int ratioDen, int &outX, int &outY);
ZV_EXPORT QRect centeredRect(const QRect &outer, const QSize &size);

// Points and quadrilaterals
ZV_EXPORT QPointF rotatePoint(const QPointF &point, const QPointF &centre, float angle);
ZV_EXPORT float pointLength(float dx, float dy);
ZV_EXPORT float pointDistance(const QPointF &a, const QPointF &b);
ZV_EXPORT double signedDistanceToLine(const QPointF &point, const QLineF &line);
ZV_EXPORT std::array<QPointF, 4> mapPointsToFrame(const std::array<QPointF, 4> &corners,
                                                  const std::array<QPointF, 4> &points);

ZV_EXPORT PointRect pointRectFromPoints(const std::array<QPointF, 4> &corners);
ZV_EXPORT std::array<QPointF, 4> pointRectToPoints(const PointRect &rect);

// Pictures and style sheets
ZV_EXPORT QIcon iconFromImageStrip(const QString &path);
// Frees the texts of a record the engine filled (through the given loader's engine, or the
// application's), and clears them.
ZV_EXPORT void releaseMediaFileInfo(FILE_INFO &info, const IEngineAccess *loader = nullptr);
ZV_EXPORT QString loadApplicationStyleSheet();
ZV_EXPORT QString loadDialogStyleSheet();

using StyleSheetTable = QMap<int, QString>;
ZV_EXPORT const StyleSheetTable &styleSheetTable();
ZV_EXPORT QString styleSheetPath(const StyleSheetTable &table, int id);
ZV_EXPORT void applyStyleSheet(const StyleSheetTable &table, int id, QWidget *widget);
ZV_EXPORT void releaseStyleSheet(const StyleSheetTable &table, int id, QWidget *content);
