// The media item menu of the program list as the operator opens it: a right click on a folder's head
// and on its list of programs, in the main-KV folder and a normal folder, with nothing, one and two
// programs chosen, against golden/program-list-menus.txt. Then the effect of entries chosen in the
// opened menu with the keyboard.
// Re-recording (after a change meant to be seen):
//   set ZV_WRITE_GOLDEN to this tree's tests/surfaces/mediapanels/golden and run
//   build-asan/bin/test_programlib --gtest_filter='ProgramListMenus.*'

#include <QListWidget>

#include "menugolden.h"
#include "zvqueuedcommands.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "programlibfixture.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"

using namespace menugolden;

namespace programlibtest {

namespace {

class ProgramListMenus : public ProgramLibTest, protected menugolden::Table
{
protected:
    std::function<void()> onHead(ZMediaGroup *folder)
    {
        return [this, folder] {
            QFrame *head = rowOf(folder)->head();
            rightClick(head, head->rect().center());
        };
    }
    // Over the program's entry, or below the entries when none is given.
    std::function<void()> onList(ZMediaGroup *folder, ZPrePlanMediaItem *program = nullptr)
    {
        return [this, folder, program] {
            ZContainerList *list = rowOf(folder)->innerList();
            QWidget *viewport = list->viewport();
            QPoint at(5, viewport->height() - 3);
            if (ZProgreamListDispItem *entry = program ? entryOf(program) : nullptr)
                at = list->visualItemRect(entry->listItem()).center();
            rightClick(viewport, at);
        };
    }
};

TEST_F(ProgramListMenus, TheHeadAndListMenusMatchTheTable)
{
    menugolden::NoRefusals noRefusals;
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    ZPrePlanMediaItem *kv2 = addProgram("主二", kvFolder, 1, 1);
    panel->show();
    page->show();
    QCoreApplication::processEvents();

    record(QStringLiteral("main-KV folder, its head"), onHead(kvFolder));
    record(QStringLiteral("normal folder, its head"), onHead(folderA));
    record(QStringLiteral("a folder without programs, its head"), onHead(folderB));
    selectPrograms({});
    record(QStringLiteral("normal folder, nothing chosen, the list"), onList(folderA));
    selectPrograms({a1});
    record(QStringLiteral("normal folder, one program chosen"), onList(folderA, a1));
    selectPrograms({a1, a2});
    record(QStringLiteral("normal folder, two programs chosen"), onList(folderA, a1));
    selectPrograms({kv1});
    record(QStringLiteral("main-KV folder, one program chosen"), onList(kvFolder, kv1));
    selectPrograms({kv1, kv2});
    record(QStringLiteral("main-KV folder, two programs chosen"), onList(kvFolder, kv1));
    page->setClipboard(0, {a1->guid()});
    selectPrograms({a2});
    record(QStringLiteral("normal folder, a program copied, one chosen"), onList(folderA, a2));

    expectGolden(QStringLiteral("program-list-menus.txt"), lines);
}

TEST_F(ProgramListMenus, EntriesChosenInTheOpenedMenuRunOnTheChosenProgram)
{
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    panel->show();
    page->show();
    QCoreApplication::processEvents();

    // Copy keeps the chosen program's GUID on the page's clipboard
    selectPrograms({kv1});
    ASSERT_TRUE(choose(onList(kvFolder, kv1), {QStringLiteral("复制")}));
    QCoreApplication::processEvents();
    bool copied = false;
    for (const QStringList &guids : page->clipboard())
        copied = copied || guids.contains(kv1->guid());
    EXPECT_TRUE(copied);

    selectPrograms({a1});
    ASSERT_EQ(a1->invokeType(), 0);
    ASSERT_TRUE(choose(onList(folderA, a1), {QStringLiteral("节目类型"), QStringLiteral("插播")}));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(a1->invokeType(), 1) << "the program is inserted, not called";
}

} // namespace

} // namespace programlibtest
