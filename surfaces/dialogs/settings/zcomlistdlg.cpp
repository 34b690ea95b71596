#include "surfaces/dialogs/settings/zcomlistdlg.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zcontroldev.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/settings/zlinkagedevicewidget.h"

namespace zcomlist {
constexpr int SplicerType = 6;
}

ZComListDlg::ZComListDlg(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_table(new QTableWidget(this))
{
    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(new QLabel(tr("COM口列表"), this));
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setFixedSize(543, 300);
    m_table->setColumnCount(2);
    const QString indent(7, QLatin1Char(' '));
    m_table->setHorizontalHeaderLabels({indent + tr("COM口名称"), indent + tr("设备")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalScrollBar()->setSingleStep(30);
    m_table->viewport()->installEventFilter(makeStripedBackgroundFilter(30, m_table->viewport()));
    body->addWidget(m_table);
    setFixedWidth(543);
    resize(543, 330);
    connect(ZComDevManager::instance(), &ZComDevManager::devsChanged, this, &ZComListDlg::refresh);
    refresh();
}

void ZComListDlg::refresh()
{
    m_table->setRowCount(0);
    const QString indent(7, QLatin1Char(' '));
    for (ZControlDev *device : ZComDevManager::instance()->devices()) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(indent + device->portText()));
        if (device->deviceType() == zcomlist::SplicerType && device->isAutoType()) {
            m_table->setCellWidget(row, 1, splicerCell(device->deviceName()));
            continue;
        }
        if (device->deviceType() != 0 && device->isAutoType()) {
            m_table->setItem(row, 1, new QTableWidgetItem(QString(6, QLatin1Char(' ')) + device->deviceName()));
            continue;
        }
        auto *cell = new QWidget;
        cell->setFixedSize(200, 30);
        cell->setAttribute(Qt::WA_TranslucentBackground);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *types = new ZComboBox(cell);
        types->setFixedWidth(150);
        for (int type = 0; type <= 8; ++type)
            types->addItem(ZComDevManager::typeName(type));
        types->setCurrentIndex(device->deviceType());
        layout->addWidget(types);
        layout->addStretch();
        QPointer<ZControlDev> guarded(device);
        // Queued: the choice rebuilds the table, and with it this box
        connect(types, QOverload<int>::of(&QComboBox::activated), this, [guarded](int type) {
            if (guarded)
                ZComDevManager::instance()->setDeviceType(guarded, type);
        }, Qt::QueuedConnection);
        if (device->deviceType() == zcomlist::SplicerType)
            layout->addWidget(modeButton(cell));
        m_table->setCellWidget(row, 1, cell);
    }
}

QWidget *ZComListDlg::splicerCell(const QString &name)
{
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString(6, QLatin1Char(' ')) + name, cell));
    layout->addWidget(modeButton(cell));
    layout->addStretch();
    return cell;
}

QPushButton *ZComListDlg::modeButton(QWidget *cell)
{
    auto *button = new QPushButton(tr("用户模式"), cell);
    button->setObjectName(QStringLiteral("btnSplicerMode"));
    button->setFixedHeight(22);
    button->setFocusPolicy(Qt::NoFocus);
    // Queued: the dialog may outlive a rebuild of the table that holds the button
    connect(button, &QPushButton::clicked, this, &ZComListDlg::showSplicerModes, Qt::QueuedConnection);
    return button;
}

void ZComListDlg::showSplicerModes()
{
    ZFrameDialog dialog(tr("设备联动"), new ZLinkageDeviceWidget, this, ZFrameDialog::Close, ZFrameDialog::Close,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 20, 20, 15));
    execFrameFor(dialog, nullptr);
}

void installComList()
{
    // The serial device manager's port list dialog shows this body.
    ZComDevManager::installComListMaker([]() -> ZDialogContentBase * { return new ZComListDlg; });
}
