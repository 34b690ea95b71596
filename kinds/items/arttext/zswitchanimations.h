#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <functional>

#include "kinds/items/arttext/zswitchanimation.h"

namespace ColorfulWord {

// One named line switch: its translated name and the factory that makes a new switch animation
// at each call.
struct ZV_EXPORT ZSwitchAnimationEntry
{
    QString name;
    std::function<QSharedPointer<ZSwitchAnimation>()> factory;
};

// The process-wide list of named line switches, in their fixed order ("直切" first, "旋转进入"
// last). Filled at start-up; read-only afterwards.
ZV_EXPORT QList<ZSwitchAnimationEntry> &switchAnimations();
// Fills the list once (the names through the translator); a later call does nothing. A start-up
// hook, so that the names find the translators; the renderer calls it too should it run first.
ZV_EXPORT void registerSwitchAnimations();

} // namespace ColorfulWord
