#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QSplitter;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaLibWidget;
class ZPrePlanMediaItem;
struct ZMenuEntry;
namespace ZUILIB {
class ZOrderListWidget;
class ZToolButton;
}

// The pre-plan group panel: the list of pre-plan groups beside an embedded media library panel
// that shows one page per group. Groups are added, renamed, deleted and reordered through
// commands; pre-plans dropped on a row move into that group. Main thread only.
class ZV_EXPORT ZPrePlanGroupWidget : public QWidget
{
    Q_OBJECT

public:
    // 0 pre-plan, 1 main key picture, 2 picture-style main key picture.
    enum E_PrePlanCreateType { PrePlan = 0, MainKV = 1, PictureKV = 2 };

    explicit ZPrePlanGroupWidget(QWidget *parent = nullptr, bool compact = false);
    ~ZPrePlanGroupWidget() override;

    // The list row and the library page of a new pre-plan group.
    void addGroup(ZMediaGroup *group);
    // The group context menu's entries, for the current group under the cursor.
    std::vector<ZMenuEntry> menuRows();
    // Removes the current group through its command, asking first when it holds pre-plans;
    // false when the operator declined.
    bool deleteCurrentGroup();
    // Opens the current row's editor (never the main-KV group's).
    void renameCurrentGroup();
    // "预案组N" with the first number no row has.
    QString uniqueName() const;
    void setGroupName(const QString &name, int row);
    // Index among all groups below the pre-plan library, depth first; -1 when none.
    int getGroupIndex(const QString &name) const;
    QString getGroupName(int index) const;
    E_PrePlanCreateType getCurPrePlanType() const;
    ZMediaLibWidget *getMediaLibWidget() const { return m_mediaLib; }
    ZMediaLibWidget *prePlanWidget() const { return m_mediaLib; }
    void setGroupViewMode(int mode);
    // Moves a list row only (never on a host of network role 2).
    void moveGroup(int from, int to);
    // Moves the pre-plans into the group of that name directly in the media tree.
    void movePrePlanToGroup(ZMediaItemBase *item, const QList<ZPrePlanMediaItem *> &preplans, const QString &groupName);
    void movePrePlans(ZMediaGroup *, const QList<ZMediaItemBase *> &, int, int) {}
    void setSelectedItem(const QList<ZMediaItemBase *> &) {}

    ZUILIB::ZOrderListWidget *listWidget() const { return m_list; }
    ZMediaGroup *currentGroup() const { return m_currentGroup; }
    int dropRow() const { return m_dropRow; }
    // The row text drawn: the name cut to its first 60 bytes of GB18030, at a character boundary.
    static QString cutRowText(const QString &text);
    // The name a rename commits to, or empty text when nothing changes.
    QString renamedName(const QString &typed, int row) const;

public slots:
    void on_addGroup_clicked();
    void on_listWidget_currentRowChanged(int row);
    void itemPosChanged(int from, int to);

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // The group menu's rules: a row under the cursor; the current group may be renamed (any but
    // the main-KV group) or deleted (besides, more than two rows).
    bool menuOverRow() const;
    bool currentGroupRenamable() const;
    bool currentGroupDeletable() const;
    void initControlsGrouped();
    void initControlsCompact();
    void rebuildGroupList();
    void renameGroupFromEditor(QLineEdit *editor, int row);
    bool listEvent(QEvent *event);
    void paintStrip(QWidget *strip);
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void paintAddButton(QPainter &painter, int state);
    // Shows the library as pages of its groups and follows its children.
    void adoptLibrary(ZMediaGroup *preplans);
    ZMediaGroup *library() const;
    ZMediaGroup *groupAtRow(int row) const;

    QFrame *m_titleBar = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_naviWidget = nullptr;
    QWidget *m_leftStrip = nullptr;
    QWidget *m_rightStrip = nullptr;
    ZUILIB::ZToolButton *m_addGroup = nullptr;
    ZUILIB::ZOrderListWidget *m_list = nullptr;
    ZMediaLibWidget *m_mediaLib = nullptr;
    int m_dropRow = -1;
    bool m_compact = false;
    QPointer<ZMediaGroup> m_currentGroup;
    bool m_libraryConnected = false;
};
