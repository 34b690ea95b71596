#pragma once

#include "base/core/zglobal.h"

class QLabel;

// Shows the maker's web site (the setting "HelpWebSite") in the label: a link in #2687fe for an
// http or https address, else "未设置网址" as plain text. openExternal lets the link open in
// the system's browser. GUI thread only.
ZV_EXPORT void showHelpWebSite(QLabel *label, bool openExternal);
