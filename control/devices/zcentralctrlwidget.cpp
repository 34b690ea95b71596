#include "zcentralctrlwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "zcctrlcommoncfgpanel.h"
#include "zcctrlsplicercfgpanel.h"
#include "zcentralcontrolmanager.h"

namespace CentralControl {

ZCentralCtrlWidget::ZCentralCtrlWidget(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_add(new QToolButton(this))
    , m_pages(new QStackedWidget(this))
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
    m_pages->setObjectName(QStringLiteral("stackedWidget_modules"));
    m_pages->setMinimumWidth(930);
    row->addWidget(m_pages, 1);
    connect(m_add, &QToolButton::clicked, this, &ZCentralCtrlWidget::addModule);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const ModulePtr module = m_modules.value(row);
        if (QWidget *page = module ? m_modulePages.value(module.data()) : nullptr)
            m_pages->setCurrentWidget(page);
    });

    ZCentralControlManager *manager = ZCentralControlManager::instance();
    m_images = manager->imageMap();
    m_modules = ZCentralControlManager::readModuleList(manager->toJson());
    for (const ModulePtr &module : qAsConst(m_modules))
        addRow(module);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QWidget *ZCentralCtrlWidget::createModulePanel(QWidget *parent, const ModulePtr &module)
{
    if (!module)
        return nullptr;
    if (module->moduleType() == 2) {
        auto *panel = new ZCCtrlSplicerCfgPanel(parent);
        panel->setModule(module);
        return panel;
    }
    if (module->moduleType() == 0) {
        auto *panel = new ZCCtrlCommonCfgPanel(parent);
        panel->setModule(module);
        return panel;
    }
    return nullptr;
}

void ZCentralCtrlWidget::addRow(const ModulePtr &module)
{
    if (QWidget *page = createModulePanel(this, module)) {
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_modulePages.insert(module.data(), page);
        m_pages->addWidget(page);
        m_pages->setCurrentWidget(page);
    }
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
