#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "base/core/zglobal.h"

class QCheckBox;
class QLabel;
class QMenu;

// The header of a sequence page: arrow, title and the check box of the sequence in use; a
// right-click offers edit, delete and new. Signals carry the header's page index. Main thread.
class ZV_EXPORT ZTimecodeToolBoxButton : public QWidget
{
    Q_OBJECT

public:
    ZTimecodeToolBoxButton(int index, const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &text);
    QString title() const;
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // The arrow pointing down (expanded) or right.
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QCheckBox *checkBox() const { return m_check; }
    QLabel *titleLabel() const { return m_title; }
    QMenu *menu() const { return m_menu; }

signals:
    void buttonClicked(int index);
    void checkBoxClicked(int index, bool checked);
    void addItemAction(int index);
    void deleteItemAction(int index);
    void editItemAction(int index);

protected:
    // Left press and release at the same point of the title or the arrow: a click.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_index;
    bool m_expanded = false;
    QMenu *m_menu = nullptr;
    QLabel *m_arrow = nullptr;
    QLabel *m_title = nullptr;
    QCheckBox *m_check = nullptr;
    QPoint m_pressPoint;
    QObject *m_pressed = nullptr;
    QPixmap m_expandedArrow;
    QPixmap m_collapsedArrow;
};

// The style of the sequence menus.
ZV_EXPORT QString timecodeMenuStyle();
