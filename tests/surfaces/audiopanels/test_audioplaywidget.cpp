// The background-music panel on a real X server: what it shows of the manager, rows dropped from
// the desktop and dragged inside the list, a double click that plays, the transport, mute and
// volume controls, and the list view's drop rules.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QDragEnterEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <QAbstractButton>

#include "audiotestkit.h"
#include "actions/commands/cmdremoveaudioitem.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/audio/zaudioplayer.h"
#include "model/audio/zaudioplaymanager.h"
#include "surfaces/audiopanels/zaudioplaywidget.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace audiotest;

TEST(AudioPlayTime, FormatsHoursMinutesSeconds)
{
    const std::pair<qint64, const char *> cases[] = {{0, "00:00:00"},          {3599999, "00:59:59"},
                                                     {3600000, "01:00:00"},    {360000000, "100:00:00"},
                                                     {-1, "--:--:--"},         {61500, "00:01:01"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatPlayTime(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(AudioPlayFilters, ThreeFiltersOfEverySuffixWithABlank)
{
    const QStringList parts = ZAudioPlayWidget::fileFilters().split(QStringLiteral(";;"));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts.at(0).startsWith(QStringLiteral("支持的文件 (*.mp3 *.mp2 ")));
    EXPECT_TRUE(parts.at(1).startsWith(QStringLiteral("音频 (*.mp3 ")));
    EXPECT_TRUE(parts.at(2).startsWith(QStringLiteral("视频 (*.mp4 ")));
    for (const QString &part : parts)
        EXPECT_TRUE(part.endsWith(QStringLiteral(" )"))) << part.toStdString();
    EXPECT_TRUE(parts.at(0).contains(QStringLiteral("*.wav ")) && parts.at(0).contains(QStringLiteral("*.webm ")));
}

namespace {

class AudioPlayWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager->stop();
        manager->setGlobalMute(false);
        panel = new ZAudioPlayWidget;
        panel->resize(447, 727);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    }
    void TearDown() override
    {
        delete panel;
        manager->stop();
        manager->setGlobalMute(false);
    }
    template<typename T>
    T *child(const char *name) const
    {
        return panel->findChild<T *>(QLatin1String(name));
    }
    QString label(const char *name) const { return child<QLabel>(name)->text(); }
    QString copy(const QString &source, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path));
        return path;
    }
    // A drag of the mime data over the list, moved to the point, then dropped there.
    void dragAndDrop(QMimeData *mime, const QPoint &at, bool hover = true)
    {
        panel->listView()->doItemsLayout();
        QWidget *viewport = panel->listView()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        if (hover) {
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    }
    QPoint rowCentre(int row) const
    {
        panel->listView()->doItemsLayout();
        return panel->listView()->visualRect(panel->model()->index(row, 0)).center();
    }
    // The entry of the context menu of one row (with "访问文件位置") or of several rows
    QAction *menuAction(const QString &text, bool many) const
    {
        for (QMenu *menu : panel->findChildren<QMenu *>()) {
            bool one = false;
            QAction *found = nullptr;
            for (QAction *action : menu->actions()) {
                one = one || action->text() == QStringLiteral("访问文件位置");
                if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
                    found = action;
            }
            if (found && one != many)
                return found;
        }
        return nullptr;
    }
    QStringList names() const
    {
        QStringList list;
        for (const AudioPlayItem__ &item : manager->playList())
            list << item.name;
        return list;
    }

    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    QTemporaryDir dir;
    ZAudioPlayWidget *panel = nullptr;
};

} // namespace

TEST_F(AudioPlayWidgetTest, DroppedFilesBecomeSelectedRowsAndReturnPlaysTheCurrentRow)
{
    EXPECT_EQ(label("lbName"), QStringLiteral("暂无播放文件"));
    EXPECT_EQ(panel->model()->rowCount(), 0);
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(copy(media().tone2Mp3, QStringLiteral("one.mp3"))),
                   QUrl::fromLocalFile(copy(media().tone2Wav, QStringLiteral("two.wav"))),
                   QUrl(QStringLiteral("http://example.invalid/far.mp3"))});
    dragAndDrop(mime, QPoint(20, 20));
    delete mime;
    ASSERT_EQ(panel->model()->rowCount(), 2) << "the remote address is skipped";
    EXPECT_EQ(panel->listView()->selectionModel()->selectedIndexes().size(), 2);
    const AudioPlayListItem__ row = panel->model()->index(0, 0).data().value<AudioPlayListItem__>();
    EXPECT_EQ(row.name, QStringLiteral("one"));
    EXPECT_EQ(row.durationText, QStringLiteral("00:00:02"));
    EXPECT_EQ(panel->listView()->sizeHintForRow(0), 32);

    // A click makes the row current; Return on the panel plays it
    QTest::mouseClick(panel->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    ASSERT_EQ(panel->listView()->currentIndex().row(), 1);
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(manager->playingIndex(), 1);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PlayingState);
    EXPECT_EQ(label("lbName"), QStringLiteral("two"));
    EXPECT_EQ(label("lbTimelong"), QStringLiteral("00:00:02"));
    EXPECT_TRUE(panel->model()->index(1, 0).data().value<AudioPlayListItem__>().playing);
    EXPECT_EQ(child<ZUILIB::ZToolButton>("btnPlay")->toolTip(), QStringLiteral("暂停"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return label("lbPlaylong") != QStringLiteral("00:00:00"); }, 20000))
        << "the position label follows the player";

    // The play button pauses, the stop button stops
    QTest::mouseClick(child<ZUILIB::ZToolButton>("btnPlay"), Qt::LeftButton);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::PausedState);
    EXPECT_EQ(child<ZUILIB::ZToolButton>("btnPlay")->toolTip(), QStringLiteral("播放"));
    QTest::mouseClick(child<ZUILIB::ZToolButton>("btnStop"), Qt::LeftButton);
    EXPECT_EQ(manager->playState(), ZAudioPlayer::StoppedState);
}

TEST_F(AudioPlayWidgetTest, MuteButtonAndVolumeSliderRunTheGlobalCommands)
{
    auto *mute = child<ZUILIB::ZToolButton>("btnVol");
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_TRUE(manager->isGlobalMuted());
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_FALSE(manager->isGlobalMuted());
    auto *volume = child<ZSlider>("sdVol");
    volume->setValue(35);
    EXPECT_EQ(manager->globalVolume(), 35);
    // A change made elsewhere moves the slider without a command back
    manager->setGlobalVolume(60);
    EXPECT_EQ(volume->value(), 60);
    manager->setGlobalVolume(100);
}

TEST_F(AudioPlayWidgetTest, InternalDragsMoveRowsAndADropWithoutAPlaceMovesNothing)
{
    for (int i = 0; i < 4; ++i)
        manager->addAudioItem(QStringLiteral("{r%1}").arg(i), copy(media().tone2Mp3, QStringLiteral("r%1.mp3").arg(i)));
    ASSERT_EQ(panel->model()->rowCount(), 4);
    QItemSelectionModel *selection = panel->listView()->selectionModel();
    auto internal = [] {
        auto *mime = new QMimeData;
        mime->setData(QLatin1String(ZAudioPlayListView::kMimeType), QByteArray("3,"));
        return mime;
    };
    selection->select(panel->model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
    QMimeData *mime = internal();
    // Without hovering a row: nothing moves (the insert place is reset at each drag's start)
    dragAndDrop(mime, rowCentre(0), false);
    EXPECT_EQ(names(), (QStringList{"r0", "r1", "r2", "r3"}));
    // Over the upper half of row 0: before it
    const QRect first = panel->listView()->visualRect(panel->model()->index(0, 0));
    dragAndDrop(mime, QPoint(first.center().x(), first.top() + 3));
    EXPECT_EQ(names(), (QStringList{"r3", "r0", "r1", "r2"}));
    // Below the last row: to the end
    selection->select(panel->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    const QRect last = panel->listView()->visualRect(panel->model()->index(3, 0));
    dragAndDrop(mime, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(names(), (QStringList{"r0", "r1", "r2", "r3"}));
    EXPECT_TRUE(selection->isSelected(panel->model()->index(3, 0))) << "the moved row stays selected";
    delete mime;
}

TEST(AudioPlayListModelRows, BadIndexesAreIgnored)
{
    ZAudioPlayListModel model;
    AudioPlayListItem__ a;
    a.name = QStringLiteral("a");
    AudioPlayListItem__ b;
    b.name = QStringLiteral("b");
    model.setModelDatas({a, b});
    model.setModelPlayingIndex(1);
    EXPECT_TRUE(model.index(1, 0).data().value<AudioPlayListItem__>().playing);
    model.setModelPlayingIndex(-1);
    EXPECT_FALSE(model.index(1, 0).data().value<AudioPlayListItem__>().playing) << "all marks cleared";
    model.setModelData(5, a);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.index(0, 0).data(Qt::EditRole).isValid());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
}

#include "surfaces/audiopanels/zaudioplayitemsetdlg.h"
#include <QLineEdit>
#include <QComboBox>
#include <QAbstractButton>

TEST(AudioPlayItemDialogs, HotKeyVolumeAndModeRules)
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    manager->stop();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seven.mp3"));
    ASSERT_TRUE(QFile::copy(media().tone2Mp3, path));
    manager->addAudioItem(QStringLiteral("{seven}"), path);
    AudioPlayItem__ entry = manager->audioPlayItem(0);
    entry.shortCut = QLatin1Char('7');
    entry.mode = -1;
    entry.volume = 30;
    manager->setAudioPlayItem(0, entry);

    ZAudioPlayItemSetDlg dialog;
    dialog.setParam(&entry);
    dialog.show();
    auto *key = dialog.findChild<QLineEdit *>(QStringLiteral("leShortCut"));
    auto *volume = dialog.findChild<QLineEdit *>(QStringLiteral("leVol"));
    auto *mute = dialog.findChild<QAbstractButton *>(QStringLiteral("btnVol"));
    ASSERT_TRUE(key && volume && mute);
    EXPECT_EQ(key->text(), QStringLiteral("7"));
    EXPECT_EQ(volume->text(), QStringLiteral("30"));
    EXPECT_TRUE(dialog.onOk()) << "the entry's own key is allowed";
    AudioPlayItem__ result = entry;
    dialog.getParam(&result);
    EXPECT_EQ(result.mode, -1) << "no mode selected stays -1";

    // A lower-case letter types its capital; other characters are refused
    key->clear();
    key->setFocus();
    QTest::keyClick(key, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(key->text(), QStringLiteral("A"));
    key->clear();
    for (const QString &text : {QStringLiteral("é"), QStringLiteral("中")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(key, &press);
    }
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(dialog.shortCut(), 0);

    // The volume field takes 100 and refuses 101 and 007
    volume->selectAll();
    QTest::keyClicks(volume, QStringLiteral("101"));
    EXPECT_EQ(volume->text(), QStringLiteral("10"));
    volume->selectAll();
    QTest::keyClicks(volume, QStringLiteral("007"));
    EXPECT_EQ(volume->text(), QStringLiteral("0"));
    volume->setText(QStringLiteral("100"));
    // Unchecking the mute button shows 0 and gives volume 0; checking brings 100 back
    mute->click();
    EXPECT_EQ(volume->text(), QStringLiteral("0"));
    dialog.getParam(&result);
    EXPECT_EQ(result.volume, 0);
    mute->click();
    EXPECT_EQ(volume->text(), QStringLiteral("100"));

    ZAudioPlayItemsSetDlg batch;
    EXPECT_EQ(batch.volume(), 100u);
    EXPECT_EQ(batch.playMode(), 1);
    batch.findChild<QLineEdit *>(QStringLiteral("leVol"))->clear();
    EXPECT_EQ(batch.volume(), 0u) << "an empty field is volume 0";
    manager->stop();
}

// An entry goes while a modal dialog of the panel is open (another host's command): the settings
// and the delete act only on the entries they were opened for, found again by GUID
TEST_F(AudioPlayWidgetTest, TheMenuDialogsActOnTheirOwnEntriesWhenOneGoesMeanwhile)
{
    const struct
    {
        const char *what;
        const char *action;
        bool many;
        int answer;
        QStringList names;
        QList<int> modes;
    } cases[] = {
        {"settings of one", "设置", false, ZFrameDialog::Ok, {"r0", "r2", "r3"}, {1, 1, 1}},
        {"settings of two", "设置", true, ZFrameDialog::Ok, {"r0", "r2", "r3"}, {1, 0, 1}},
        {"delete one", "删除", false, ZFrameDialog::Yes, {"r0", "r2", "r3"}, {1, 1, 1}},
        {"delete two", "删除", true, ZFrameDialog::Yes, {"r0", "r3"}, {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        manager->stop();
        for (int i = 0; i < 4; ++i)
            manager->addAudioItem(QStringLiteral("{r%1}").arg(i), copy(media().tone2Mp3, QStringLiteral("r%1.mp3").arg(i)));
        ASSERT_EQ(panel->model()->rowCount(), 4);
        QItemSelectionModel *selection = panel->listView()->selectionModel();
        selection->clear();
        panel->listView()->setCurrentIndex(panel->model()->index(1, 0));
        if (c.many)
            selection->select(panel->model()->index(2, 0), QItemSelectionModel::Select);
        ASSERT_EQ(selection->selectedIndexes().size(), c.many ? 2 : 1);
        QAction *entry = menuAction(QString::fromUtf8(c.action), c.many);
        ASSERT_NE(entry, nullptr);
        static bool removed;
        removed = false;
        zvtest::answerNextDialog(nullptr, c.answer, [](QDialog *dialog) {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::AudioPlay::RemoveAudioItem(QStringLiteral("{r1}"))));
            removed = true;
            // The settings dialogs: the mode "循环播放" for what they were opened for
            if (auto *mode = dialog->findChild<QComboBox *>(QStringLiteral("cbMode")))
                mode->setCurrentIndex(0);
        });
        entry->trigger();
        ASSERT_TRUE(removed) << "no dialog";
        EXPECT_EQ(names(), c.names);
        QList<int> modes;
        for (const AudioPlayItem__ &item : manager->playList())
            modes << item.mode;
        EXPECT_EQ(modes, c.modes);
    }
    manager->stop();
}

// The add button's file dialog is the program's: a stored folder that is gone opens the last
// folder used (else home) with no stale name typed, and the chosen folder is kept for next time
TEST_F(AudioPlayWidgetTest, TheAddDialogOpensInAFolderThatExistsWithNoNameTyped)
{
    ZFileIniManager::setValue(QStringLiteral("AudioPlayPath"), dir.filePath(QStringLiteral("gone/Desktop")));
    ZConfiger::instance()->setConfigValue(QStringLiteral("LastDialogDir"), QString());
    const QString tone = copy(media().tone2Wav, QStringLiteral("picked.wav"));
    QString shownFolder;
    QString shownName = QStringLiteral("(no dialog)");
    auto *driver = new QTimer;
    driver->setInterval(5);
    QObject::connect(driver, &QTimer::timeout, [&, driver] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        driver->stop();
        driver->deleteLater();
        shownFolder = dialog->directory().absolutePath();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        shownName = name ? name->text() : QStringLiteral("(no name field)");
        dialog->selectFile(tone);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    driver->start();
    manager->stop();
    QTest::mouseClick(child<ZUILIB::ZToolButton>("btnAdd"), Qt::LeftButton);
    EXPECT_EQ(shownFolder, QDir::homePath());
    EXPECT_EQ(shownName, QString());
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->playList().size() == 1; }, 10000));
    EXPECT_EQ(names(), QStringList{QStringLiteral("picked")});
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("AudioPlayPath")).toString(), dir.path());
    manager->stop();
}

// A folder of more files than one addition takes: the rest is left out and the operator told so
TEST_F(AudioPlayWidgetTest, AFolderOverTheLimitIsCutAndThePanelSaysSo)
{
    manager->stop();
    QTemporaryDir many;
    ASSERT_TRUE(many.isValid());
    // Files that are no sound count towards the limit too: an empty text file is the cheapest
    for (int i = 0; i <= ZAudioPlayManager::kMaxFilesPerAdd; ++i) {
        QFile file(many.filePath(QStringLiteral("n%1.txt").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Every message box of the test is noted and closed; the watcher goes with the test
    QStringList seen;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            seen << label->text();
        dialog->reject();
    });
    watcher.start();
    const auto drop = [this](const QString &path) {
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        dragAndDrop(mime, QPoint(20, 20));
        delete mime;
    };
    drop(many.path());
    EXPECT_TRUE(seen.contains(QStringLiteral("一次最多添加10000个文件，其余的文件没有添加。"))) << seen.join('|').toStdString();
    // Below the limit nothing is said
    seen.clear();
    drop(copy(media().tone2Wav, QStringLiteral("one.wav")));
    EXPECT_TRUE(seen.isEmpty()) << seen.join('|').toStdString();
    EXPECT_EQ(names(), QStringList{QStringLiteral("one")});
    manager->stop();
}

// The sound device held by another player (the tests' sound driver has one output only): the entry
// cannot play and the panel says so where its name stands; with the device free it plays
TEST_F(AudioPlayWidgetTest, AnEntryWhoseSoundDeviceCannotOpenSaysSoInThePanel)
{
    manager->stop();
    auto holder = std::make_unique<ZAudioPlayer>();
    holder->setMedia(QUrl::fromLocalFile(copy(media().tone6Wav, QStringLiteral("held.wav"))));
    ASSERT_EQ(holder->mediaStatus(), ZAudioPlayer::LoadedMedia);
    manager->addAudioItem(QStringLiteral("{x}"), copy(media().tone2Wav, QStringLiteral("x.wav")));
    ASSERT_EQ(panel->model()->rowCount(), 1);
    panel->listView()->setCurrentIndex(panel->model()->index(0, 0));
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_TRUE(zvtest::waitUntil([&] { return child<QLabel>("lbName")->toolTip() == QStringLiteral("无法播放“x”：音频设备无法打开"); }, 10000))
        << label("lbName").toStdString();
    EXPECT_EQ(label("lbName"), QStringLiteral("无法播放“x”：\n音频设备无法打开")) << "the cause whole on its own line";
    EXPECT_NE(manager->playState(), ZAudioPlayer::PlayingState);

    holder.reset();
    manager->stopAudio();
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->playState() == ZAudioPlayer::PlayingState; }, 10000));
    EXPECT_EQ(label("lbName"), QStringLiteral("x"));
    manager->stop();
}

// An entry whose file is gone or is no media says that of the file, its cause whole on the panel
// however long its name
TEST_F(AudioPlayWidgetTest, AnEntryThatCannotPlaySaysWhetherTheFileIsGoneOrUnreadable)
{
    manager->stop();
    const QString gone = copy(media().tone2Wav, QStringLiteral("gone.wav"));
    const QString longName = QString(60, QLatin1Char('n')) + QStringLiteral(".wav");
    const QString junk = dir.filePath(longName);
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const struct
    {
        QString path;
        QString cause;
    } cases[] = {{gone, QStringLiteral("文件不存在")}, {junk, QStringLiteral("文件无法打开")}};
    for (const auto &c : cases) {
        // One entry at a time: a list plays on past an entry that fails
        manager->stopAudio();
        QList<int> all;
        for (int i = 0; i < manager->playList().size(); ++i)
            all << i;
        manager->removeAudioItems(all);
        ASSERT_TRUE(zvtest::waitUntil([&] { return panel->model()->rowCount() == 0; }, 5000));
        manager->addAudioItem(QStringLiteral("{one}"), c.path);
        ASSERT_EQ(panel->model()->rowCount(), 1);
        // Gone after it was added
        if (c.path == gone)
            ASSERT_TRUE(QFile::remove(gone));
        panel->listView()->setCurrentIndex(panel->model()->index(0, 0));
        QTest::keyClick(panel, Qt::Key_Return);
        EXPECT_TRUE(zvtest::waitUntil([&] { return child<QLabel>("lbName")->toolTip().endsWith(c.cause); }, 10000))
            << c.path.toStdString() << ": " << child<QLabel>("lbName")->toolTip().toStdString();
        auto *line = child<QLabel>("lbName");
        const QStringList lines = line->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << line->text().toStdString();
        EXPECT_EQ(lines.at(1), c.cause);
        for (const QString &each : lines)
            EXPECT_LE(line->fontMetrics().horizontalAdvance(each), line->width()) << each.toStdString();
        EXPECT_GE(line->height(), 2 * line->fontMetrics().height()) << "both lines shown";
    }
    manager->stop();
}

// The context menus edit what they name: one entry's settings (volume, hot key, mode; the path
// kept), several entries' volume and mode (an empty volume is 0), a row's mode, and the delete
// that asks first and leaves the row after it current
TEST_F(AudioPlayWidgetTest, TheMenusEditOneEntryOrSeveralAndDeleteAfterAsking)
{
    manager->stop();
    for (int i = 0; i < 3; ++i)
        manager->addAudioItem(QStringLiteral("{e%1}").arg(i), copy(media().tone2Mp3, QStringLiteral("e%1.mp3").arg(i)));
    ASSERT_EQ(panel->model()->rowCount(), 3);
    QItemSelectionModel *selection = panel->listView()->selectionModel();
    const auto entry = [this](int row) { return manager->audioPlayItem(row); };
    const auto fill = [](const char *volume, const char *key, int mode) {
        return [=](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("leVol"))->setText(QString::fromLatin1(volume));
            if (auto *shortCut = dialog->findChild<QLineEdit *>(QStringLiteral("leShortCut")))
                shortCut->setText(QString::fromLatin1(key));
            dialog->findChild<QComboBox *>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
        };
    };

    const QString path = entry(1).path;
    selection->clear();
    panel->listView()->setCurrentIndex(panel->model()->index(1, 0));
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok, fill("40", "K", 2));
    menuAction(QStringLiteral("设置"), false)->trigger();
    EXPECT_EQ(entry(1).volume, 40);
    EXPECT_EQ(entry(1).shortCut, QChar(QLatin1Char('K')));
    EXPECT_EQ(entry(1).mode, 2);
    EXPECT_EQ(entry(1).path, path);
    EXPECT_EQ(entry(0).volume, 100);
    EXPECT_EQ(entry(2).mode, 1);

    selection->clear();
    panel->listView()->setCurrentIndex(panel->model()->index(0, 0));
    selection->select(panel->model()->index(2, 0), QItemSelectionModel::Select);
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok, fill("", "", 0));
    menuAction(QStringLiteral("设置"), true)->trigger();
    for (int row : {0, 2}) {
        EXPECT_EQ(entry(row).volume, 0) << row;
        EXPECT_EQ(entry(row).mode, 0) << row;
    }
    EXPECT_EQ(entry(1).volume, 40) << "an entry not selected is left";

    selection->clear();
    panel->listView()->setCurrentIndex(panel->model()->index(0, 0));
    menuAction(QStringLiteral("播放完停止"), false)->trigger();
    EXPECT_EQ(entry(0).mode, 2);

    panel->listView()->setCurrentIndex(panel->model()->index(2, 0));
    QStringList asked;
    zvtest::answerNextDialog(&asked, ZFrameDialog::No);
    menuAction(QStringLiteral("删除"), false)->trigger();
    EXPECT_TRUE(asked.contains(QStringLiteral("是否确定删除当前选中的音频文件?"))) << asked.join('|').toStdString();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("e0"), QStringLiteral("e1"), QStringLiteral("e2")}));
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Yes);
    menuAction(QStringLiteral("删除"), false)->trigger();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("e0"), QStringLiteral("e1")}));
    EXPECT_EQ(panel->listView()->currentIndex().row(), 1);
    manager->stop();
}

namespace {

// Takes the file URLs the desktop services are asked to open
class FolderCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// "访问文件位置" shows the folder of the current row's file (no file browser on the bus here, so
// through the desktop services): each row its own folder; an entry whose file is gone still shows
// the folder it lay in; with no current row nothing opens
TEST_F(AudioPlayWidgetTest, OpenFileLocationShowsTheFolderOfTheCurrentRowsFile)
{
    manager->stop();
    const QStringList folders{dir.filePath(QStringLiteral("first")), dir.filePath(QStringLiteral("second set"))};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QDir().mkpath(folders.at(i)));
        const QString path = folders.at(i) + QStringLiteral("/l%1.mp3").arg(i);
        ASSERT_TRUE(QFile::copy(media().tone2Mp3, path));
        manager->addAudioItem(QStringLiteral("{l%1}").arg(i), path);
    }
    ASSERT_EQ(panel->model()->rowCount(), 2);
    QAction *location = menuAction(QStringLiteral("访问文件位置"), false);
    ASSERT_TRUE(location);
    FolderCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    struct Case
    {
        int row;
        bool removeFirst;
        QList<QUrl> expected;
    };
    const Case cases[] = {
        {1, false, {QUrl::fromLocalFile(folders.at(1))}},
        {0, false, {QUrl::fromLocalFile(folders.at(0))}},
        {0, true, {QUrl::fromLocalFile(folders.at(0))}},
    };
    for (const Case &c : cases) {
        catcher.opened.clear();
        if (c.removeFirst)
            ASSERT_TRUE(QFile::remove(manager->audioPlayItem(c.row).path));
        panel->listView()->setCurrentIndex(panel->model()->index(c.row, 0));
        location->trigger();
        EXPECT_EQ(catcher.opened, c.expected) << "row " << c.row << (c.removeFirst ? ", its file gone" : "");
    }
    catcher.opened.clear();
    panel->listView()->setCurrentIndex(QModelIndex());
    location->trigger();
    EXPECT_TRUE(catcher.opened.isEmpty()) << "no current row opens nothing";
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    manager->stop();
}

#include "test_audioplaywidget.moc"
