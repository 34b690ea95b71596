#pragma once

#include <QWidget>

#include "timecodepreplansorder.h"

class ZTimecodeToolBox;

// The time-code panel: one tool-box page per sequence. Attaches itself to the time-code manager
// while it lives. Main thread.
class ZV_EXPORT ZTimecodeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimecodeWidget(QWidget *parent = nullptr);
    ~ZTimecodeWidget() override;

    ZTimecodeToolBox *toolBox() const { return m_toolBox; }
    // A page for the sequence, filled as setToolBoxItem does.
    void addToolBoxItem(const TimeCodePreplansOrder__ &order);
    // Fills the page's list with the sequence's entries and its header with the sequence's name.
    void setToolBoxItem(int index, const TimeCodePreplansOrder__ &order);
    // The row marked as playing on a page; -1 for none.
    int markedRow(int index) const;

public slots:
    // -1 clears the mark of the sequence that was in use; then the manager takes the index.
    void onUsefullItemIndexChanged(int index);
    void onCurrentTimeCodePreplanChanged(int orderIndex, int row);

private:
    void markRow(int index, int row);

    ZTimecodeToolBox *m_toolBox = nullptr;
};
