#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QVBoxLayout;
class ZPlayProgressItem;
class ZProgramFileItemBase;
class ZProgramItem;
class ZWrapProgramWidget;
namespace ZUILIB {
class ZToolButton;
}

// The "播放进度" tab: per open program (output side, then pre-edit side) a frame with one
// progress row per file, built only from the show model's messages; below, the group seek
// switch and the three timing modes. A media dropped on a row asks for that file's media to be
// replaced (1281). Zeta programs are never shown. GUI thread.
class ZV_EXPORT ZPlayProgressPage : public QWidget
{
    Q_OBJECT

public:
    struct Section
    {
        ZProgramItem *program = nullptr;
        ZWrapProgramWidget *frame = nullptr;
        QList<ZPlayProgressItem *> rows;
        bool output = false;
    };

    explicit ZPlayProgressPage(QWidget *parent = nullptr);
    ~ZPlayProgressPage() override;

    // A section per program already open on the output and pre-edit stages, with a row per file
    // (the page is made when the operator first opens its tab).
    void showOpenPrograms();

    const QMap<ZProgramItem *, Section> &sections() const { return m_sections; }
    // The row of a file, or null.
    ZPlayProgressItem *rowOf(ZProgramFileItemBase *file) const;
    QLabel *outputEmptyLabel() const { return m_rtComment; }
    QLabel *preeditEmptyLabel() const { return m_editComment; }
    ZUILIB::ZToolButton *seekAllButton() const { return m_seekAll; }
    // btn_All, btn_Positive, btn_Countdown.
    QList<ZUILIB::ZToolButton *> timingButtons() const { return m_timingButtons; }

public slots:
    void onWillDeletedProgressItem();
    void onTimerModeBtnClicked(QAbstractButton *button);
    void onOneItemSeeked(qint64 position);

protected:
    void customEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildForm();
    void addSection(ZProgramItem *program);
    void removeSection(ZProgramItem *program);
    void addRow(ZProgramFileItemBase *file);
    void removeRow(ZProgramFileItemBase *file);
    void moveRow(ZProgramFileItemBase *file, int from, int to);
    // The section's rows in their files' program order, in the list and in the frame.
    void layRowsInProgramOrder(Section &section);
    void markSelection(ZProgramFileItemBase *file);
    void updateLabels();
    void removeAllSections();
    ZPlayProgressItem *rowAt(const QPoint &globalPos) const;

    QMap<ZProgramItem *, Section> m_sections;
    QButtonGroup *m_timerModeGroup = nullptr;
    QList<ZUILIB::ZToolButton *> m_timingButtons;
    ZUILIB::ZToolButton *m_seekAll = nullptr;
    ZUILIB::ZToolButton *m_rtFold = nullptr;
    ZUILIB::ZToolButton *m_editFold = nullptr;
    QLabel *m_rtComment = nullptr;
    QLabel *m_editComment = nullptr;
    QVBoxLayout *m_rtLayout = nullptr;
    QVBoxLayout *m_editLayout = nullptr;
};
