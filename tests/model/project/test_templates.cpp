#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/stage/st_monitorinfostru.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/ztemplatemanager.h"

namespace {

st_DisplayOutputStru output(int left, int width, int height)
{
    st_DisplayOutputStru record;
    record.left = left;
    record.right = left + width;
    record.bottom = height;
    return record;
}

// Left, top, width and height from the first three corners.
QRect span(const PointRect &rect)
{
    return QRect(int(rect.pt[0].x), int(rect.pt[0].y), rect.intWidth(), rect.intHeight());
}

class ProjectTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(ZTemplateManager::templateFolderPath()).removeRecursively();
        manager = ZTemplateManager::instance();
        manager->loadTemplates();
        ZProjectManager::instance()->newProject(projectFolder.filePath(QStringLiteral("t.Vox")), QStringLiteral("空白工程"));
    }
    void TearDown() override
    {
        ZProjectManager::instance()->closeWithoutAsking();
        QDir(ZTemplateManager::templateFolderPath()).removeRecursively();
        manager->loadTemplates();
    }

    ZTemplateManager *manager = nullptr;
    QTemporaryDir projectFolder;
};

struct LayoutCase
{
    const char *name;
    QVector<st_DisplayOutputStru> outputs;
    QRect monitorRect;
    QList<int> screenWidths;
};

TEST_F(ProjectTemplates, ThreeScreensLayoutFollowsTheDetectedOutputs)
{
    const LayoutCase cases[] = {
        {"no output", {}, QRect(1920, 0, 1920, 1080), {480, 960, 480}},
        {"one output", {output(0, 2560, 1440)}, QRect(2560, 0, 1920, 1080), {480, 960, 480}},
        {"two outputs", {output(0, 1280, 720), output(1280, 1366, 768)}, QRect(1280, 0, 1366, 768), {341, 682, 341}},
        // A second X screen has its own origin: the monitor stands on it, not beside the first
        {"two X screens", {output(0, 1920, 1080), output(0, 1280, 720)}, QRect(0, 0, 1280, 720), {320, 640, 320}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ZDataPack layout = ZTemplateManager::threeScreensLayout(c.outputs);
        ASSERT_EQ(layout.name(), "MonitorLayout");
        const ZDataPack zorvane = layout.childByName("Zorvane");
        ASSERT_EQ(zorvane.childCount(), 2);
        EXPECT_EQ(zorvane.child(0).name(), "Monitors");
        EXPECT_EQ(zorvane.child(1).name(), "Screens");

        ASSERT_EQ(zorvane.child(0).childCount(), 1);
        const ZDataPack monitorPack = zorvane.child(0).child(0);
        EXPECT_EQ(monitorPack.name(), "monitor");
        st_MonitorInfoStru monitor;
        monitor.unpack(monitorPack);
        EXPECT_EQ(monitor.name, "Monitor1");
        EXPECT_EQ(monitor.address, "127.0.0.1");
        EXPECT_EQ(monitor.iBindPort, 1);
        EXPECT_EQ(monitor.originalrect, c.monitorRect);
        EXPECT_EQ(int(monitor.width), c.monitorRect.width());
        EXPECT_EQ(int(monitor.height), c.monitorRect.height());
        EXPECT_EQ(span(monitor.position), QRect(QPoint(0, 0), c.monitorRect.size()));
        EXPECT_EQ(span(monitor.posInSrceenMangeDlg), QRect(QPoint(0, 0), c.monitorRect.size()));
        EXPECT_FALSE(monitor.guid.isEmpty());

        const ZDataPack screens = zorvane.child(1);
        ASSERT_EQ(screens.childCount(), 3);
        int left = 0;
        QSet<QString> guids{monitor.guid};
        for (int i = 0; i < 3; ++i) {
            st_MonitorInfoStru screen;
            screen.unpack(screens.child(i));
            EXPECT_EQ(screens.child(i).name(), "screen");
            EXPECT_EQ(screen.name, QStringLiteral("屏幕%1").arg(i + 1));
            EXPECT_EQ(span(screen.position), QRect(left, 0, c.screenWidths.at(i), c.monitorRect.height()));
            EXPECT_EQ(span(screen.posInSrceenMangeDlg), span(screen.position));
            left += c.screenWidths.at(i);
            guids.insert(screen.guid);
        }
        EXPECT_EQ(guids.size(), 4);
    }
}

TEST_F(ProjectTemplates, BuiltInsComeFirstInTimeAndTheBlankHasNoLayout)
{
    const st_TemplateInfoStru blank = manager->templateInfo("空白工程");
    const st_TemplateInfoStru three = manager->templateInfo("三分屏");
    EXPECT_TRUE(blank.builtIn && three.builtIn);
    EXPECT_EQ(blank.path, "null");
    EXPECT_EQ(three.path, "null");
    EXPECT_TRUE(blank.layout.isEmpty());
    EXPECT_EQ(three.layout.childByName("Zorvane").childCount(), 2);
    EXPECT_GT(blank.time, three.time);
    EXPECT_GT(three.time, QDateTime::currentDateTime().addDays(8));
    EXPECT_TRUE(ZTemplateManager::isBuiltIn("三分屏"));
    EXPECT_FALSE(ZTemplateManager::isBuiltIn("模板1"));

    const st_TemplateInfoStru none = manager->templateInfo("nothing");
    EXPECT_TRUE(none.name.isEmpty() && none.path.isEmpty() && !none.time.isValid() && none.layout.isEmpty()
                && !none.builtIn);
}

TEST_F(ProjectTemplates, SavedTemplatesAreFilesThatComeBackUnderTheirWholeName)
{
    QSignalSpy added(manager, &ZTemplateManager::newTemplateSignal);
    for (const QString &name : {QStringLiteral("v1.0"), QStringLiteral("v1.1"), QStringLiteral("v1.0")})
        ASSERT_TRUE(manager->saveTemplate(name));
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(added.at(2).at(0).toString(), "v1.0");

    const QString folder = ZTemplateManager::templateFolderPath();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"v1.0.temp", "v1.1.temp"}));
    QFile file(folder + "v1.0.temp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_TRUE(xml.contains("<Template>"));
    EXPECT_TRUE(xml.contains("<MonitorLayout>"));
    EXPECT_EQ(manager->templateInfo("v1.0").path, folder + "v1.0.temp");

    const ZDataPack saved = manager->templateInfo("v1.1").layout;
    manager->loadTemplates();
    EXPECT_TRUE(manager->contains("v1.0"));
    EXPECT_TRUE(manager->contains("v1.1"));
    EXPECT_FALSE(manager->contains("v1"));
    const st_TemplateInfoStru loaded = manager->templateInfo("v1.1");
    EXPECT_FALSE(loaded.builtIn);
    EXPECT_EQ(loaded.layout.name(), "MonitorLayout");
    EXPECT_EQ(loaded.layout.childByName("Zorvane").childCount(), saved.childByName("Zorvane").childCount());

    QSignalSpy removed(manager, &ZTemplateManager::deleteTemplateSignal);
    manager->deleteTemplate("unknown");
    EXPECT_EQ(removed.count(), 0);
    manager->deleteTemplate("v1.0");
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(QFile::exists(folder + "v1.0.temp"));
    EXPECT_FALSE(manager->contains("v1.0"));
}

TEST_F(ProjectTemplates, FailedWritesReturnFalseAndKeepTheTable)
{
    QSignalSpy added(manager, &ZTemplateManager::newTemplateSignal);
    const QString folder = ZTemplateManager::templateFolderPath();
    // The target is a folder: the rename fails
    ASSERT_TRUE(QDir().mkpath(folder + "busy.temp/inner"));
    EXPECT_FALSE(manager->saveTemplate("busy"));
    EXPECT_FALSE(manager->contains("busy"));
    EXPECT_FALSE(QFile::exists(folder + "{4119ED66-12F2-4D6B-B58B-AC5A03BF1C53}_tmp"));
    // The temporary file cannot be opened
    ASSERT_TRUE(QDir().mkpath(folder + "{4119ED66-12F2-4D6B-B58B-AC5A03BF1C53}_tmp"));
    EXPECT_FALSE(manager->saveTemplate("fine"));
    EXPECT_FALSE(manager->contains("fine"));
    // A name that is no plain file name
    EXPECT_FALSE(manager->saveTemplate("../escape"));
    EXPECT_FALSE(QFile::exists(folder + "../escape.temp"));
    EXPECT_EQ(added.count(), 0);
}

TEST_F(ProjectTemplates, TenTemplatesAreFullAndUniqueNamesFillGaps)
{
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(manager->saveTemplate(QStringLiteral("t%1").arg(i)));
    EXPECT_FALSE(manager->isFull());
    ASSERT_TRUE(manager->saveTemplate("t8"));
    EXPECT_TRUE(manager->isFull());

    EXPECT_EQ(manager->uniqueName(), "模板1");
    ASSERT_TRUE(manager->saveTemplate("模板1"));
    ASSERT_TRUE(manager->saveTemplate("模板3"));
    EXPECT_EQ(manager->uniqueName(), "模板2");
}

} // namespace
