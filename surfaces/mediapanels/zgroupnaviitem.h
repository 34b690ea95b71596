#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "base/core/zglobal.h"
#include "model/media/zmedianode.h"

class QLineEdit;
class QMimeData;
class ZMediaItemBase;
struct ZMenuEntry;

// The row widget of the media-group navigation list: the group it stands for (may be null), an
// in-place rename editor, the group menu and the drop target that moves dragged media into the
// group. GUI thread.
class ZV_EXPORT ZGroupNaviItem : public QWidget
{
    Q_OBJECT

public:
    explicit ZGroupNaviItem(ZMediaNode *group = nullptr, QWidget *parent = nullptr);

    ZMediaNode *group() const { return m_group; }
    void setGroup(ZMediaNode *group);
    // The name the row shows.
    QString name() const { return m_name; }
    void setRenameEnabled(bool on) { m_renameEnabled = on; }
    bool isRenameEnabled() const { return m_renameEnabled; }
    bool isDropHighlighted() const { return m_dropHighlight; }
    void setSelected(bool on) { m_selected = on; }
    bool isSelected() const { return m_selected; }
    QLineEdit *editor() const { return m_editor; }
    // Opens the editor as a double click does (nothing while rename is off).
    void beginRename();
    // Opens the editor whatever the double click may do: the group menu's "重命名".
    void openNameEditor();
    // The group menu's entries for a group type: delete and rename only for types with a bit
    // outside 0x5F.
    static bool groupMenuHasEntries(int groupType);
    // The group menu's entries; without the navigation's menu commands a choice is sent as the
    // menu id's message.
    std::vector<ZMenuEntry> menuRows();

signals:
    void clicked();
    void editName(QString name);

public slots:
    void onNameEditFinished();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The dragged item the group takes, or null.
    ZMediaItemBase *acceptedItem(const QMimeData *data) const;

    QPointer<ZMediaNode> m_group;
    QString m_name;
    QLineEdit *m_editor;
    bool m_renameEnabled = true;
    bool m_dropHighlight = false;
    bool m_selected = false;
};
