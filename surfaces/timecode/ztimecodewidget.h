#pragma once

#include <QWidget>

#include "model/project/timecode/itimecodepanel.h"
#include "model/project/timecode/timecodepreplansorder.h"
#include "surfaces/timecode/ztimecodelistsetdlg.h"

class QLabel;
class QListView;
class QScrollArea;
class ZTimecodePrePlanOrderListModel;
class ZTimecodeToolBox;

// The time-code panel: the time-code source and the current time code, then one tool-box page
// per sequence of the time-code manager (title "name[n个]", the pre-plans with thumbnail, name and
// moment, the invoked one highlighted). The page menus create, edit and delete sequences through
// the sequence dialog, each as a command. Registers itself with the manager while it lives.
// Main thread.
class ZV_EXPORT ZTimecodeWidget : public QWidget, public ITimeCodePanel
{
    Q_OBJECT

public:
    explicit ZTimecodeWidget(QWidget *parent = nullptr);
    ~ZTimecodeWidget() override;

    ZTimecodeToolBox *toolBox() const { return m_toolBox; }
    QLabel *typeLabel() const { return m_type; }
    QLabel *timeCodeLabel() const { return m_timeCode; }
    // The list model of a page; null outside the pages.
    ZTimecodePrePlanOrderListModel *listModel(int index) const;
    // Appends a page for the sequence, expands it and scrolls its header into view.
    void addToolBoxItem(const TimeCodePreplansOrder__ &order) override;
    // Refreshes a page from a changed sequence, keeping a playing row of the same name and time.
    void setToolBoxItem(int index, const TimeCodePreplansOrder__ &order) override;
    // The tool box's pages: removed, counted, marked in use, opened.
    void removeOrderPage(int index) override;
    int orderPageCount() const override;
    void setOrderInUse(int index) override;
    void setCurrentOrderPage(int index) override;

    // "MTC", "LTC" or "TC".
    static QString tcModeName(int mode);
    // "[group]name" of a registered pre-plan; "未知预案名" otherwise.
    static QString getPreplanName(const QString &guid);
    static st_TimeCodeSequenceStru toTimeCodeSequenceInfo(const TimeCodePreplansOrder__ &order);
    // A new GUID when the record has none; the entries sorted by moment.
    static TimeCodePreplansOrder__ toTimeCodePreplansOrder(const st_TimeCodeSequenceStru &info);

public slots:
    void onAddOrderAction(int index);
    void onEditOrderAction(int index);
    void onDeleteOrderAction(int index);
    // -1 clears the playing row of the sequence that was in use; then the manager takes the index.
    void onUsefullItemIndexChanged(int index);
    void onCurrentTimeCodePreplanChanged(int orderIndex, int row);
    void onTimeCodePrreplansLoaded();
    void onTimeCodePreplansCleared();
    void onTimeCodeStringChanged(int source, const QString &text);

protected:
    // Message 2626: a change of the time-code source.
    void customEvent(QEvent *event) override;

private:
    QListView *createListView(const TimeCodePreplansOrder__ &order);
    static QString pageTitle(const TimeCodePreplansOrder__ &order);
    void showHeader(int index);

    int m_rowHeight = 32;
    QLabel *m_type = nullptr;
    QLabel *m_timeCode = nullptr;
    QScrollArea *m_scroll = nullptr;
    ZTimecodeToolBox *m_toolBox = nullptr;
};
