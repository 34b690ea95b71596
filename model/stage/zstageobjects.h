#pragma once

#include <QString>

#include "model/show/istagedirectory.h"
#include "base/core/zglobal.h"

class QObject;

// Whether the object is one of the two output-side stages.
ZV_EXPORT bool isRealStageObject(const QObject *object);
// Whether the object is one of the two pre-edit-side stages.
ZV_EXPORT bool isPreeditStageObject(const QObject *object);
// Whether the object is one of the two second (Zeta) stages.
ZV_EXPORT bool isZetaStageObject(const QObject *object);
