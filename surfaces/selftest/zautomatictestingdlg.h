#pragma once

#include <QFileInfoList>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QSpinBox;
class QTextBrowser;
class QTimer;
class QToolButton;
class QPushButton;
class QScrollArea;
class ZMediaGroup;
class ZMediaItemBase;
class ZMonitorItem;
class ZProgramFileItemBase;
class ZProgramItem;
namespace ZUILIB {
class ZToolButton;
}

// The developer's self-test: while a run is active a timer picks, on every tick, one of the
// ticked operations at random and runs it on the open project through the user-operation layer,
// each step written to the time-stamped log. The operations only choose targets and hand them on;
// the queued commands change the show after the tick. GUI thread only.
class ZV_EXPORT ZAutomaticTestingDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    using Operation = std::function<void()>;
    using MediaLimiter = std::function<void(const QList<ZMediaItemBase *> &, int)>;
    using FolderLimiter = std::function<int(const QList<ZMediaGroup *> &, int)>;

    explicit ZAutomaticTestingDlg(QWidget *parent = nullptr);
    ~ZAutomaticTestingDlg() override;

    // The registry: index -> check box (object name and label), 51 entries.
    int operationCount() const { return int(operationBoxes.size()); }
    QCheckBox *operationBox(int index) const;
    bool isRunning() const { return running; }
    int intervalMs() const { return interval; }
    qint64 ticks() const { return tickCount; }
    // How often the operation of the index ran since construction.
    qint64 operationRuns(int index) const { return operationRunCounts.value(index); }
    // Runs the operation of the index at once, as a tick that drew it would.
    void runOperation(int index);

    // Services of the operations.
    // Appends "yyyy.MM.dd hh:mm:ss.zzz: text"; before the 502nd line since the last clearing the
    // panel is emptied.
    void appendLog(const QString &text);
    // [0, n), -1 for n <= 0 (the seed then stays).
    static int randomBelow(int n);
    // False, after "工程未运行...", without an open project.
    bool checkProjectOpen();
    // With the output black: "先取消黑屏 ..." and a queued switch back.
    void releaseBlackOut();
    // Both of the above; false when no project is open.
    bool guard();
    // Pre-order folders only, or for each sub-folder its subtree's matches and the folder's own
    // matches last. A missing folder gives nothing.
    static QFileInfoList listFolderTree(const QString &folder, bool foldersOnly, const QStringList &nameFilters);
    // Above the limit: every listed item without playback object and watcher is removed.
    void enforceMediaLimit(const QList<ZMediaItemBase *> &items, int limit);
    // Above the limit: every live listed group without sub-groups is deleted; the list's size back.
    int enforceFolderLimit(const QList<ZMediaGroup *> &groups, int limit);
    // A random candidate medium as a new file on the current layer of the current program.
    void addRandomProgramFile();
    // Removes the file of that index among all programs' files; nothing beyond the last.
    void removeProgramFileAt(unsigned int index);
    // Media directly under the media, play-list and (with "小工具") tools groups.
    QList<ZMediaItemBase *> candidateMedia(bool withTools) const;
    // The media folder of the run (the line edit's text).
    QString mediaFolder() const;
    // The folder's text, stored, coloured by whether it exists; true when it does.
    bool applyMediaFolder(const QString &path);

    // The operations, in registry order of their Parts.
    void testAddFolder(const FolderLimiter &limit);
    void testDeleteFolder();
    void testImportFolder(const MediaLimiter &limit);
    void testRenameFolder();
    void testReplaceMedia();
    void testAddWebStream();
    void testDeleteWebStreams();
    void testMoveMedia();
    void testAddPlaylist();
    void testDeletePlaylist();
    void testRenameMedia();
    void testReloadFailedPpt();
    void testAddMedia(const MediaLimiter &limit);
    void testDeleteMedia();
    void testReplaceProgramFile();
    void testAddRemoveProgramFile();
    void testAddRemovePreplan();
    void testSwitchPreplan();
    void testSeekProgramFiles();
    void testEffects();
    void testWorkModeSwitch();
    void testPreeditToReal();
    void testBlackSwitch();
    void testOfficePage();
    void testFileEndMode();
    void testFilePlayMode();
    void testTimeCut();
    void testFileGeometry();
    void testFileOpacity();
    void testFileVolume();
    void testFileClip();
    void testSyncByRole();
    void testBatchGeneratePreplans();
    void testBatchDeletePreplans();
    void testUpdatePreplan();
    void testSortPreplans();
    void testMovePreplanGroups();
    void testPreplanFileEndMode();
    void testAddPreplanGroup();
    void testDeletePreplanGroup();
    // Adds two outputs (or screens) of random names and places through the user layer.
    void addTwoMonitors(bool screens);
    // Removes the first of the monitors through the user layer: about half of them, at most 30.
    void removeFirstMonitors(const QList<ZMonitorItem *> &monitors);
    void testDeleteOutputs();
    void testAddOutputs();
    void testDeleteScreens();
    void testAddScreens();
    void testReorderScreens();
    void testModifyScreensAndOutputs();
    void testSaveProject();
    void testCloseProject();
    void testNewProject();
    void testOpenProject();
    void testDeleteProject();

    // The fixed web address of the network-stream operation.
    static QString webStreamAddress();
    // The process-wide toggles of the add-or-remove operations (tests set them).
    static bool &programFileToggle();
    static bool &preplanToggle();

public slots:
    void slotTimeOut();
    void on_btnStart_clicked();
    void on_btnStop_clicked();
    void on_timeSet_valueChanged(int value);
    void clearLog();

private:
    struct Form;
    void buildForm();
    void registerOperations();
    void updateRunControls();
    void collectCheckedOperations();
    void chooseMediaFolder();
    void setupGroupToggle(ZUILIB::ZToolButton *collapse, QFrame *box, QCheckBox *all);
    // A name number: a draw below (ticks / interval) mod 100, -1 when that is 0.
    int nameNumber() const;
    // The files of every layer of the current stage's main program, layer by layer.
    QList<ZProgramFileItemBase *> stageFiles() const;
    ZProgramItem *stageProgram() const;
    ZMediaGroup *mediaGroup() const;
    ZMediaGroup *preplanGroup() const;
    QList<ZMediaItemBase *> allMedia() const;
    QList<ZMediaGroup *> visibleFolders() const;

    Form *form = nullptr;
    int interval = 1000;
    qint64 tickCount = 0;
    QTimer *timer = nullptr;
    bool running = false;
    QMap<int, Operation> operations;
    std::vector<QCheckBox *> operationBoxes;
    std::vector<int> checkedOperations;
    std::function<bool(const QString &)> mediaFolderHandler;
    // An operation is running: a tick from a nested event loop is dropped.
    bool inOperation = false;
    QMap<int, qint64> operationRunCounts;
};
