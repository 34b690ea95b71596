#pragma once

#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "base/core/zglobal.h"
#include "model/media/zmediagroup.h"

class QTabBar;
class ZMediaGroup;
class ZMediaNode;
namespace ZUILIB {
class ZToolButton;
}

// A tab bar with an add button: one tab per group, each tied to a page (object name = the group's
// name) and to its group by the tab text. Owns its pages (held weakly, so a page another owner
// deleted first is not deleted twice). GUI thread.
class ZV_EXPORT ZTabNaviWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZTabNaviWidget(QWidget *parent = nullptr);
    ~ZTabNaviWidget() override;

    // A tab labelled with the group's name; the page (may be null) joins the pages.
    void addTab(ZMediaGroup *group, QWidget *page);
    // Removes every tab silently; pages and map stay.
    void clearTabs();
    int currentIndex() const;
    int count() const;
    QWidget *pageAt(int index) const;
    QWidget *pageOf(const ZMediaNode *node) const;
    ZMediaGroup *groupAt(int index) const;
    // The first tab of the group's name: its page leaves the pages and is deleted, the tab and
    // the name's map entries go.
    void removeTab(ZMediaGroup *group);
    void setAddButtonVisible(bool visible);
    // Index below the count: current, then currentTabChanged(current index).
    void selectTab(int index);
    void selectTabByName(const QString &text);
    QString tabText(int index) const;
    QTabBar *tabBar() const { return m_tabBar; }
    ZUILIB::ZToolButton *addButton() const { return m_addButton; }
    int pageCount() const { return m_pages.size(); }

signals:
    void currentTabChanged(int index);
    void currentGroupChanged(ZMediaGroup *group);
    void addBtnClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int tabOfName(const QString &name) const;

    QTabBar *m_tabBar;
    ZUILIB::ZToolButton *m_addButton;
    QVector<QPointer<QWidget>> m_pages;
    QMap<QString, QPointer<ZMediaGroup>> m_groups;
};
