#include "zcentralctrlwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "zcentralcontrolmanager.h"

namespace CentralControl {

ZCentralCtrlWidget::ZCentralCtrlWidget(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_add(new QToolButton(this))
{
    auto *frame = new QFrame(this);
    frame->setFixedWidth(158);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("模块列表"), frame));
    m_add->setObjectName(QStringLiteral("btnAddModule"));
    m_add->setFixedSize(12, 12);
    m_add->setIcon(QIcon(QStringLiteral(":/centralctrl/Resources/centerControl/icon_add.png")));
    header->addWidget(m_add);
    column->addLayout(header);
    column->addWidget(m_list);
    auto *row = new QHBoxLayout(this);
    row->addWidget(frame);
    row->addStretch(1);
    connect(m_add, &QToolButton::clicked, this, &ZCentralCtrlWidget::addModule);

    ZCentralControlManager *manager = ZCentralControlManager::instance();
    m_images = manager->imageMap();
    m_modules = ZCentralControlManager::readModuleList(manager->toJson());
    for (const ModulePtr &module : qAsConst(m_modules))
        addRow(module);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void ZCentralCtrlWidget::addRow(const ModulePtr &module)
{
    auto *item = new QListWidgetItem(module->moduleName(), m_list);
    item->setSizeHint(QSize(144, 30));
    connect(module.data(), &ZAbstractCentralCtrlModule::moduleNameChangedSignal, this,
            [item](ZAbstractCentralCtrlModule *changed) { item->setText(changed->moduleName()); });
    m_list->setCurrentItem(item);
}

void ZCentralCtrlWidget::addModule()
{
    QString name;
    for (int i = 1;; ++i) {
        name = QStringLiteral("%1%2").arg(tr("模块")).arg(i);
        const bool taken = std::any_of(m_modules.cbegin(), m_modules.cend(),
                                       [&name](const ModulePtr &module) { return module->moduleName() == name; });
        if (!taken)
            break;
    }
    const ModulePtr module = ZCentralControlManager::createModule(name, 0);
    m_modules << module;
    addRow(module);
}

} // namespace CentralControl
