#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "base/core/zglobal.h"
#include "base/core/zmenucommands.h"

class QDBusConnection;
class ZDynamicMenu;
class ZMediaContainerBase;
class ZMediaItemBase;
class ZMediaGroup;
class ZMediaNode;

// The base of every widget that shows one library node in a view of the library panel (list rows
// and tiles): binding to the node, the item's context-menu rules and the actions behind them.
// Changes go through commands; the widget never deletes a node itself. GUI thread only.
class ZV_EXPORT ZMediaDisplayWidget : public QFrame
{
    Q_OBJECT

public:
    // The container is also the Qt parent unless a parent is given (a widget of the container's,
    // where the container places it); it may be null for a widget shown on its own.
    explicit ZMediaDisplayWidget(ZMediaContainerBase *container, QWidget *parent = nullptr);
    ~ZMediaDisplayWidget() override;

    // Binds the node (item or group): subscriptions and the item's signals, each made once however
    // often the node is bound. Always true.
    virtual bool setMediaNode(ZMediaNode *node);
    // Recomputes the controls shown for the item (message 1613 for the own item).
    virtual void updateControls() = 0;
    virtual void setSelected(bool selected) { m_selected = selected; }
    // The item's name or settings changed (1605).
    virtual void refreshName() = 0;
    // The item's thumbnail changed; also once at the end of binding.
    virtual void onItemThumbChanged() = 0;
    // The item's init or source state changed.
    virtual void onMediaStateChanged() = 0;
    // The own group's name changed (1611); nothing here.
    virtual void refreshGroupName() {}
    // Menu entry 1405; nothing here.
    virtual void startRename() {}
    // A new shortcut text arrived; nothing here.
    virtual void showShortCut(const QString &text) { Q_UNUSED(text) }
    // True while an in-place rename runs; false here.
    virtual bool isRenaming() const { return false; }
    // The item menu with this widget's rules (the list view's enabled rules when withEnabled); the
    // rules do nothing once the widget is gone. The caller deletes the menu.
    ZDynamicMenu *buildItemMenu(bool withEnabled);
    // The item menu's rows: each entry runs the widget's own function, the library's entries are
    // handed to the container's callback; the list view's enabled rules when withEnabled.
    std::vector<ZMenuEntry> menuRows(bool withEnabled);
    // Runs the entry of the id as its row does (an id the menu has not goes to the container's
    // callback); always true.
    bool menuExec(int id);
    // False for a video, audio, picture or office item that is still loading.
    static bool isDragAllowed(ZMediaItemBase *item);
    // Deletes the node and everything below it that is not in use (removal runs through the
    // library commands); true when something was in use and stayed.
    bool deleteMediaNode(ZMediaNode *node);
    // Opens the pre-plan on the working stage ("RealMode": output, else pre-edit).
    void callPreplan(bool play);
    // Overwrites the pre-plan (kind 0), its main key visual (1) or its picture-style key visual
    // (2) with the current stage after asking; nothing while no switch is allowed.
    void updatePreplan(int kind);
    // Entry 1385: the error view of a failed item, else the file view or the playlist; modal.
    void showProperties();
    // Entries 1386 and 1407: the settings dialog of the item's type; an accepted dialog runs the
    // one setting command of that type (the LED cabinet's also on each Apply). Modal.
    void openSettingDialog();

    ZMediaNode *mediaNode() const { return m_node.data(); }
    ZMediaItemBase *mediaItem() const;
    ZMediaContainerBase *container() const { return m_container; }
    bool isSelected() const { return m_selected; }
    QString shortCutText() const { return m_shortCut; }
    // The media type the menu rules use (a placeholder's stood-for type); 0 without an item.
    int menuMediaType() const;

    // Asks the platform's file browser to show the file selected: FileManager1.ShowItems on the
    // session bus, else the folder through the desktop services. False when neither answered.
    static bool revealFile(const QString &path);
    // The same through the given bus.
    static bool revealFile(const QString &path, QDBusConnection bus);

signals:
    void willDelete();

public slots:
    void onShortCutChanged(QString text);
    virtual void onKvShortCutChanged() {}
    // The pre-plan opened or closed somewhere: views that show its use state redraw it
    virtual void onUsingStateChanged() {}

protected:
    // Lets go of the node: its signals and messages no longer reach the widget, not selected.
    void releaseNode();
    void customEvent(QEvent *event) override;
    // The item menu at the cursor, for items outside tools and effects groups.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Runs one entry of the item menu; the tiles hold themselves meanwhile.
    virtual void runMenuEntry(const std::function<void()> &run);

private:
    // What the item menu's rules judge, taken when a rule is asked.
    struct MenuTarget
    {
        ZMediaItemBase *item = nullptr;
        // The item's group.
        ZMediaGroup *group = nullptr;
        int type = 0;
        int groupType = 0;
        // The widget shows a group, one node is chosen, any is, the widget is a list row.
        bool groupTile = false;
        bool single = false;
        bool chosen = false;
        bool listRow = false;
        // A pre-plan; the main-KV group is current.
        bool preplan = false;
        bool keyGroup = false;
    };
    MenuTarget menuTarget() const;
    // The colour key bound to the pre-plan; -1 for none.
    int boundKeySlot() const;
    bool isSingleSelection() const;
    bool inKeyPictureGroup() const;
    void deleteSelection();
    void toggleKeepOpen();
    void togglePictureOptimisation();
    void openFileLocation();
    // Binds the colour key (0 red, 1 green, 2 yellow) to the pre-plan, or lets it go when bound.
    void bindKey(int slot);
    void toggleUsedMark();
    // Entries 1386 and 1407: the settings dialog; a list row shows the item's new state.
    void editSettings();
    void reloadDocument();
    // An entry the library runs: the container's callback with the id.
    void handOnEntry(int id);
    // A live or moving source in a media group that is neither a piece nor split yet.
    static bool isSplittable(ZMediaItemBase *item);
    // Splits the item 2 x 2 into the split group, made where the item stood with the item first;
    // the pieces are named from the Zeta input cards when there are any.
    void splitIntoInputs();
    void showErrorDialog(ZMediaItemBase *item);

    ZMediaContainerBase *m_container;
    QPointer<ZMediaNode> m_node; // null once the node is deleted
    bool m_selected = false;
    QString m_shortCut;
};
