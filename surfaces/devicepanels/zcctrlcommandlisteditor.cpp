#include "surfaces/devicepanels/zcctrlcommandlisteditor.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>

#include "base/common/zsignalsblocker.h"
#include "base/common/zuniquename.h"

namespace CentralControl {

ZCCtrlCommandListEditor::ZCCtrlCommandListEditor(const Widgets &widgets, const QVector<int> &columnWidths,
                                                 QObject *parent)
    : QObject(parent)
    , m_w(widgets)
    , m_widths(columnWidths)
    , m_model(new QStandardItemModel(0, 5, this))
    , m_menu(new QMenu(m_w.list))
{
    m_w.list->setModel(m_model);
    connect(m_model, &QStandardItemModel::itemChanged, this, &ZCCtrlCommandListEditor::onCellChanged);
    connect(m_w.list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ZCCtrlCommandListEditor::showCommand);

    const struct
    {
        const char *text;
        QKeySequence key;
        std::function<void()> run;
    } actions[] = {
        {QT_TR_NOOP("上移"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveCurrent(-1); }},
        {QT_TR_NOOP("下移"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveCurrent(1); }},
        {QT_TR_NOOP("删除"), QKeySequence(Qt::Key_Delete), [this] { deleteCurrent(); }},
    };
    for (const auto &entry : actions) {
        QAction *action = m_menu->addAction(tr(entry.text));
        action->setShortcut(entry.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        m_w.list->addAction(action);
    }
    m_w.list->installEventFilter(this);

    // The form writes through the cells of the current row
    connect(m_w.name, &QLineEdit::editingFinished, this, [this] {
        const CmdLetPtr command = currentCommand();
        if (!command)
            return;
        const QString text = m_w.name->text();
        if (text.isEmpty()) {
            ZSignalsBlocker blocker{m_w.name};
            m_w.name->setText(command->name);
            return;
        }
        setCell(0, text);
    });
    connect(m_w.ip, &QLineEdit::editingFinished, this, [this] { setCell(1, m_w.ip->text()); });
    connect(m_w.port, &QLineEdit::editingFinished, this, [this] { setCell(2, m_w.port->text()); });
    connect(m_w.delay, &QLineEdit::editingFinished, this, [this] { setCell(3, m_w.delay->text()); });
    connect(m_w.com, &QComboBox::currentTextChanged, this, [this](const QString &text) { setCell(1, text); });
    connect(m_w.baud, &QComboBox::currentTextChanged, this, [this](const QString &text) { setCell(2, text); });
    connect(m_w.text, &QTextEdit::textChanged, this, [this] {
        if (const CmdLetPtr command = currentCommand())
            command->commandText = m_w.text->toPlainText();
    });
    connect(m_w.sendMode, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &ZCCtrlCommandListEditor::onSendModeToggled);
    connect(m_w.hex, &QAbstractButton::toggled, this, [this](bool checked) {
        const CmdLetPtr command = currentCommand();
        if (!command)
            return;
        command->commandSendType = checked ? 0 : 1;
        setCell(4, sendTypeText(command->commandSendType));
    });
}

QString ZCCtrlCommandListEditor::sendTypeText(int sendType)
{
    if (sendType == 0)
        return tr("16进制");
    if (sendType == 1)
        return tr("字符串");
    return QString();
}

CmdLetPtr ZCCtrlCommandListEditor::currentCommand() const
{
    const QModelIndex current = m_w.list->currentIndex();
    if (!m_package || !current.isValid())
        return CmdLetPtr();
    return m_package->children.value(current.row());
}

void ZCCtrlCommandListEditor::setPackage(const CmdLetPtr &package)
{
    m_package = package;
    m_model->removeRows(0, m_model->rowCount());
    {
        ZSignalsBlocker blocker{m_w.detail, m_w.name, m_w.ip, m_w.port, m_w.text};
        m_w.detail->setEnabled(true);
        m_w.name->clear();
        m_w.ip->clear();
        m_w.port->clear();
        m_w.text->clear();
        for (const CmdLetPtr &child : package->children)
            addCommandRow(child, -1);
    }
    if (m_model->rowCount() > 0)
        m_w.list->setCurrentIndex(m_model->index(0, 0));
}

QModelIndex ZCCtrlCommandListEditor::addCommandRow(const CmdLetPtr &node, int row)
{
    const bool delay = node->commandSendType == 3;
    const bool serial = node->connectionType == 0;
    QList<QStandardItem *> cells;
    auto *name = new QStandardItem(node->name);
    name->setTextAlignment(Qt::AlignCenter);
    cells << name;
    cells << new QStandardItem(delay ? QString::number(node->delayTime) : serial ? node->com : node->address);
    cells << new QStandardItem(delay ? QString() : QString::number(serial ? node->baudRate : node->port));
    cells << new QStandardItem(QString::number(node->delayTime));
    cells << new QStandardItem(sendTypeText(node->commandSendType));
    for (QStandardItem *cell : qAsConst(cells))
        cell->setEditable(false);
    if (row < 0 || row > m_model->rowCount())
        row = m_model->rowCount();
    m_model->insertRow(row, cells);
    for (int column = 0; column < m_widths.size(); ++column)
        m_w.list->setColumnWidth(column, m_widths.at(column));
    return m_model->index(row, 0);
}

void ZCCtrlCommandListEditor::showConnection(int connectionType)
{
    m_w.connectPages->setCurrentWidget(connectionType == 0 ? m_w.comPage : m_w.netPage);
    (connectionType == 1 ? m_w.udp : connectionType == 2 ? m_w.tcp : m_w.serial)->setChecked(true);
    if (m_w.test)
        m_w.test->setVisible(connectionType != 2);
}

void ZCCtrlCommandListEditor::showCommand()
{
    const CmdLetPtr command = currentCommand();
    if (!command)
        return;
    ZSignalsBlocker blocker{m_w.name, m_w.text, m_w.ip, m_w.port, m_w.com, m_w.baud, m_w.sendMode, m_w.streamMode,
                            m_w.delay, m_w.udp, m_w.tcp, m_w.serial, m_w.hex, m_w.string};
    m_w.name->setText(command->name);
    if (command->commandSendType == 3) {
        m_w.pages->setCurrentWidget(m_w.delayPage);
        m_w.delay->setText(QString::number(command->delayTime));
        return;
    }
    m_w.pages->setCurrentWidget(m_w.normalPage);
    m_w.text->setPlainText(command->commandText);
    m_w.ip->setText(command->address);
    m_w.port->setText(QString::number(command->port));
    const int com = m_w.com->findText(command->com);
    if (com >= 0)
        m_w.com->setCurrentIndex(com);
    const int baud = m_w.baud->findText(QString::number(command->baudRate));
    if (baud >= 0)
        m_w.baud->setCurrentIndex(baud);
    m_w.delay->setText(QString::number(command->delayTime));
    showConnection(command->connectionType);
    (command->commandSendType == 0 ? m_w.hex : m_w.string)->setChecked(true);
}

void ZCCtrlCommandListEditor::setCell(int column, const QString &text)
{
    const QModelIndex current = m_w.list->currentIndex();
    if (!currentCommand())
        return;
    if (QStandardItem *cell = m_model->item(current.row(), column))
        cell->setText(text);
}

void ZCCtrlCommandListEditor::onCellChanged(QStandardItem *item)
{
    if (!m_package)
        return;
    const CmdLetPtr node = m_package->children.value(item->row());
    if (!node)
        return;
    const QString text = item->text();
    const bool delay = node->commandSendType == 3;
    const bool serial = node->connectionType == 0;
    switch (item->column()) {
    case 0: node->name = text; break;
    case 1:
        if (delay)
            node->delayTime = text.toInt();
        else if (serial)
            node->com = text;
        else
            node->address = text;
        break;
    case 2:
        if (delay)
            break;
        if (serial)
            node->baudRate = text.toInt();
        else
            node->port = text.toInt();
        break;
    case 3: node->delayTime = text.toInt(); break;
    case 4: node->commandSendType = text.contains(QLatin1String("16")) ? 0 : 1; break;
    default: break;
    }
}

void ZCCtrlCommandListEditor::onSendModeToggled(QAbstractButton *button, bool checked)
{
    if (!checked)
        return;
    const int type = button == m_w.serial ? 0 : button == m_w.udp ? 1 : 2;
    m_w.connectPages->setCurrentWidget(type == 0 ? m_w.comPage : m_w.netPage);
    if (m_w.test)
        m_w.test->setVisible(type != 2);
    const CmdLetPtr command = currentCommand();
    if (!command)
        return;
    command->connectionType = type;
    // The cells follow the new connection: serial port and baud rate, or address and port
    // (the fields too, as a cell that already shows the text reports no change)
    if (type == 0) {
        command->com = m_w.com->currentText();
        command->baudRate = m_w.baud->currentText().toInt();
        setCell(1, m_w.com->currentText());
        setCell(2, m_w.baud->currentText());
    } else {
        command->port = m_w.port->text().toInt();
        command->address = m_w.ip->text();
        setCell(2, m_w.port->text());
        setCell(1, m_w.ip->text());
    }
}

void ZCCtrlCommandListEditor::addCommand()
{
    if (!m_package || !m_package->isPackage())
        return;
    const CmdLetPtr package = m_package;
    ZUniqueName names(
        tr("命令"),
        [package](const QString &name) {
            return std::any_of(package->children.cbegin(), package->children.cend(),
                               [&name](const CmdLetPtr &child) { return child->name == name; });
        },
        QStringLiteral("%1%2"));
    const CmdLetPtr node = createCmdLet(names.uniqueName(), 1, package, -1);
    for (int i = package->children.size() - 2; i >= 0; --i) {
        const CmdLetPtr before = package->children.at(i);
        if (before->commandSendType == 3)
            continue;
        node->address = before->address;
        node->port = before->port;
        node->com = before->com;
        node->baudRate = before->baudRate;
        node->commandSendType = before->commandSendType;
        node->connectionType = before->connectionType;
        break;
    }
    const QModelIndex index = addCommandRow(node, -1);
    if (index.isValid())
        m_w.list->setCurrentIndex(index);
}

void ZCCtrlCommandListEditor::moveCurrent(int delta)
{
    const int row = m_w.list->currentIndex().row();
    const int other = row + delta;
    if (!m_package || row < 0 || other < 0 || other >= m_model->rowCount() || other >= m_package->children.size())
        return;
    m_package->children.swapItemsAt(row, other);
    const QList<QStandardItem *> cells = m_model->takeRow(row);
    m_model->insertRow(other, cells);
    m_w.list->setCurrentIndex(m_model->index(other, 0));
}

void ZCCtrlCommandListEditor::deleteCurrent()
{
    const int row = m_w.list->currentIndex().row();
    if (!m_package || row < 0 || row >= m_package->children.size())
        return;
    m_package->children.removeAt(row);
    m_model->removeRow(row);
}

bool ZCCtrlCommandListEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_w.list && event->type() == QEvent::ContextMenu && m_w.detail->isEnabled()) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QPoint at = m_w.list->viewport()->mapFrom(m_w.list, menuEvent->pos());
        if (m_w.list->indexAt(at).isValid()) {
            m_menu->exec(menuEvent->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace CentralControl
