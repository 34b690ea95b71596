#pragma once

#include "base/toolkit/widgets/zclickedlabel.h"

struct st_MonitorEditItem;
namespace ZUILIB {
class ZToolButton;
}

// Row widget of the screen editor's lists: the entry's name with a delete button and, for
// outputs, a visibility toggle. GUI thread only.
class ZV_EXPORT ZMonitorLabel : public ZClickedLabel
{
    Q_OBJECT

public:
    // screenFlag 0 an output (with the visibility toggle), else a screen.
    ZMonitorLabel(QWidget *parent, int screenFlag);

    // The entry shown (not owned); null until the editor sets it.
    void setEditItem(st_MonitorEditItem *item) { m_item = item; }
    st_MonitorEditItem *editItem() const { return m_item; }
    bool isScreenLabel() const { return m_screenFlag != 0; }
    // Checks the toggle without running onEnabled.
    void setVisibleChecked(bool checked);
    bool isVisibleChecked() const;
    ZUILIB::ZToolButton *deleteButton() const { return m_deleteButton; }
    ZUILIB::ZToolButton *visibleButton() const { return m_visibleButton; }

signals:
    void deleteSignal();
    void enabledChangedSignal();

public slots:
    // The toggle was clicked: stores the closed state in the entry and tells the editor.
    void onEnabled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    st_MonitorEditItem *m_item = nullptr;
    int m_screenFlag = 0;
    ZUILIB::ZToolButton *m_deleteButton = nullptr;
    ZUILIB::ZToolButton *m_visibleButton = nullptr;
};
