#include "surfaces/dialogs/settings/streamcastdlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QTableWidget>

#include "base/common/connectthread.h"

StreamcastDlg::StreamcastDlg(QWidget *parent)
    : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("StreamcastDlg"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("资源名称："), this), 0, 0);
    m_name = new QLineEdit(tr("NDI网络屏幕"), this);
    m_name->setObjectName(QStringLiteral("lineEdit"));
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("选择设备"), this), 1, 0);
    m_spinner = new QLabel(this);
    m_spinner->setObjectName(QStringLiteral("movieLable"));
    m_spinner->setFixedSize(16, 16);
    grid->addWidget(m_spinner, 1, 2, Qt::AlignRight);
    m_table = new QTableWidget(5, 2, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels({tr("IP"), tr("名称")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setDefaultSectionSize(210);
    m_table->horizontalHeader()->setMinimumSectionSize(40);
    m_table->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_table, 2, 0, 1, 3);
    setFixedSize(460, 260);

    m_finder = new ConnectThread(this);
    connect(m_finder, &ConnectThread::ConnectReady, this, &StreamcastDlg::ShowConnect, Qt::QueuedConnection);
    m_finder->start();
    // The finder thread runs from its construction: a list it announced before the connection
    // above is read here
    QMetaObject::invokeMethod(this, [this] {
        if (m_finder && !m_finder->sources().isEmpty())
            ShowConnect();
    }, Qt::QueuedConnection);
    m_movie = new QMovie(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_shuaxin.gif"), QByteArray(), this);
    m_spinner->setMovie(m_movie);
    m_movie->start();
}

StreamcastDlg::~StreamcastDlg()
{
    // The finder thread stops before the table it reports to goes
    delete m_finder;
    m_finder = nullptr;
}

QString StreamcastDlg::shownName(const QString &ndiName)
{
    const int open = ndiName.indexOf(QLatin1Char('('));
    if (open < 0)
        return ndiName;
    QString inside = ndiName.mid(open + 1);
    inside.chop(1);
    return inside;
}

void StreamcastDlg::ShowConnect()
{
    if (!m_finder)
        return;
    m_sources = m_finder->sources();
    m_table->setRowCount(0);
    for (const QStringList &source : qAsConst(m_sources)) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        for (int column = 0; column < 2 && column < source.size(); ++column) {
            const QString full = source.at(column);
            // Plain text: a source's name comes from the network
            auto *cell = new QTableWidgetItem(column == 0 ? full : shownName(full));
            cell->setData(Qt::UserRole, full);
            cell->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(row, column, cell);
        }
    }
}

void StreamcastDlg::getParam(void *result)
{
    auto *source = static_cast<st_NDIConnectDataStru *>(result);
    if (!source)
        return;
    const QString name = m_name->text();
    source->_uiName = name.trimmed().isEmpty() ? tr("NDI网络屏幕") : name;
    const QList<QTableWidgetItem *> chosen = m_table->selectedItems();
    if (chosen.isEmpty())
        return;
    const int row = chosen.first()->row();
    QTableWidgetItem *address = m_table->item(row, 0);
    QTableWidgetItem *ndiName = m_table->item(row, 1);
    if (!address || !ndiName)
        return;
    source->_IP = address->text();
    source->_netName = ndiName->data(Qt::UserRole).toString();
}
