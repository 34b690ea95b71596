#pragma once

#include <QModelIndex>
#include <QObject>
#include <QVector>

#include "drivers/devices/st_commoncmdlet.h"
#include "base/core/zglobal.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTextEdit;
class QTreeView;

namespace CentralControl {

// The command list of one package and the form of its current command, shared by the module
// editor pages: rows of five cells (name; address, serial port or delay; port or baud rate;
// delay; type) whose every change is written back into the command of its row, the form's edits
// written through those cells, adding, moving and deleting commands. Main thread.
class ZV_EXPORT ZCCtrlCommandListEditor : public QObject
{
    Q_OBJECT

public:
    // The page's widgets the editor works on; test may be null.
    struct Widgets
    {
        QTreeView *list = nullptr;
        QWidget *detail = nullptr;
        QStackedWidget *pages = nullptr;
        QWidget *normalPage = nullptr;
        QWidget *delayPage = nullptr;
        QLineEdit *name = nullptr;
        QButtonGroup *sendMode = nullptr;
        QAbstractButton *udp = nullptr;
        QAbstractButton *tcp = nullptr;
        QAbstractButton *serial = nullptr;
        QStackedWidget *connectPages = nullptr;
        QWidget *netPage = nullptr;
        QWidget *comPage = nullptr;
        QLineEdit *ip = nullptr;
        QLineEdit *port = nullptr;
        QComboBox *com = nullptr;
        QComboBox *baud = nullptr;
        QButtonGroup *streamMode = nullptr;
        QAbstractButton *hex = nullptr;
        QAbstractButton *string = nullptr;
        QTextEdit *text = nullptr;
        QLineEdit *delay = nullptr;
        QPushButton *test = nullptr;
    };

    ZCCtrlCommandListEditor(const Widgets &widgets, const QVector<int> &columnWidths, QObject *parent);

    QStandardItemModel *model() const { return m_model; }
    CmdLetPtr package() const { return m_package; }
    // The package's child at the list's current row; null when no row is current.
    CmdLetPtr currentCommand() const;
    // Clears the list and shows the package's commands, the first one current.
    void setPackage(const CmdLetPtr &package);
    // The five cells of the node as a row (row < 0 appends); the first cell's index.
    QModelIndex addCommandRow(const CmdLetPtr &node, int row);
    // Shows the current command in the form, its signals blocked.
    void showCommand();
    // Adds a command "命令N" to the package with the connection of the last ordinary command.
    void addCommand();
    // Swaps the current row with the one delta rows away; the moved command stays current.
    void moveCurrent(int delta);
    void deleteCurrent();
    QMenu *menu() const { return m_menu; }

    // The texts of the type cell.
    static QString sendTypeText(int sendType);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCellChanged(QStandardItem *item);
    void setCell(int column, const QString &text);
    void onSendModeToggled(QAbstractButton *button, bool checked);
    void showConnection(int connectionType);

    Widgets m_w;
    QVector<int> m_widths;
    QStandardItemModel *m_model;
    QMenu *m_menu;
    CmdLetPtr m_package;
};

} // namespace CentralControl
