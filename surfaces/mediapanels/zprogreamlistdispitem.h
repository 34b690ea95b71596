#pragma once

#include <QPointer>

#include "surfaces/mediapanels/zprogramlibitemwidget.h"

class QLabel;
class QListWidgetItem;
class ZLineEdit;
class ZStageItem;
namespace ZUILIB {
class ZToolButton;
}

// One program of a folder row: use-state picture, thumbnail, number and name (renamed in place),
// colour-key mark, shortcut and the call, insert and stop buttons. Main thread only.
class ZV_EXPORT ZProgreamListDispItem : public ZProgramLibItemWidget
{
    Q_OBJECT

public:
    // The hosting item of the row's inner list (deleted with the entry) and the page.
    ZProgreamListDispItem(QListWidgetItem *listItem, QWidget *container);
    ~ZProgreamListDispItem() override;

    // Binds the program: its signals, buttons and pictures.
    void setMediaItem(ZMediaItemBase *item) override;
    // Opens the name editor; the page's "Enter" shortcut is off until the commit.
    void startRename() override;
    QList<ZProgramLibItemWidget *> selectedWidgets() const override;
    QListWidgetItem *listItem() const { return m_listItem; }

    // Removes the programs of the pre-plan (or its first clone on the stage) from the current stage.
    void revokeOnCurrentStage();
    // Ends a rename: refuses blank and taken names, else renames through a command.
    void commitRename();

    // Rules of the entries' look ("color:white;background:transparent;" for the name and shortcut,
    // red while "broken"), set once on the list that holds them.
    static QString styleSheetRules();

    // The form, for the panel and its tests.
    QLabel *nameLabel() const { return m_name; }
    QLabel *useLabel() const { return m_useFlag; }
    QLabel *kvLabel() const { return m_kvShortcut; }
    QLabel *shortcutLabel() const { return m_shortcut; }
    QLabel *thumbLabel() const { return m_thumb; }
    // The name editor, made on first use.
    ZLineEdit *nameEditor() const;
    ZUILIB::ZToolButton *insertButton() const { return m_insert; }
    ZUILIB::ZToolButton *pushButton() const { return m_push; }
    ZUILIB::ZToolButton *revokeButton() const { return m_revoke; }

public slots:
    void mediaItemNameChanged();
    void onItemThumbChanged();
    void onShortCutChanged(const QString &text);
    void onKvShortCutChanged();
    void onMediaStateChanged();
    void onUsingStateChanged();
    void onInvokeTypeChanged();

protected:
    // Message 1628.
    void customEvent(QEvent *event) override;
    // Return or Enter on the name editor pass on ignored.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRed(bool red);
    void setEnterEnabled(bool enabled);
    static bool isBroken(ZMediaItemBase *item);
    // Renames commit on the editor's end (pre-plans only).
    void connectEditor();

    QListWidgetItem *m_listItem = nullptr;
    QLabel *m_useFlag = nullptr;
    QLabel *m_thumb = nullptr;
    ZLineEdit *m_edit = nullptr;
    bool m_commitsRename = false;
    QLabel *m_name = nullptr;
    QLabel *m_kvShortcut = nullptr;
    QLabel *m_shortcut = nullptr;
    ZUILIB::ZToolButton *m_insert = nullptr;
    ZUILIB::ZToolButton *m_push = nullptr;
    ZUILIB::ZToolButton *m_revoke = nullptr;
};
