#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "surfaces/kiosk/zdemanddata.h"
#include "base/core/zglobal.h"

class QFrame;
class QGridLayout;
class QTimer;
class QVBoxLayout;
class ZClickPlayPassWordDlg;
namespace ZUILIB {
class ZAVPlayerWidget;
class ZToolButton;
} // namespace ZUILIB

// One cell of the kiosk grid: the covers of its entries in turn, every stay time; a left press
// announces a tap. Covers are decoded once, when the cell is built.
class ZV_EXPORT ZClickPlayItemWidget : public QLabel
{
    Q_OBJECT

public:
    ZClickPlayItemWidget(ZDemandFiles files, int intervalMs, QWidget *parent = nullptr);

    // The media path of the cover shown now; empty for a cell without entries.
    QString currentMediaPath() const;
    // The rotation step: the next cover, after the last the first.
    void showNextThumbnail();

    QList<QImage> thumbnails;
    QStringList mediaPaths;
    int currentIndex = 0;
    QTimer *rotationTimer = nullptr;

signals:
    void mouseClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCurrent();
};

// The visitor's kiosk page: a grid of cells over a background; a tap plays the cell's current file
// over the page; the manage button (behind the manager password) and the shift button leave it.
// Shown by message 3201 while hidden (an output window's double click), hidden by 1102 turning
// "OutputTop" on, 1153 and 2502. In the display variant it keeps the background audio muted while
// shown and publishes "RT_VisibleClickPlayPage". GUI thread.
class ZV_EXPORT ZMediaClickPlayPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZMediaClickPlayPage(QWidget *parent = nullptr);
    ~ZMediaClickPlayPage() override;

    // Reads the settings and rebuilds margins, background and cells (at most 9 x 9).
    void init();
    // Removes every cell.
    void clear();
    // The display variant's audio rule: muted while shown, else the "Mute" setting.
    void updateAudioSet();
    // Places the manage and shift buttons.
    void updateBtnPosition();

    // The cells of the grid, row by row.
    QList<ZClickPlayItemWidget *> cells() const;
    ZUILIB::ZToolButton *manageButton = nullptr;
    ZUILIB::ZToolButton *shiftButton = nullptr;
    ZUILIB::ZAVPlayerWidget *player = nullptr;
    QFrame *bkFrame = nullptr;
    QFrame *kFrame = nullptr;
    QFrame *frameMediaPlay = nullptr;
    QVBoxLayout *kLayout = nullptr;
    // The prompt while one is open.
    QPointer<ZClickPlayPassWordDlg> prompt;

signals:
    // The manager got past the prompt (or no password is set); the page has hidden.
    void managerEntered();

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onItemClicked(ZClickPlayItemWidget *item);
    void onPlayerBack();
    void onManageClicked();
    void onPasswordCorrect();
    void onShiftClicked();
    void stopAndHide();
    static bool isDisplayVariant();

    QGridLayout *grid = nullptr;
};
