#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QScrollBar;
class ZGroupNaviItem;
class ZListWidget;
class ZMediaGroup;
namespace ZUILIB {
class ZToolButton;
}

// The catalogue list at the left of the media library panel: one row per top-level group (name
// and a cycling icon) covered by a ZGroupNaviItem, an add-group button and two scroll buttons.
// GUI thread.
class ZV_EXPORT ZGroupNaviWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZGroupNaviWidget(QWidget *parent = nullptr);
    ~ZGroupNaviWidget() override;

    // Appends a row; the first row becomes current.
    ZGroupNaviItem *addGroupItem(ZMediaGroup *group);
    // The first row of exactly that text; nothing without one.
    void removeGroupItem(const QString &name);
    void clearCurrentItem();
    ZGroupNaviItem *currentItem() const { return m_current.data(); }
    QString currentGroupName() const;
    QString groupNameAt(int row) const;
    void selectGroupByName(const QString &name);
    // Makes the item at the index of the item list current without moving the list's row.
    void selectItemAt(int index);
    // The panel's menu commands; the rows' group menu runs its entries through it.
    void setMenuExecFunc(const std::function<bool(int)> &func) { m_menuExecFunc = func; }
    std::function<bool(int)> menuExecFunc() const { return m_menuExecFunc; }
    ZListWidget *listWidget() const { return m_list; }
    int count() const;
    // The process-wide icon cycle: the pictures and the index of the next one.
    static QStringList iconCycle();
    static int nextIconIndex();
    // The icon path a row shows.
    QString iconPathAt(int row) const;

signals:
    void currentChanged(int row);
    void addGroupClicked();

public slots:
    void onBtnUpClicked();
    void onBtnDownClicked();
    void onCurrentItemChanged(int row);
    void onGroupSelected();
    void onAddGroup();
    void onEditName(QString name);
    void onSetListWidgetItemIcon(QString path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintStrip(QWidget *strip);

    ZListWidget *m_list;
    ZUILIB::ZToolButton *m_btnAddGroup;
    ZUILIB::ZToolButton *m_btnUp;
    ZUILIB::ZToolButton *m_btnDown;
    QWidget *m_leftStrip;
    QWidget *m_rightStrip;
    QScrollBar *m_scrollBar;
    QMutex m_itemsLock;
    QList<ZGroupNaviItem *> m_items;
    QPointer<ZGroupNaviItem> m_current;
    std::function<bool(int)> m_menuExecFunc;
    QImage m_pattern;
};
