// The play page as an operator sees it, in the real main window with the launcher's play page: a
// new project from "空白工程", a clip added through the library's own file dialog, a pre-plan saved
// from the pre-plan panel's add tile. Every visible button must show a picture or a text (judged
// by its grabbed pixels), every picture a style sheet names must load, tiles take the size bar's
// size, the add tile's hint goes once its group has tiles, the title bar shows the project's name
// and the new-project dialog fits its fields.
// With ZV_SCREENSHOT_DIR set, the page is saved there (playlooks-*.png).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "apps/launcher/playpagewidget.h"
#include "zvplaypagecontainers.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/dialogs/settings/zprojectnamedialog.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zutility.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace playlookstest {

// How many colours the picture has, stopping at two.
bool oneColour(const QImage &picture)
{
    if (picture.isNull())
        return true;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

// A button a person sees: shown on screen with some size.
bool seen(QAbstractButton *button)
{
    return button->isVisible() && !button->size().isEmpty() && !button->visibleRegion().isEmpty();
}

// A button is blank when it has no text, no icon that resolves to a picture, and its grab on
// screen is one flat colour.
bool blank(QAbstractButton *button)
{
    if (!button->text().trimmed().isEmpty())
        return false;
    const QIcon icon = button->icon();
    const QSize iconSize = button->iconSize().isEmpty() ? QSize(16, 16) : button->iconSize();
    const bool iconShows = !icon.isNull() && !oneColour(icon.pixmap(iconSize).toImage());
    if (iconShows)
        return false;
    return oneColour(button->grab().toImage());
}

// The blank buttons among the seen ones under root, described for the failure message.
QStringList blankButtons(QWidget *root, int *walked)
{
    QStringList found;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!seen(button))
            continue;
        ++*walked;
        if (blank(button))
            found << QStringLiteral("%1 \"%2\" tip \"%3\" %4x%5 in %6")
                         .arg(QLatin1String(button->metaObject()->className()), button->objectName(),
                              button->toolTip())
                         .arg(button->width())
                         .arg(button->height())
                         .arg(button->parentWidget() ? button->parentWidget()->objectName() : QString());
    }
    return found;
}

// Every ":/…" path that the style sheets of root and its children (and the application's) name.
QSet<QString> styleSheetPictures(QWidget *root)
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*\"?(:/[^)\"]+)\"?\\s*\\)"));
    QStringList sheets{qApp->styleSheet(), root->styleSheet()};
    for (QWidget *child : root->findChildren<QWidget *>())
        sheets << child->styleSheet();
    QSet<QString> paths;
    for (const QString &sheet : qAsConst(sheets)) {
        auto it = url.globalMatch(sheet);
        while (it.hasNext())
            paths.insert(it.next().captured(1).trimmed());
    }
    return paths;
}

ZMediaPlayContainer *gridOf(QWidget *panel, int groupType)
{
    for (ZMediaPlayContainer *grid : panel->findChildren<ZMediaPlayContainer *>()) {
        if (grid->group() && grid->group()->groupType() == groupType && grid->isVisible())
            return grid;
    }
    return nullptr;
}

QList<ZMediaPlayerWidget *> tilesIn(ZMediaPlayContainer *grid)
{
    QList<ZMediaPlayerWidget *> tiles;
    for (ZMediaPlayerWidget *tile : grid->findChildren<ZMediaPlayerWidget *>()) {
        if (tile->isVisible() && tile->mediaItem())
            tiles << tile;
    }
    return tiles;
}

// The dialog the library's add path opens, once it is up.
QFileDialog *openFileDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

class PlayPageLooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        config->setConfigValue(QStringLiteral("MediaThumbSize"), 0);
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        // What the launcher installs after the window is made, once per process as the program does
        static bool stagesMade = false;
        if (!stagesMade) {
            StageManagerGetter()->createDefaultStages();
            // The application's style sheet, as the program's application object sets it
            qApp->setStyleSheet(loadApplicationStyleSheet());
        }
        stagesMade = true;
        containers.attach();
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        containers.detach();
    }
    void shot(QWidget *widget, const char *name)
    {
        const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (target.isEmpty())
            return;
        QDir().mkpath(target);
        widget->grab().save(QDir(target).filePath(QStringLiteral("playlooks-%1.png").arg(QLatin1String(name))));
    }
    ZMediaGroup *library() const { return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType); }
    // The start page, then a new project from the blank template on the play page.
    void openNewProject()
    {
        window->resize(1600, 900);
        window->show();
        window->showPage(ZorvaneWindow::StartPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(folder.filePath(QStringLiteral("Looks Show.Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
        ASSERT_NE(library(), nullptr);
        ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library()) != nullptr; }, 10000));
        page->mediaLibrary()->onSwitchTab(library());
        ASSERT_TRUE(zvtest::waitUntil([&] { return gridOf(page->mediaLibrary(), library()->groupType()) != nullptr; }, 10000));
    }
    // The library's "添加本地媒体" with its own file dialog: the walk looks at the dialog's buttons
    // while it is up, then the clip's path is typed into it and accepted.
    void addClipThroughTheFileDialog(const QString &clip, QStringList *dialogBlanks, int *walked)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QFileDialog *dialog = openFileDialog();
            if (!dialog || answered)
                return;
            answered = true;
            shot(dialog, "file-dialog");
            *dialogBlanks << blankButtons(dialog, walked);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(clip);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start();
        ZMediaLibWidget::setFileChooser({});
        page->mediaLibrary()->menufun_addFileMedia();
        poll.stop();
        EXPECT_TRUE(answered) << "the add path opened no file dialog";
    }

    // The pre-plan panel's add tile saves the stage as a pre-plan; its name dialog is answered Ok.
    // Its dialog's buttons are walked while it is up; blank ones land in dialogBlanks.
    void savePrePlan(ZMediaPlayContainer *grid, QStringList *dialogBlanks = nullptr)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ZFrameDialog *frame = zvtest::activeFrameDialog();
            if (!frame || answered)
                return;
            answered = true;
            int walked = 0;
            if (dialogBlanks)
                *dialogBlanks << blankButtons(frame, &walked);
            if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok))
                ok->click();
            else
                frame->reject();
        });
        poll.start();
        const int before = tilesIn(grid).size();
        QTest::mouseClick(grid->addTile(), Qt::LeftButton);
        EXPECT_TRUE(zvtest::waitUntil([&] { return tilesIn(grid).size() > before; }, 10000))
            << "the add tile saved no pre-plan" << (answered ? " after its dialog" : "");
        poll.stop();
    }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
};

TEST_F(PlayPageLooks, EveryButtonOnTheRoadShowsAPictureOrAText)
{
    openNewProject();
    if (HasFatalFailure())
        return;
    // The new-project dialog as the window shows it
    int walked = 0;
    {
        ZFrameDialog dialog(QStringLiteral("新建工程"), new ZProjectNameDialog, ZFrameDialog::Ok | ZFrameDialog::Cancel,
                            window);
        dialog.show();
        ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isVisible(); }, 5000));
        QCoreApplication::processEvents();
        shot(&dialog, "new-project");
        const QStringList blanks = blankButtons(&dialog, &walked);
        EXPECT_TRUE(blanks.isEmpty()) << blanks.join(QLatin1Char('\n')).toStdString();
        dialog.reject();
    }
    const int dialogButtons = walked;
    EXPECT_GE(dialogButtons, 3) << "Ok, Cancel and 选择路径 at least";

    const QString clip = zvtest::makeColourClip(folder.path(), QStringLiteral("green.mp4"), QStringLiteral("green"), 4);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg made no clip";
    QStringList fileDialogBlanks;
    addClipThroughTheFileDialog(clip, &fileDialogBlanks, &walked);
    EXPECT_TRUE(fileDialogBlanks.isEmpty()) << fileDialogBlanks.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(walked, dialogButtons) << "the file dialog's buttons were walked";
    ZMediaPlayContainer *grid = gridOf(page->mediaLibrary(), library()->groupType());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !tilesIn(grid).isEmpty(); }, 20000)) << "no tile of the clip";

    // A pre-plan saved from the stage: the pre-plan panel's add tile and its dialog
    ZMediaPlayContainer *prePlanGrid = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (prePlanGrid = gridOf(page->prePlanPanel(), 8)) != nullptr; }, 10000));
    QStringList prePlanDialogBlanks;
    savePrePlan(prePlanGrid, &prePlanDialogBlanks);
    EXPECT_TRUE(prePlanDialogBlanks.isEmpty()) << prePlanDialogBlanks.join(QLatin1Char('\n')).toStdString();

    // The play page with the clip in the library and the pre-plan: canvas bars, play buttons,
    // library, pre-plan tiles
    QCoreApplication::processEvents();
    window->repaint();
    shot(window, "play-page");
    int pageButtons = 0;
    const QStringList blanks = blankButtons(page, &pageButtons);
    EXPECT_TRUE(blanks.isEmpty()) << blanks.size() << " of " << pageButtons << " buttons blank:\n"
                                  << blanks.join(QLatin1Char('\n')).toStdString();
    // The canvas bar's and the foot's buttons were among the walked
    ZProgramEditWidget *canvas = page->programEditArea();
    for (const char *name : {"btnMonitorEdit", "btnKVRed", "btnKVGreen", "btnKVBlue", "pBtnBlack", "m_pBtnPause",
                             "m_pBtnPlay", "m_pBtnPlayStop", "btnVolumCtrl", "btnDragCanvas"}) {
        // One view per stage: the shown one
        QPushButton *button = nullptr;
        for (QPushButton *candidate : canvas->findChildren<QPushButton *>(QLatin1String(name))) {
            if (!button || seen(candidate))
                button = candidate;
        }
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(seen(button)) << name;
        EXPECT_FALSE(blank(button)) << name;
        // The picture is one frame of its strip, not the whole strip squeezed in
        const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
        EXPECT_FALSE(oneColour(icon)) << name;
        EXPECT_LE(icon.width(), button->width()) << name;
    }
    EXPECT_GE(pageButtons, 20);
}

TEST_F(PlayPageLooks, EveryPictureTheStyleSheetsNameLoads)
{
    openNewProject();
    if (HasFatalFailure())
        return;
    // A pre-plan saved from the stage by the pre-plan panel's add tile: its tile's number badge is
    // a style-sheet picture
    ZPrePlanGroupWidget *prePlans = page->prePlanPanel();
    ZMediaGroup *prePlanLibrary = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(prePlanLibrary, nullptr);
    ZMediaPlayContainer *grid = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (grid = gridOf(prePlans, 8)) != nullptr; }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return grid->addTile()->isVisible(); }, 10000));
    savePrePlan(grid);
    ASSERT_FALSE(tilesIn(grid).isEmpty());
    QCoreApplication::processEvents();

    const QSet<QString> pictures = styleSheetPictures(window);
    bool badge = false;
    QStringList missing;
    for (const QString &path : pictures) {
        badge = badge || path.contains(QLatin1String("/bg_"));
        const QImage picture(path);
        if (!QFile::exists(path) || picture.isNull() || oneColour(picture) && picture.width() * picture.height() > 1)
            missing << path;
    }
    EXPECT_TRUE(badge) << "the pre-plan tile's number badge was not among the style sheets' pictures";
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlayPageLooks, TilesTakeTheSizeBarsSizeAndTheHintGoesWithTheFirstTile)
{
    openNewProject();
    if (HasFatalFailure())
        return;
    ZMediaPlayContainer *grid = gridOf(page->mediaLibrary(), library()->groupType());
    ASSERT_NE(grid, nullptr);
    // An empty group: the add tile carries the hint, whole, at the small tile size
    ZUILIB::ZToolButton *add = grid->addTile();
    ASSERT_TRUE(zvtest::waitUntil([&] { return add->isVisible(); }, 5000));
    EXPECT_TRUE(grid->addTileShowsHint());
    EXPECT_EQ(add->size(), QSize(109 - 4, 88 - 4));
    EXPECT_GE(add->width(), add->fontMetrics().horizontalAdvance(add->text())) << "the hint is cut";
    EXPECT_GE(grid->width(), 109) << "the page column holds one small tile";
    const QImage withHint = add->grab().toImage();
    // The lower part of the tile, where the hint stands, has text pixels
    EXPECT_FALSE(oneColour(withHint.copy(0, withHint.height() * 3 / 5, withHint.width(), withHint.height() * 2 / 5)));

    // A clip: its tile takes the size, and the hint goes (the add tile keeps its picture)
    const QString clip = zvtest::makeColourClip(folder.path(), QStringLiteral("green.mp4"), QStringLiteral("green"), 4);
    ASSERT_FALSE(clip.isEmpty());
    ZMediaLibWidget::setFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &, int) { return QStringList{clip}; });
    ASSERT_TRUE(page->mediaLibrary()->menufun_addFileMedia());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !tilesIn(grid).isEmpty(); }, 20000));
    ZMediaPlayerWidget *tile = tilesIn(grid).first();
    EXPECT_EQ(tile->size(), QSize(109, 88));
    EXPECT_FALSE(grid->addTileShowsHint());
    EXPECT_EQ(add->toolTip(), QStringLiteral("点击添加资源文件"));
    const QImage withoutHint = add->grab().toImage();
    EXPECT_TRUE(oneColour(withoutHint.copy(2, withoutHint.height() * 4 / 5, withoutHint.width() - 4, withoutHint.height() / 5 - 2)))
        << "the hint is still drawn";
    EXPECT_FALSE(oneColour(withoutHint)) << "the add tile keeps its picture";
    shot(page->mediaLibrary(), "library");

    // The pre-plan panel's size bar: its "+" makes the pre-plan tiles medium, then large
    ZPrePlanGroupWidget *prePlans = page->prePlanPanel();
    ZMediaPlayContainer *prePlanGrid = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (prePlanGrid = gridOf(prePlans, 8)) != nullptr; }, 10000));
    EXPECT_TRUE(prePlanGrid->addTileShowsHint());
    savePrePlan(prePlanGrid);
    ASSERT_FALSE(tilesIn(prePlanGrid).isEmpty());
    EXPECT_FALSE(prePlanGrid->addTileShowsHint());
    ZMediaPlayerWidget *prePlanTile = tilesIn(prePlanGrid).first();
    EXPECT_EQ(prePlanTile->size(), QSize(109, 88));
    QAbstractButton *bigger = nullptr;
    QSlider *slider = nullptr;
    for (QSlider *candidate : prePlans->findChildren<QSlider *>(QStringLiteral("layoutSizeSlider"))) {
        if (candidate->isVisible())
            slider = candidate;
    }
    ASSERT_NE(slider, nullptr) << "the pre-plan panel shows no size bar";
    bigger = slider->parentWidget()->findChild<QAbstractButton *>(QStringLiteral("btnAdd"));
    ASSERT_NE(bigger, nullptr);
    QTest::mouseClick(bigger, Qt::LeftButton);
    ASSERT_TRUE(zvtest::waitUntil([&] { return prePlanTile->size() == QSize(138, 112); }, 5000)) << prePlanTile->width();
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")), 1);
    slider->setValue(2);
    ASSERT_TRUE(zvtest::waitUntil([&] { return prePlanTile->size() == QSize(185, 150); }, 5000)) << prePlanTile->width();
    EXPECT_EQ(prePlanGrid->addTile()->size(), QSize(185 - 4, 150 - 4));
    // The grab of the large tile is the large size
    EXPECT_EQ(prePlanTile->grab().size(), QSize(185, 150));
    shot(prePlans, "pre-plans-large");
}

TEST_F(PlayPageLooks, TheTitleBarShowsTheLogoAndTheProjectsName)
{
    ZCaptionWidget *caption = nullptr;
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    caption = window->findChild<ZCaptionWidget *>();
    ASSERT_NE(caption, nullptr);
    QLabel *name = caption->findChild<QLabel *>(QStringLiteral("labelProjectName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().isEmpty());
    // The logo fits the title bar and is no flat box: it has more than two colours
    QLabel *logo = caption->findChild<QLabel *>(QStringLiteral("label_Icon"));
    ASSERT_NE(logo, nullptr);
    const QImage picture = logo->grab().toImage();
    EXPECT_LE(picture.height(), caption->height());
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the logo is a flat box";

    openNewProject();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(zvtest::waitUntil([&] { return name->text() == QStringLiteral("Looks Show"); }, 5000))
        << name->text().toStdString();
    EXPECT_TRUE(name->isVisible());
    // The title bar's layout widens the label on its next round, after the text is set
    EXPECT_TRUE(zvtest::waitUntil([&] { return name->width() >= name->fontMetrics().horizontalAdvance(name->text()); }, 5000))
        << name->width() << " wide for a text of " << name->fontMetrics().horizontalAdvance(name->text());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !oneColour(name->grab().toImage()); }, 5000)) << "the name draws nothing";
    shot(caption, "title");
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    ASSERT_TRUE(zvtest::waitUntil([&] { return name->text().isEmpty(); }, 5000)) << name->text().toStdString();
}

TEST_F(PlayPageLooks, TheNewProjectDialogFitsItsFields)
{
    window->resize(1600, 900);
    window->show();
    ZFrameDialog dialog(QStringLiteral("新建工程"), new ZProjectNameDialog, ZFrameDialog::Ok | ZFrameDialog::Cancel, window);
    dialog.show();
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isVisible(); }, 5000));
    auto *select = dialog.findChild<QPushButton *>(QStringLiteral("button_SelectPath"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_ProjectName"));
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_ProjectPath"));
    ASSERT_NE(select, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(path, nullptr);
    // "选择路径" whole: the button at least as wide as its text needs with the style's padding
    EXPECT_GE(select->width(), select->sizeHint().width());
    EXPECT_GE(select->width(), 60);
    EXPECT_EQ(name->width(), 200);
    EXPECT_EQ(path->width(), 200);
    // Two rows of fields: the dialog is not many times their size
    const QRect fields = name->geometry().united(select->geometry());
    EXPECT_LE(dialog.width(), fields.width() + 160) << dialog.width();
    EXPECT_LE(dialog.height(), 300) << dialog.height();
    EXPECT_TRUE(dialog.rect().contains(select->mapTo(&dialog, select->rect().bottomRight())));
    dialog.reject();
}

} // namespace playlookstest
