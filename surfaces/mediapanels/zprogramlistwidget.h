#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class ZMediaGroup;
class ZMediaItemBase;
class ZTabContainer;
namespace ZUILIB {
class ZToolButton;
}

// The program list panel: one page per program library (group types 256 and 4) in a tab
// container, with the new-folder and save-as-program buttons under it. It follows the media model
// through messages only. GUI thread only.
class ZV_EXPORT ZProgramListWidget : public QWidget
{
    Q_OBJECT

public:
    // Group types that get pages.
    static constexpr int AcceptedGroupTypes = 256 | 4;

    explicit ZProgramListWidget(QWidget *parent = nullptr);
    ~ZProgramListWidget() override;

    // Every pre-plan now on the output or pre-edit stage, and the clone sources up its chain, emit
    // invokeTypeChanged so their entries re-evaluate their buttons. The flag is not consulted.
    static void WorkModeChanged(bool realMode);

    ZTabContainer *tabContainer() const { return m_tabContainer; }
    ZUILIB::ZToolButton *addFolderButton() const { return m_addFolder; }
    ZUILIB::ZToolButton *addProgramButton() const { return m_addProgram; }
    int currentTabIndex() const { return m_currentTab; }
    // Whether the group's type shares a bit with the accepted types.
    static bool isProgramLibraryGroup(const ZMediaGroup *group);

protected:
    void addGroup(ZMediaGroup *group);
    void addMedia(ZMediaItemBase *item);
    void removeGroup(ZMediaGroup *group);
    void removeMedia(ZMediaItemBase *item);
    // Messages 1601, 1602, 1606, 1607, 1609, 1610, 1107 and 1703.
    void customEvent(QEvent *event) override;
    // Hover tool tips of the two buttons; never consumes an event.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAddProgram();

    ZTabContainer *m_tabContainer = nullptr;
    ZUILIB::ZToolButton *m_addFolder = nullptr;
    ZUILIB::ZToolButton *m_addProgram = nullptr;
    int m_currentTab = 0;
};
