#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "showfixture.h"
#include "zvdialoganswer.h"

class ZContainerListViewWidget;
class ZMediaGroup;
class ZPrePlanMediaItem;
class ZProgramListItemWidget;
class ZProgramListWidget;
class ZProgreamListDispItem;

namespace programlibtest {

using zvtest::answerNextDialog;

// A program list panel following the media model: the program library "节目" with the key-picture
// folder and two normal folders, each a row of the library's page, on the recording engine's stages.
class ProgramLibTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder at the end of the program library.
    ZMediaGroup *addFolder(const QString &name, const QString &guid = QString());
    // A program of the data type in the folder, storing one program with one video.
    ZPrePlanMediaItem *addProgram(const QString &name, ZMediaGroup *folder, int dataType = 1, int createType = 0);
    ZProgramListItemWidget *rowOf(ZMediaGroup *folder) const;
    ZProgreamListDispItem *entryOf(ZPrePlanMediaItem *program) const;
    // Selects the programs' entries (only they) in their rows.
    void selectPrograms(const QList<ZPrePlanMediaItem *> &programs);
    // The names of the folder's children, in order.
    static QStringList childNames(ZMediaGroup *folder);
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

    std::unique_ptr<ZProgramListWidget> panel;
    ZContainerListViewWidget *page = nullptr;
    ZMediaGroup *library = nullptr;
    ZMediaGroup *kvFolder = nullptr;
    ZMediaGroup *folderA = nullptr;
    ZMediaGroup *folderB = nullptr;
};

} // namespace programlibtest
