#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QScrollBar;
class ZSubGroupItem;
namespace ZUILIB {
class ZOrderListWidget;
class ZToolButton;
}

// A narrow list for the sub-groups of the current group, with an add button and two scroll
// buttons; rows can be reordered by dragging. GUI thread.
class ZV_EXPORT ZSubGroupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZSubGroupWidget(QWidget *parent = nullptr);
    ~ZSubGroupWidget() override;

    // The first row with the text goes as by removeRow.
    void removeGroupItem(const QString &name);
    // Takes the row out; an emptied list reports currentChanged(-1).
    void removeRow(int row);
    void setMenuExecFunc(const std::function<bool(int)> &func) { m_menuExecFunc = func; }
    ZUILIB::ZOrderListWidget *listWidget() const { return m_list; }
    ZSubGroupItem *currentRowWidget() const { return m_current.data(); }

signals:
    void currentChanged(int row);
    void addGroupClicked();
    void addItems(void *items);
    void itemOrderChanged(int from, int to);

public slots:
    void onBtnUpClicked();
    void onBtnDownClicked();
    void onBtnAddClicked();
    void onCurrentItemChanged(int row);
    void onAddItems() {}
    // Every row goes, silently.
    void clearItems();
    void dragEnterSlot(QString name);

private:
    void makeCurrent(int row);

    ZUILIB::ZOrderListWidget *m_list;
    QScrollBar *m_scrollBar;
    ZUILIB::ZToolButton *m_btnAdd;
    ZUILIB::ZToolButton *m_btnUp;
    ZUILIB::ZToolButton *m_btnDown;
    QPointer<ZSubGroupItem> m_current;
    std::function<bool(int)> m_menuExecFunc;
};
