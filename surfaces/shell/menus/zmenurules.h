#pragma once

#include "base/core/zglobal.h"

// The states the menu entries of several areas ask for.
namespace ZMenuRules {
// This host's role; one never chosen works as the master (2), as the host network takes it.
ZV_EXPORT int workRole();
// The study edition, which leaves the host group out.
ZV_EXPORT bool isStudyEdition();
ZV_EXPORT bool projectOpen();
ZV_EXPORT bool settingBool(const char *key);
} // namespace ZMenuRules
