#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
#include "base/core/zlotterydata.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QValidator;
class ZLotteryMediaItem;
class ZLotteryPersonModel;
class ZLotteryWardModel;
class ZTableWidget;
namespace ZUILIB {
class ZToolButton;
}

// Editor of a prize draw: its title, the folder of participant photos (one participant per
// photo base name) and the award list with each award's quota. It edits its own copy of the
// record; only a reset the user agreed to acts on the item at once. GUI thread only.
class ZV_EXPORT ZLotteryWidget : public QWidget
{
    Q_OBJECT

public:
    // The longest award name, in bytes of GB18030 (10 Chinese characters).
    static constexpr int AwardNameBytes = 20;

    ZLotteryWidget(ZLotteryMediaItem *item, const LotteryData &data, QWidget *parent = nullptr);
    ~ZLotteryWidget() override;

    // True (the dialog stays open) when the title is empty, after telling the user so and giving
    // the title field the focus.
    bool rejectEmptyName();
    // The record with the title field's text as its title.
    LotteryData lotteryData();

    // Reads the photos of the folder (asks first when the draw has started; a Yes resets it).
    void importParticipants(const QString &folder);
    // Adds an award with the first free name and opens its quota for editing.
    void addAward();
    // Deletes the award of the delete button (asks first when it has winners).
    void deleteAward(ZUILIB::ZToolButton *button);
    // Resets the item's draw at once and zeroes the drawn counts of the copy.
    void resetLottery();

    // The title validator: none of the 44 characters that titles and award names refuse.
    static QValidator *makeTitleValidator(QObject *parent);

    QLineEdit *nameEdit() const { return m_title; }
    ZTableWidget *personTable() const { return m_personTable; }
    QTableView *awardTable() const { return m_awardTable; }
    QLabel *totalLabel() const { return m_total; }
    QList<ZUILIB::ZToolButton *> deleteButtons() const { return m_deleteButtons; }
    QImage previewPicture() const { return m_preview; }

public slots:
    void on_personTable_currentRowChanged(int current, int previous);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void setupTables();
    void showPage(bool persons);
    void addDeleteButton(int row);
    // False drops the edit.
    bool commitAwardEdit(QWidget *editor, const QModelIndex &index);
    bool askReset(const QString &text);
    void paintPreview(QWidget *target);

    QPointer<ZLotteryMediaItem> m_item;
    LotteryData m_data;
    QImage m_preview;
    QList<ZUILIB::ZToolButton *> m_deleteButtons;

    QLineEdit *m_title = nullptr;
    ZUILIB::ZToolButton *m_person = nullptr;
    ZUILIB::ZToolButton *m_award = nullptr;
    ZUILIB::ZToolButton *m_loadPerson = nullptr;
    ZUILIB::ZToolButton *m_refreshPerson = nullptr;
    ZUILIB::ZToolButton *m_addAward = nullptr;
    QWidget *m_personWidget = nullptr;
    QWidget *m_awardWidget = nullptr;
    ZTableWidget *m_personTable = nullptr;
    QTableView *m_awardTable = nullptr;
    QLabel *m_total = nullptr;
    QWidget *m_pictureTitle = nullptr;
    QWidget *m_picture = nullptr;
    QLabel *m_hintPhotos = nullptr;
    QLabel *m_hintUpdate = nullptr;
    QLabel *m_hintAwards = nullptr;
    ZLotteryPersonModel *m_personModel = nullptr;
    ZLotteryWardModel *m_wardModel = nullptr;
};
