#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRunnable>

#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmedianode.h"

class IBasePlayer;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMovie;
class QFrame;
class ZMaskWindget;
class ZMediaPlayArea;
class ZMediaPlayContainer;
class ZPlayProgressBar;
class ZPrePlanMediaItem;
class ZProgramItem;
class ZTextTicker;
namespace ZUILIB {
class ZToolButton;
}

using LONGLONG = long long;

// A thumbnail tile of the grid: the play area on top and a strip with name, duration and
// buttons. Shows the item's state, previews files through the engine's stand-alone player and
// reports clicks and previews to its container. GUI thread.
class ZV_EXPORT ZMediaPlayerWidget : public ZMediaDisplayWidget, public QRunnable
{
    Q_OBJECT

public:
    // Visible-parts bits.
    enum Part {
        PartStop = 0x2,
        PartProgress = 0x4,
        PartName = 0x10,
        PartDuration = 0x20,
        PartDelete = 0x40,
        PartEdit = 0x80,
        PartPrevPage = 0x100,
        PartNextPage = 0x200,
        PartProgPush = 0x400,
        PartLoadingState = 0x800,
        PartKV = 0x1000,
        PartInsert = 0x2000,
    };

    // The node is bound later by the container (setMediaNode); parent as ZMediaDisplayWidget's.
    ZMediaPlayerWidget(ZMediaNode *node, ZMediaContainerBase *container, QWidget *parent = nullptr);
    ~ZMediaPlayerWidget() override;

    // QRunnable: nothing.
    void run() override {}

    // False for a node that is not alive; binds once per node otherwise.
    bool setMediaNode(ZMediaNode *node) override;
    // Lets go of the item (a grid binds the tile to another one later): no signal of it arrives,
    // its pictures, badges and marks are cleared.
    void unbind();
    // Held while a menu, dialog or drag of the tile runs: the grid keeps it bound. Counted.
    // The last hold let go asks the grid to place its tiles again.
    void hold(bool on);
    bool isHeld() const { return m_holds > 0; }
    void updateControls() override;
    void setSelected(bool selected) override;
    void refreshName() override;
    void onItemThumbChanged() override;
    void onMediaStateChanged() override;
    void startRename() override;
    // Runs an entry of the item menu with the tile held.
    void runMenuEntry(const std::function<void()> &run) override;
    // Repaints the play area, which draws the shortcut.
    void showShortCut(const QString &text) override;
    bool isRenaming() const override { return m_renaming; }
    virtual bool isPlaying() const { return m_playing; }

    // Pre-plan panel: stop and progress stay hidden, the strip is 30 px.
    void setPrePlanPanelMode(bool on);
    bool prePlanPanelMode() const { return m_prePlanPanelMode; }
    // The pre-plan number badge.
    void setIndexNumber(int number);
    int indexNumber() const { return m_number; }
    void setMaskVisible(bool visible);
    // The sub-program the tile pushes and pulls: its pre-plan when that stores a sub-program
    // (data type 2), else null.
    ZPrePlanMediaItem *subProgram() const;
    // The programs opened from the tile's sub-program or its clones on the working stage
    // ("RealMode": output, else pre-edit), empty when it is not there.
    QList<ZProgramItem *> subProgramsOnStage() const;
    // The mask of the parts shown, from updateControls.
    int visibleParts() const { return m_visibleParts; }
    void applyVisibleParts(int mask);
    // Tiles narrower than this are compact: the time stands right of the progress and the rows
    // have narrow margins, so that the name keeps room beside the buttons (on the library's tile
    // sizes it had none beside the time).
    static constexpr int CompactBelowWidth = 260;
    // Narrower still, the type icon steps aside for the name.
    static constexpr int NoTypeIconBelowWidth = 130;
    bool isCompact() const { return m_compact; }
    void refreshState();
    void startDrag();

    // Preview: opens the item's file into the play area when not open; true when open.
    bool openPreview();
    bool isPreviewOpen() const { return m_open; }
    // The preview player, null before the first preview; kept when opening failed.
    IBasePlayer *previewPlayer() const { return m_player; }
    bool isMuted() const { return m_muted; }
    // The progress bar's position provider.
    qint64 previewPosition();
    // The fitted picture quad (top-left, top-right, bottom-left, bottom-right).
    const double *fittedQuad() const { return m_quad; }

    ZMediaPlayArea *playArea() const { return m_playArea; }
    ZPlayProgressBar *progressBar() const { return m_progress; }
    ZTextTicker *nameTicker() const { return m_ticker; }
    QLineEdit *nameEditor() const { return m_nameEdit; }
    QLabel *typeLabel() const { return m_labelType; }
    QLabel *durationLabel() const { return m_labelDuration; }
    QLabel *kvLabel() const { return m_labelKV; }
    QFrame *strip() const { return m_strip; }
    // The form's widgets by object name ("btnStop", "btnDelete" ...), null when unknown.
    QWidget *part(const QString &name) const;

    // The widget's rectangle in screen coordinates.
    static QRect globalRect(QWidget *widget);
    // The picture path of the number badge's style, empty before setIndexNumber.
    QString indexBadgePicture() const;
    // The visible-parts mask of a media type (pre-plans: createType decides 0x1000, data type 2,
    // a sub-program, adds the push button).
    static int partsOfType(int mediaType, int createType = 0, int dataType = 0);

signals:
    void playSignal();
    void pauseSignal();
    void stopSignal();
    void itemMousePresseSignal();
    void itemMouseReleaseSignal(bool leftClick);

public slots:
    void onBtnClicked_Play();
    void onBtnClicked_Stop();
    void onBtnClicked_Mute();
    void onBtnClicked_Close() {}
    void onBtnClicked_Delete();
    void onBtnClicked_Favourite();
    void onBtnClicked_Edit();
    // Puts the sub-program over what the working stage shows: opened there when it is not yet,
    // in use, switched on, its files' settings applied, playing with the current program when
    // that plays on the output; coloured as pushed. Nothing for other items.
    void onBtnClicked_PushSubProgram();
    // Takes it off again: not in use, switched off and removed from the working stage; coloured
    // as pulled. Nothing for other items.
    void onBtnClicked_PullSubProgram();
    void onBtnClicked_EditSubProgram() {}
    void onProgressSeeked(LONGLONG position);
    void onBtnClicked_PrevPage();
    void onBtnClicked_NextPage();
    void onNameEditFinished();
    void onRenameFinished();
    void onBtnPreplanPlay();
    void onLoadingStateChanged(int state);
    void onPictureOptChange(bool on);
    void onPreplanStateChange();
    void onPreplanAudioDisabledChange();
    void onKvShortCutChanged() override;
    void onPreplanUsedChanged(bool used);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void placeOverlayButtons();
    void computeQuad(bool onResize);
    bool isBroken() const;
    void setTickerStyle(const QString &style);
    static void setStyleIfChanged(QWidget *widget, const QString &style);
    void officeStep(int previous);
    void dragMoved(const QPoint &globalPos);
    // A left double click on the tile: the pre-plan called, or message 1281 for another item.
    void doubleClicked();
    // The play-pre-plan and insert buttons, which call the pre-plan on a click.
    bool isCallButton(const QObject *object) const;
    // The push button checked while the sub-program is in use on the working stage.
    void syncSubProgramButton();
    // The pushed programs take the stage: in use, enabled, playing when they follow the program
    // the operator plays.
    void finishSubProgramPush(const QList<ZProgramItem *> &programs, bool follow);

    bool m_prePlanPanelMode = false;
    IBasePlayer *m_player = nullptr;
    ZMediaPlayArea *m_playArea = nullptr;
    bool m_open = false;
    double m_quad[8] = {};
    int m_visibleParts = 0xffff;
    bool m_playing = false;
    bool m_muted = true;
    bool m_favourite = false;
    bool m_shownOnce = false;
    QPoint m_pressPos;
    // A left press on the tile whose release has not come yet: its moves may start a drag
    bool m_leftPressed = false;
    ZMaskWindget *m_mask = nullptr;
    ZUILIB::ZToolButton *m_btnPrevPage = nullptr;
    ZUILIB::ZToolButton *m_btnNextPage = nullptr;
    ZUILIB::ZToolButton *m_btnPlayPrePlan = nullptr;
    QWidget *m_btnInsert = nullptr;
    // The last left press on the tile was on a call button: that click made the call, so the
    // double click it begins makes none
    bool m_pressOnCallButton = false;
    bool m_renaming = false;
    QMovie *m_loadingMovie = nullptr;
    int m_number = 0;
    QPointer<ZMediaNode> m_bound;
    int m_holds = 0;

    // Moves the time to the play row and narrows the rows' margins, or puts both back.
    void setCompact(bool compact);
    void placeStripRows();

    bool m_compact = false;
    bool m_noTypeIcon = false;
    QFrame *m_strip = nullptr;
    QFrame *m_playRow = nullptr;
    QHBoxLayout *m_playBox = nullptr;
    QFrame *m_infoRow = nullptr;
    QHBoxLayout *m_infoBox = nullptr;
    ZPlayProgressBar *m_progress = nullptr;
    ZTextTicker *m_ticker = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    // The parts of the name row hidden while the name field takes their room
    QList<QPointer<QWidget>> m_steppedAside;
    QLabel *m_labelType = nullptr;
    QLabel *m_labelDuration = nullptr;
    QLabel *m_labelLoading = nullptr;
    QLabel *m_labelKV = nullptr;
    QLabel *m_labelProg = nullptr;
};
