#pragma once

#include <QString>

#include "zglobal.h"

class QObject;

// The fixed stages.
namespace ZStageIds {
const QString OutputStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString PreeditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
const QString ZetaOutputStage = QStringLiteral("{30ADCC20-7745-4EF4-A0C0-0EC15BFD740C}");
const QString ZetaPreeditStage = QStringLiteral("{0707F2BA-3C29-49E9-929E-302A33AF785F}");
} // namespace ZStageIds

// Whether the object is one of the two output-side stages.
ZV_EXPORT bool isRealStageObject(const QObject *object);
// Whether the object is one of the two pre-edit-side stages.
ZV_EXPORT bool isPreeditStageObject(const QObject *object);
// Whether the object is one of the two second (Zeta) stages.
ZV_EXPORT bool isZetaStageObject(const QObject *object);
