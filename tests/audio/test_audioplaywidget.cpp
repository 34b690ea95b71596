// The background-music panel on a real X server: what it shows of the manager, rows dropped from
// the desktop and dragged inside the list, a double click that plays, the transport, mute and
// volume controls, and the list view's drop rules.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "audiotestkit.h"
#include "zaudioplaymanager.h"
#include "zaudioplaywidget.h"
#include "zslider.h"
#include "ztoolbutton.h"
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

#include "zaudioplayitemsetdlg.h"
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
