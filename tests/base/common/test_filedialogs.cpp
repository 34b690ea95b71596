// The program's file dialogs open in the caller's folder, else the last folder used, else the
// user's Videos (media) or home folder, never the working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zfiledialogs.h"
#include "zvtestenv.h"

namespace {

class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ZConfiger::instance()->setConfigValue(QStringLiteral("LastDialogDir"), QString());
        QDir(videos).removeRecursively();
        // The working folder is one the dialogs must never fall back to
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        ZConfiger::instance()->setConfigValue(QStringLiteral("LastDialogDir"), QString());
        QDir(videos).removeRecursively();
    }
    // Answers the next file dialog: notes the folder it opened in, then chooses name in it
    // (cancels when name is empty).
    QString answerNextDialog(const QString &name, const std::function<void()> &open)
    {
        QString shown;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !shown.isEmpty())
                return;
            shown = dialog->directory().absolutePath();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll.start();
        open();
        return shown;
    }

    QTemporaryDir folder;
    const QString home = QDir::homePath();
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    QString previous;
};

TEST_F(FileDialogs, TheStartFolderIsTheCallersElseTheLastUsedElseVideosOrHome)
{
    const QString sub = folder.filePath(QStringLiteral("shows"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString file = sub + QStringLiteral("/a.Vox");
    using F = ZFileDialogs::Fallback;
    struct Case
    {
        const char *what;
        QString preferred;
        F fallback;
        QString expected;
    };
    const Case before[] = {
        {"a folder", sub, F::Home, sub},
        {"a file names its folder", file, F::Home, sub},
        {"a file not yet there", sub + QStringLiteral("/new.Vox"), F::Home, sub},
        {"no preference: home", QString(), F::Home, home},
        {"the working folder is no preference", QStringLiteral("."), F::Home, home},
        {"a relative name neither", QStringLiteral("shows"), F::Home, home},
        {"a folder that is gone", folder.filePath(QStringLiteral("gone/x")), F::Home, home},
        {"media without a Videos folder: home", QString(), F::Videos, home},
    };
    for (const Case &c : before)
        EXPECT_EQ(ZFileDialogs::startFolder(c.preferred, c.fallback), c.expected) << c.what;

    ASSERT_TRUE(QDir().mkpath(videos));
    EXPECT_EQ(ZFileDialogs::startFolder(QString(), F::Videos), videos);
    EXPECT_EQ(ZFileDialogs::startFolder(QString(), F::Home), home);

    // A choice anywhere becomes the start of every dialog without a preference of its own
    ZFileDialogs::rememberChoice(file);
    EXPECT_EQ(ZFileDialogs::startFolder(QString(), F::Videos), sub);
    EXPECT_EQ(ZFileDialogs::startFolder(QStringLiteral("."), F::Home), sub);
    EXPECT_EQ(ZFileDialogs::startFolder(home, F::Home), home);
    ZFileDialogs::rememberChoice(folder.path());
    EXPECT_EQ(ZFileDialogs::startFolder(), folder.path());
    // A remembered folder removed since gives way to the folder it was in, and that to the fallback
    const QString inner = sub + QStringLiteral("/inner");
    ASSERT_TRUE(QDir().mkpath(inner));
    ZFileDialogs::rememberChoice(inner);
    ASSERT_TRUE(QDir(inner).removeRecursively());
    EXPECT_EQ(ZFileDialogs::startFolder(QString(), F::Videos), sub);
    ASSERT_TRUE(QDir(sub).removeRecursively());
    EXPECT_EQ(ZFileDialogs::startFolder(QString(), F::Videos), videos);
}

TEST_F(FileDialogs, TheDialogOpensWhereItShouldAndTheNextOpensWhereTheLastWasLeft)
{
    ASSERT_TRUE(QDir().mkpath(videos));
    const QString clips = folder.filePath(QStringLiteral("clips"));
    ASSERT_TRUE(QDir().mkpath(clips));
    QFile clip(clips + QStringLiteral("/blue.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.close();

    QStringList chosen;
    const QString first = answerNextDialog(clip.fileName(), [&] {
        chosen = ZFileDialogs::openFileNames(nullptr, QStringLiteral("选择文件"), QString(), QStringLiteral("*.mp4"),
                                             ZFileDialogs::Fallback::Videos);
    });
    EXPECT_EQ(first, videos);
    EXPECT_EQ(chosen, QStringList{clip.fileName()});

    // Another dialog, with no folder of its own, starts where the last one was left
    const QString second = answerNextDialog(QString(), [&] {
        EXPECT_TRUE(ZFileDialogs::openFileName(nullptr, QStringLiteral("打开工程"), QString(), QString()).isEmpty());
    });
    EXPECT_EQ(second, clips);

    // A save keeps its proposed name and opens in the folder given with it
    QString saved;
    const QString third = answerNextDialog(QStringLiteral("copy.Vox"), [&] {
        saved = ZFileDialogs::saveFileName(nullptr, QStringLiteral("另存为"), home + QStringLiteral("/show.Vox"),
                                           QStringLiteral("XML (*.Vox)"));
    });
    EXPECT_EQ(third, home);
    EXPECT_EQ(saved, home + QStringLiteral("/copy.Vox"));
    EXPECT_EQ(ZFileDialogs::startFolder(), home);
}

} // namespace
