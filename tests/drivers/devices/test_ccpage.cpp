// The central-control configuration page on its own: module rows (naming, renaming, deleting,
// moving, the splicer row's limits), the two pictures, and export and import of the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "drivers/devices/st_commoncmdlet.h"
#include "drivers/devices/zcctrlcommonmodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "surfaces/devicepanels/zcentralctrlwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"

using namespace CentralControl;
using ZUILIB::ZToolButton;

namespace {

class CentralControlPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager starts each test with a common module and the splicer
        QList<ModulePtr> modules{ZCentralControlManager::createModule(QStringLiteral("模块1"), 0),
                                 ZCentralControlManager::createModule(QStringLiteral("拼接器"), 2)};
        ZCentralControlManager::instance()->fromJson(ZCentralControlManager::writeModuleList(modules));
        page = std::make_unique<ZCentralCtrlWidget>();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override { ZCentralCtrlWidget::setPathChoosers(nullptr, nullptr); }

    QStringList names() const
    {
        QStringList out;
        for (const ModulePtr &module : page->moduleList())
            out << module->moduleName();
        return out;
    }
    QStringList rowTexts() const
    {
        QStringList out;
        for (int i = 0; i < page->listWidget()->count(); ++i)
            out << page->rowWidget(i)->findChild<QLabel *>(QStringLiteral("labelName"))->text();
        return out;
    }
    // Presses the key on the module list with the row current.
    void keyOnRow(int row, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        page->listWidget()->setCurrentRow(row);
        // A closed menu leaves no active window behind offscreen; the shortcuts need one
        QApplication::setActiveWindow(page.get());
        page->listWidget()->setFocus();
        QTest::keyClick(page->listWidget(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    ZToolButton *deleteButton(int row) const
    {
        return page->rowWidget(row)->findChild<ZToolButton *>(QStringLiteral("btnDelete"));
    }

    std::unique_ptr<ZCentralCtrlWidget> page;
};

TEST_F(CentralControlPage, AddedModulesTakeTheFirstFreeNameAndADeletedNameComesBack)
{
    EXPECT_EQ(rowTexts(), (QStringList{"模块1", "拼接器"}));
    EXPECT_EQ(page->listWidget()->currentRow(), 0);
    page->addModule();
    page->addModule();
    EXPECT_EQ(names(), (QStringList{"模块1", "拼接器", "模块2", "模块3"}));
    EXPECT_EQ(rowTexts(), names());
    EXPECT_EQ(page->listWidget()->currentRow(), 3);
    EXPECT_EQ(page->currentModulePage(), page->modulePage(page->moduleList().at(3)));

    // Cancel keeps the row; Ok takes it, its editor page with it
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Cancel);
    deleteButton(2)->click();
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(seen.contains(QStringLiteral("删除模块")));
    EXPECT_TRUE(seen.contains(QStringLiteral("确认删除所选模块?")));
    const int pages = page->pageStack()->count();
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok);
    deleteButton(2)->click();
    EXPECT_EQ(names(), (QStringList{"模块1", "拼接器", "模块3"}));
    EXPECT_EQ(rowTexts(), names());
    EXPECT_EQ(page->pageStack()->count(), pages - 1);
    page->addModule();
    EXPECT_EQ(names().last(), QStringLiteral("模块2"));
}

TEST_F(CentralControlPage, RenamingCutsToSixCharactersAndKeepsTheNameForShortTexts)
{
    const struct
    {
        const char *typed;
        const char *expected;
    } cases[] = {{"灯光控制台甲乙", "灯光控制台甲"}, {"A", "模块1"}, {"", "模块1"}, {"投影", "投影"}};
    for (const auto &c : cases) {
        page->moduleList().at(0)->setModuleName(QStringLiteral("模块1"));
        ZModuleListItemWidget *row = page->rowWidget(0);
        QTest::mouseDClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
        QLineEdit *editor = row->nameEditor();
        ASSERT_TRUE(editor->isVisible()) << c.typed;
        EXPECT_EQ(editor->text(), QStringLiteral("模块1"));
        // As an input method commits the typed text over the selection
        editor->selectAll();
        editor->insert(QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(page->moduleList().at(0)->moduleName(), QString::fromUtf8(c.expected)) << c.typed;
        EXPECT_EQ(rowTexts().at(0), QString::fromUtf8(c.expected)) << "the label follows";
    }
    // F2 starts renaming a common row
    keyOnRow(0, Qt::Key_F2);
    EXPECT_TRUE(page->rowWidget(0)->nameEditor()->isVisible());
}

TEST_F(CentralControlPage, TheSplicerRowHasNoDeleteOrRenameButMoves)
{
    EXPECT_FALSE(deleteButton(1)->isVisibleTo(page->rowWidget(1)));
    EXPECT_TRUE(deleteButton(0)->isVisibleTo(page->rowWidget(0)));

    // The menu shows four entries on a common row, only the moves on the splicer row
    auto visibleEntries = [this](int row) {
        page->listWidget()->setCurrentRow(row);
        QTimer::singleShot(0, [this] { page->contextMenu()->close(); });
        QWidget *viewport = page->listWidget()->viewport();
        const QPoint at = page->listWidget()->visualItemRect(page->listWidget()->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, viewport->mapTo(page->listWidget(), at),
                                viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(page->listWidget(), &event);
        QStringList out;
        for (QAction *action : page->contextMenu()->actions()) {
            if (action->isVisible())
                out << action->text();
        }
        return out;
    };
    EXPECT_EQ(visibleEntries(0), (QStringList{"上移", "下移", "重命名", "删除"}));
    EXPECT_EQ(visibleEntries(1), (QStringList{"上移", "下移"}));

    // Delete and F2 do nothing on it, whatever the menu showed last
    visibleEntries(0);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    keyOnRow(1, Qt::Key_Delete);
    keyOnRow(1, Qt::Key_F2);
    EXPECT_EQ(names(), (QStringList{"模块1", "拼接器"}));
    EXPECT_FALSE(page->rowWidget(1)->nameEditor()->isVisible());
    EXPECT_TRUE(seen.isEmpty()) << "no question was asked";
    // The box meant for the splicer answers the common row's Delete instead
    keyOnRow(0, Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"拼接器"}));
    page->addModule();

    // Ctrl+Up moves the splicer up, its page follows; the ends do nothing
    keyOnRow(1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"拼接器", "模块1"}));
    keyOnRow(0, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"拼接器", "模块1"}));
    keyOnRow(0, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"模块1", "拼接器"}));
    EXPECT_EQ(rowTexts(), names());
    EXPECT_EQ(page->listWidget()->currentRow(), 1);
    EXPECT_EQ(page->currentModulePage(), page->modulePage(page->moduleList().at(1)));
    EXPECT_FALSE(deleteButton(1)->isVisibleTo(page->rowWidget(1))) << "the new row widget is a splicer's";
}

TEST_F(CentralControlPage, HidingAModuleIsKeptInItsCopyAndShownOnItsRow)
{
    auto *visible = page->rowWidget(0)->findChild<ZToolButton *>(QStringLiteral("btnVisible"));
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(visible->isChecked());
    visible->click();
    EXPECT_FALSE(page->moduleList().at(0)->isVisible());
    EXPECT_TRUE(ZCentralControlManager::instance()->modules().at(0)->isVisible()) << "the manager's module stays";
    // A page built from the hidden module shows its button checked
    ZCentralControlManager::instance()->fromJson(ZCentralControlManager::writeModuleList(page->moduleList()));
    ZCentralCtrlWidget again;
    EXPECT_TRUE(again.rowWidget(0)->findChild<ZToolButton *>(QStringLiteral("btnVisible"))->isChecked());
}

TEST_F(CentralControlPage, PicturesOverTheLimitOrUnreadableAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // Bytes after a picture's end are not read: the same picture at exactly and one over the limit
    const QString atLimit = write("limit.png", png + QByteArray(int(ZCentralCtrlWidget::MaxPictureBytes) - png.size(), '\0'));
    const QString over = write("over.png", png + QByteArray(int(ZCentralCtrlWidget::MaxPictureBytes) - png.size() + 1, '\0'));
    const QString text = write("text.png", "not a picture");
    const QMap<int, QString> before = page->imageMap();

    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(page->choosePicture(0, over));
    EXPECT_TRUE(seen.contains(QStringLiteral("图片大小不能超过50KB!")));
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(page->choosePicture(1, text));
    EXPECT_TRUE(seen.contains(QStringLiteral("图片加载失败")));
    EXPECT_EQ(page->imageMap(), before);

    // A click on the logo area chooses through the file chooser
    QString filter;
    ZCentralCtrlWidget::setPathChoosers([&](QWidget *, const QString &, const QString &f) { filter = f; return atLimit; },
                                        nullptr);
    QTest::mouseClick(page->findChild<QLabel *>(QStringLiteral("label_logo")), Qt::LeftButton);
    EXPECT_EQ(filter, QStringLiteral("*.png *.jpg"));
    EXPECT_EQ(page->imageMap().value(1), atLimit);
    EXPECT_EQ(page->logoPicture().size(), QSize(40, 20));
    EXPECT_EQ(page->imageMap().value(0), before.value(0));
}

TEST_F(CentralControlPage, ExportThenImportGivesTheSameModulesAndBadFilesChangeNothing)
{
    // A command in the common module, a hidden third module and a renamed splicer
    const ModulePtr common = page->moduleList().at(0);
    auto *commonModule = qobject_cast<ZCCtrlCommonModule *>(common.data());
    ASSERT_NE(commonModule, nullptr);
    CmdLetPtr package = createCmdLet(QStringLiteral("指令1"), 1, commonModule->rootNode()->children.at(0));
    ASSERT_TRUE(package);
    page->addModule();
    page->moduleList().at(2)->setVisible(false);
    page->moduleList().at(1)->setModuleName(QStringLiteral("大屏"));
    QTemporaryDir dir;
    const QString path = dir.filePath("modules.ini");
    QString chosenFilter;
    ZCentralCtrlWidget::setPathChoosers(
        [&](QWidget *, const QString &, const QString &f) { chosenFilter = f; return path; },
        [&](QWidget *, const QString &, const QString &f) { chosenFilter = f; return path; });
    QTest::mouseClick(page->findChild<ZToolButton *>(QStringLiteral("btnExport")), Qt::LeftButton);
    EXPECT_EQ(chosenFilter, QStringLiteral("ini(*.ini)"));
    const QJsonObject exported = ZCentralControlManager::writeModuleList(page->moduleList());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_TRUE(written.contains("\n    ")) << "indented";
    EXPECT_EQ(QJsonDocument::fromJson(written).object(), exported);

    // Emptied and imported again: the same names, visibility and commands
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok);
    keyOnRow(0, Qt::Key_Delete);
    ASSERT_EQ(names(), (QStringList{"大屏", "模块2"}));
    QTest::mouseClick(page->findChild<ZToolButton *>(QStringLiteral("btnImport")), Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList{"模块1", "大屏", "模块2"}));
    EXPECT_EQ(rowTexts(), names());
    EXPECT_EQ(page->pageStack()->count(), 3);
    EXPECT_FALSE(page->moduleList().at(2)->isVisible());
    const QJsonArray imported = ZCentralControlManager::writeModuleList(page->moduleList()).value("ModuleList").toArray();
    const QJsonArray original = exported.value("ModuleList").toArray();
    ASSERT_EQ(imported.size(), original.size());
    for (int i = 0; i < imported.size(); ++i) {
        QJsonObject a = imported.at(i).toObject();
        QJsonObject b = original.at(i).toObject();
        // A module made here has no GUID until it is read back, which gives it one
        a.remove("guid");
        b.remove("guid");
        EXPECT_EQ(a, b) << i;
    }

    // Not JSON, a JSON array, a file over 4 MiB, a missing file: the list stays
    const QStringList before = names();
    const QString notJson = dir.filePath("bad.ini");
    const QString array = dir.filePath("array.ini");
    const QString huge = dir.filePath("huge.ini");
    for (const auto &[name, bytes] : {std::pair<QString, QByteArray>{notJson, "ModuleList="},
                                      {array, "[{\"moduleType\":0}]"}}) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    {
        QFile out(huge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("{\"ModuleList\":[]");
        out.write(QByteArray(int(ZCentralCtrlWidget::MaxImportBytes), ' '));
        out.write("}");
    }
    for (const QString &bad : {notJson, array, huge, dir.filePath("missing.ini")}) {
        EXPECT_FALSE(page->importFrom(bad)) << bad.toStdString();
        EXPECT_EQ(names(), before) << bad.toStdString();
    }
    // An export to a folder that does not exist writes nothing
    EXPECT_FALSE(page->exportTo(dir.filePath("no/such/folder.ini")));

    // An empty list imports as an empty list
    {
        QFile out(notJson);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("{\"ModuleList\":[]}");
    }
    EXPECT_TRUE(page->importFrom(notJson));
    EXPECT_TRUE(page->moduleList().isEmpty());
    EXPECT_EQ(page->listWidget()->count(), 0);
    EXPECT_EQ(page->pageStack()->count(), 0);
}

} // namespace
