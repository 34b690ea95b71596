#pragma once

#include <QString>
#include <functional>

namespace Sidekick {

// How the rows and the parameter dialog reach the file manager: a folder shown, or a file shown
// selected in its folder. Fire and forget; GUI thread.
using ExplorerCall = std::function<void(const QString &path, bool selectFile)>;

// Shows the folder, or the file selected (revealFile), through the present call.
void showInExplorer(const QString &path, bool selectFile);
// Replaces the call (tests record what is asked); an empty call restores the system's.
void setExplorerCall(ExplorerCall call);

} // namespace Sidekick
