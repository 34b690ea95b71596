#pragma once

#include <QMap>
#include <QWidget>
#include <functional>

#include "drivers/devices/st_commoncmdlet.h"
#include "drivers/devices/zabstractcentralctrlmodule.h"

class QLineEdit;
class QMenu;
class QStandardItemModel;
class QTableWidget;
class QTableWidgetItem;

namespace CentralControl {

class ZCCtrlSplicerModule;
struct ZCCtrlSplicerCfgPanelForm;

// The editor page of one splicer module: the splicer's connection, the audio matrix (signal
// source to audio input, window to audio output) and the commands of the two linkage actions.
// Every edit goes into the module at once. Main thread.
class ZV_EXPORT ZCCtrlSplicerCfgPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZCCtrlSplicerCfgPanel(QWidget *parent = nullptr);
    ~ZCCtrlSplicerCfgPanel() override;

    // Binds the page to a splicer module once and fills it; another module leaves it empty.
    void setModule(const ModulePtr &module);
    // The linkage package the linkage buttons choose; null when the module has none.
    CmdLetPtr currentPackage() const;
    // The command at the list's current row; null when none.
    CmdLetPtr currentCommand() const;
    // Shows a package's commands; a node that is no package disables the command area.
    void showPackage(const CmdLetPtr &package);
    // Gives the edits of every matrix row the stripe of its row's parity.
    void restripeMapRows();

    // Appends a row of two IDs to a matrix table.
    std::function<void(const QString &first, const QString &second, QTableWidget *table)> addMapRow;
    // The ID after id: its trailing number plus one (IN9 gives IN10); id itself when that would
    // pass 10 characters or there is no trailing number after a non-digit.
    std::function<QString(const QString &id)> nextId;
    // The five cells of a command row (row < 0 appends); the first cell's index.
    std::function<QModelIndex(const CmdLetPtr &node, int row)> addCommandRow;

    static QString nextIdOf(const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectSplicer();
    void onLinkageChanged();
    void addPair(QTableWidget *table);
    void removeMapRow(QTableWidget *table, int row);
    QList<QPair<QString, QString>> *pairsOf(QTableWidget *table) const;
    QTableWidget *tableOf(QLineEdit *edit) const;

    ZCCtrlSplicerCfgPanelForm *m_form;
    QSharedPointer<ZCCtrlSplicerModule> m_module;
    QMenu *m_inputMenu;
    QMenu *m_outputMenu;
    QMap<QLineEdit *, QTableWidgetItem *> m_editItems;
};

} // namespace CentralControl
