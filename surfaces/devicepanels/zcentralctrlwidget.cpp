#include "surfaces/devicepanels/zcentralctrlwidget.h"
#include "surfaces/devicepanels/zsurfacesdevicepanelsinit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "surfaces/devicepanels/zcctrlcommoncfgpanel.h"
#include "surfaces/devicepanels/zcctrlsplicercfgpanel.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/common/zcustomeconfiger.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/common/zuniquename.h"

namespace zcentralctrlwidget {
const QString CustomLogo = QStringLiteral("CustomeLog.png");
const QString ExportFilter = QStringLiteral("ini(*.ini)");
constexpr int SplicerType = 2;
const char *const CaptionStyle = "color:#d5d5d5;font-family:\"微软雅黑\";font-size:14px;";
const char *const HintStyle = "color:#999999;font-family:\"微软雅黑\";font-size:14px;";

QString dialogOpen(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QStringLiteral("/"), filter);
}

QString dialogSave(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QStringLiteral("/"), filter);
}

CentralControl::ZCentralCtrlWidget::PathChooser openChooser = &dialogOpen;
CentralControl::ZCentralCtrlWidget::PathChooser saveChooser = &dialogSave;

// The picture strips of the import and export buttons, loaded once per process.
const QImage &importStrip()
{
    static const QImage strip(QStringLiteral(":/dialog/Resources/dialog/btn_daoru_dis_nor_hot_pre.png"));
    return strip;
}

const QImage &exportStrip()
{
    static const QImage strip(QStringLiteral(":/dialog/Resources/dialog/btn_daochu_dis_nor_hot_pre.png"));
    return strip;
}

// Qt adds the conversion to a QObject pointer itself for a shared pointer to a QObject type
[[maybe_unused]] const int metaTypeRegistered = qRegisterMetaType<ModulePtr>("ModulePtr");

QLabel *styledLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QString::fromUtf8(style));
    label->setFixedHeight(19);
    return label;
}
} // namespace zcentralctrlwidget

using ZUILIB::ZToolButton;

namespace CentralControl {

using namespace zcentralctrlwidget;

ZModuleListItemWidget::ZModuleListItemWidget(const ModulePtr &module, QWidget *parent)
    : QWidget(parent)
    , m_module(module)
    , m_editor(new QLineEdit(this))
    , m_visible(new ZToolButton(this))
    , m_name(new QLabel(module ? module->moduleName() : QString(), this))
    , m_delete(new ZToolButton(this))
{
    setObjectName(QStringLiteral("moduleRow"));
    setStyleSheet(QStringLiteral("border:0px;background:transparent;"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    m_visible->setObjectName(QStringLiteral("btnVisible"));
    m_visible->setAutoDefault(false);
    m_visible->setFixedSize(16, 16);
    ZUILIB::setIndicatorImages(
        m_visible, QImage(QStringLiteral(":/monitoredit/Resources/monitoredit/btn_kejian_dis_nor_hot_press.png")),
        QImage(QStringLiteral(":/monitoredit/Resources/monitoredit/btn_kejian2_dis_nor_hot_press.png")));
    m_visible->setCheckable(true);
    m_visible->setChecked(module && !module->isVisible());
    m_name->setObjectName(QStringLiteral("labelName"));
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setAutoDefault(false);
    m_delete->setFixedSize(14, 14);
    ZUILIB::setButtonImageFile(m_delete,
                               QStringLiteral(":/monitoredit/Resources/monitoredit/btn_deleteping_dis_nor_hot_pre.png"));
    row->addWidget(m_visible);
    row->addWidget(m_name, 1);
    row->addWidget(m_delete);
    m_delete->setVisible(!module || module->moduleType() != SplicerType);
    m_editor->setObjectName(QStringLiteral("lineEditName"));
    m_editor->setStyleSheet(QStringLiteral("background:#304D67;\t\tborder-left:0px;border-top:1px solid #245D8D;\t\t"
                                           "border-right:0px;border-bottom:1px solid #245D8D;"));
    m_editor->hide();

    connect(m_visible, &QAbstractButton::toggled, this,
            [this](bool checked) { emit changeItemVisibleSignal(m_item, !checked); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { emit deleteItemSignal(m_item); });
    connect(m_editor, &QLineEdit::editingFinished, this, &ZModuleListItemWidget::finishRename);
    if (module) {
        connect(module.data(), &ZAbstractCentralCtrlModule::moduleNameChangedSignal, m_name,
                [this](ZAbstractCentralCtrlModule *changed) { m_name->setText(changed->moduleName()); });
    }
}

ZModuleListItemWidget::~ZModuleListItemWidget()
{
    qDebug() << "ZModuleListItemWidget Destruct";
}

QString ZModuleListItemWidget::renamedTo(const QString &typed, const QString &current)
{
    const QString cut = typed.left(6);
    return cut.size() < 2 ? current : cut;
}

void ZModuleListItemWidget::startRename()
{
    if (!m_module)
        return;
    m_editor->setGeometry(rect());
    m_editor->raise();
    m_editor->setText(m_module->moduleName());
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
}

void ZModuleListItemWidget::finishRename()
{
    if (!m_editor->isVisible() || !m_module)
        return;
    const QString name = renamedTo(m_editor->text(), m_module->moduleName());
    // Hidden first: the focus leaving the editor finishes once more
    m_editor->hide();
    if (name != m_module->moduleName())
        m_module->setModuleName(name);
}

void ZModuleListItemWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    startRename();
}

ZCentralCtrlWidget::ZCentralCtrlWidget(QWidget *parent) : QWidget(parent)
{
    buildUi();
    buildMenu();
    m_list->installEventFilter(this);
    m_nameArea->installEventFilter(this);
    m_logoArea->installEventFilter(this);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (!item || !m_list->itemWidget(item))
            return;
        if (QWidget *page = m_modulePages.value(moduleOf(item).data()))
            m_pages->setCurrentWidget(scrollOf(page));
    });
    connect(m_add, &QAbstractButton::clicked, this, &ZCentralCtrlWidget::addModule);
    connect(m_import, &QAbstractButton::clicked, this, [this] {
        const QString path = openChooser(this, tr("导入配置"), ExportFilter);
        if (!path.isEmpty())
            importFrom(path);
    });
    connect(m_export, &QAbstractButton::clicked, this, [this] {
        const QString path = saveChooser(this, tr("导出配置"), ExportFilter);
        if (!path.isEmpty())
            exportTo(path);
    });
    m_deleteCallback = [this](QListWidgetItem *item) { deleteItem(item); };
    m_visibleCallback = [](QListWidgetItem *item, bool visible) {
        if (const ModulePtr module = moduleOf(item))
            module->setVisible(visible);
    };

    ZCentralControlManager *manager = ZCentralControlManager::instance();
    m_images = manager->imageMap();
    loadPictures();
    m_modules = ZCentralControlManager::readModuleList(manager->toJson());
    for (const ModulePtr &module : qAsConst(m_modules))
        addRow(module);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

ZCentralCtrlWidget::~ZCentralCtrlWidget() = default;

void ZCentralCtrlWidget::buildUi()
{
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *nameGroup = new QHBoxLayout;
    nameGroup->setSpacing(15);
    nameGroup->addWidget(styledLabel(tr("平台名称:"), CaptionStyle, this));
    m_nameArea = new QLabel(this);
    m_nameArea->setObjectName(QStringLiteral("label_platformName"));
    m_nameArea->setFixedSize(274, 24);
    m_nameArea->setScaledContents(true);
    m_nameArea->setCursor(Qt::PointingHandCursor);
    nameGroup->addWidget(m_nameArea);
    nameGroup->addWidget(styledLabel(tr("建议尺寸524*46,png"), HintStyle, this));
    top->addLayout(nameGroup);
    top->addSpacing(50);
    auto *logoGroup = new QHBoxLayout;
    logoGroup->setSpacing(15);
    logoGroup->addWidget(styledLabel(tr("logo:"), CaptionStyle, this));
    m_logoArea = new QLabel(this);
    m_logoArea->setObjectName(QStringLiteral("label_logo"));
    m_logoArea->setFixedSize(180, 24);
    m_logoArea->setCursor(Qt::PointingHandCursor);
    logoGroup->addWidget(m_logoArea);
    logoGroup->addWidget(styledLabel(tr("建议尺寸300*40,png"), HintStyle, this));
    top->addLayout(logoGroup);
    top->addStretch(1);
    m_import = new ZToolButton(this);
    m_import->setObjectName(QStringLiteral("btnImport"));
    m_import->setToolTip(tr("导入配置"));
    m_import->setFixedSize(18, 18);
    ZUILIB::setButtonImage(m_import, importStrip());
    m_export = new ZToolButton(this);
    m_export->setObjectName(QStringLiteral("btnExport"));
    m_export->setToolTip(tr("导出配置"));
    m_export->setFixedSize(18, 18);
    ZUILIB::setButtonImage(m_export, exportStrip());
    for (ZToolButton *button : {m_import, m_export})
        button->setAutoDefault(false);
    top->addWidget(m_import);
    top->addWidget(m_export);
    top->addSpacing(5);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame_moduleList"));
    frame->setFixedWidth(158);
    frame->setStyleSheet(QStringLiteral("QFrame#frame_moduleList{border:1px solid #666666;}"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *header = new QWidget(frame);
    header->setObjectName(QStringLiteral("widget_listHeader"));
    header->setFixedHeight(30);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#widget_listHeader{background:#255085;}"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 0, 10, 0);
    headerRow->addWidget(new QLabel(tr("模块列表"), header), 1);
    m_add = new ZToolButton(header);
    m_add->setObjectName(QStringLiteral("btnAddModule"));
    m_add->setAutoDefault(false);
    m_add->setFixedSize(12, 12);
    m_add->setIcon(QIcon(QStringLiteral(":/centralctrl/Resources/centerControl/icon_add.png")));
    m_add->setStyleSheet(QStringLiteral("background:transparent;"));
    headerRow->addWidget(m_add);
    column->addWidget(header);
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("listWidget_modules"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setDragEnabled(false);
    m_list->setAcceptDrops(false);
    m_list->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_list->setStyleSheet(QStringLiteral("QListWidget{border:none;}QListWidget::item{height:30px;}"
                                         "QListWidget::item:selected{background:#304d67;color:#eeeeee;}"));
    column->addWidget(m_list, 1);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget_modules"));
    m_pages->setMinimumWidth(930);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(frame);
    bottom->addWidget(m_pages, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(25);
    layout->addLayout(top);
    layout->addLayout(bottom, 1);
}

void ZCentralCtrlWidget::buildMenu()
{
    m_menu = new QMenu(this);
    auto addAction = [this](const QString &text, const QKeySequence &keys, auto slot) {
        auto *action = new QAction(text, m_list);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_list->addAction(action);
        m_menu->addAction(action);
        return action;
    };
    addAction(tr("上移"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveUp(); });
    addAction(tr("下移"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveDown(); });
    m_renameAction = addAction(tr("重命名"), QKeySequence(Qt::Key_F2), [this] { renameCurrent(); });
    m_deleteAction = addAction(tr("删除"), QKeySequence(Qt::Key_Delete), [this] {
        // A splicer row has no delete, from the menu or the key
        if (QListWidgetItem *item = m_list->currentItem(); item && !currentIsSplicer()) {
            if (auto *row = qobject_cast<ZModuleListItemWidget *>(m_list->itemWidget(item)))
                emit row->deleteItemSignal(item);
        }
    });
}

ModulePtr ZCentralCtrlWidget::moduleOf(QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).value<ModulePtr>() : ModulePtr();
}

bool ZCentralCtrlWidget::currentIsSplicer() const
{
    const ModulePtr module = moduleOf(m_list->currentItem());
    return module && module->moduleType() == SplicerType;
}

QScrollArea *ZCentralCtrlWidget::scrollOf(QWidget *page)
{
    // page -> viewport -> scroll area
    QWidget *viewport = page ? page->parentWidget() : nullptr;
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

QWidget *ZCentralCtrlWidget::currentModulePage() const
{
    auto *scroll = qobject_cast<QScrollArea *>(m_pages->currentWidget());
    return scroll ? scroll->widget() : nullptr;
}

ZModuleListItemWidget *ZCentralCtrlWidget::rowWidget(int row) const
{
    return qobject_cast<ZModuleListItemWidget *>(m_list->itemWidget(m_list->item(row)));
}

QWidget *ZCentralCtrlWidget::createModulePanel(QWidget *parent, const ModulePtr &module)
{
    if (!module)
        return nullptr;
    if (module->moduleType() == SplicerType) {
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

void ZCentralCtrlWidget::setPathChoosers(PathChooser open, PathChooser save)
{
    openChooser = open ? std::move(open) : PathChooser(&dialogOpen);
    saveChooser = save ? std::move(save) : PathChooser(&dialogSave);
}

ZModuleListItemWidget *ZCentralCtrlWidget::makeRowWidget(QListWidgetItem *item, const ModulePtr &module)
{
    auto *row = new ZModuleListItemWidget(module, this);
    m_list->setItemWidget(item, row);
    row->setListItem(item);
    connect(row, &ZModuleListItemWidget::changeItemVisibleSignal, this,
            [this](QListWidgetItem *changed, bool visible) { m_visibleCallback(changed, visible); });
    connect(row, &ZModuleListItemWidget::deleteItemSignal, this,
            [this](QListWidgetItem *deleted) { m_deleteCallback(deleted); });
    return row;
}

void ZCentralCtrlWidget::addRow(const ModulePtr &module)
{
    auto *item = new QListWidgetItem;
    item->setData(Qt::UserRole, QVariant::fromValue(module));
    item->setSizeHint(QSize(144, 30));
    m_list->addItem(item);
    makeRowWidget(item, module);
    if (QWidget *page = createModulePanel(this, module)) {
        m_modulePages.insert(module.data(), page);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A page taller than the place beside the list scrolls instead of being squeezed
        auto *scroll = new QScrollArea(m_pages);
        scroll->setObjectName(QStringLiteral("scrollArea_modulePage"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(page);
        m_pages->addWidget(scroll);
        page->show();
    }
    m_list->setCurrentItem(item);
}

void ZCentralCtrlWidget::addModule()
{
    ZUniqueName names(tr("模块"), [this](const QString &name) {
        return std::any_of(m_modules.cbegin(), m_modules.cend(),
                           [&name](const ModulePtr &module) { return module->moduleName() == name; });
    });
    const ModulePtr module = ZCentralControlManager::createModule(names.uniqueName(), 0);
    m_modules << module;
    addRow(module);
}

void ZCentralCtrlWidget::removeRow(QListWidgetItem *item)
{
    const ModulePtr module = moduleOf(item);
    delete m_list->takeItem(m_list->row(item));
    if (!module)
        return;
    QWidget *page = m_modulePages.take(module.data());
    m_modules.removeOne(module);
    if (QScrollArea *scroll = scrollOf(page)) {
        m_pages->removeWidget(scroll);
        delete scroll;
    }
}

void ZCentralCtrlWidget::deleteItem(QListWidgetItem *item)
{
    if (!item || m_list->row(item) < 0)
        return;
    if (ZTipDlg::question(this, tr("删除模块"), tr("确认删除所选模块?"), ZTipDlg::Ok | ZTipDlg::Cancel) != ZTipDlg::Ok)
        return;
    // The box ran its own loop: the row may have gone meanwhile
    if (m_list->row(item) >= 0 && moduleOf(item))
        removeRow(item);
}

void ZCentralCtrlWidget::swapRows(int first)
{
    const int second = first + 1;
    const int current = m_list->currentRow();
    QListWidgetItem *lower = m_list->takeItem(second);
    m_list->insertItem(first, lower);
    QListWidgetItem *upper = m_list->item(second);
    // A moved item loses its row widget: both get new ones
    makeRowWidget(lower, moduleOf(lower));
    makeRowWidget(upper, moduleOf(upper));
    m_modules.swapItemsAt(first, second);
    m_list->setCurrentRow(current == first ? second : first);
}

void ZCentralCtrlWidget::moveUp()
{
    const int row = m_list->currentRow();
    if (row > 0 && row < m_list->count())
        swapRows(row - 1);
}

void ZCentralCtrlWidget::moveDown()
{
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_list->count() - 1)
        swapRows(row);
}

void ZCentralCtrlWidget::renameCurrent()
{
    if (currentIsSplicer())
        return;
    if (auto *row = qobject_cast<ZModuleListItemWidget *>(m_list->itemWidget(m_list->currentItem())))
        row->startRename();
}

bool ZCentralCtrlWidget::exportTo(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(ZCentralControlManager::writeModuleList(m_modules)).toJson(QJsonDocument::Indented));
    return file.commit();
}

bool ZCentralCtrlWidget::importFrom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxImportBytes)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxImportBytes + 1));
    if (!document.isObject())
        return false;
    while (m_list->count() > 0)
        removeRow(m_list->item(0));
    m_modules = ZCentralControlManager::readModuleList(document.object());
    for (const ModulePtr &module : qAsConst(m_modules))
        addRow(module);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    return true;
}

void ZCentralCtrlWidget::loadPictures()
{
    m_namePicture = QImage(m_images.value(0));
    if (m_images.value(1) == CustomLogo)
        m_logoPicture = ZCustomeConfiger::instance()->logoPixmap().toImage();
    else
        m_logoPicture = QImage(m_images.value(1));
}

bool ZCentralCtrlWidget::choosePicture(int key, const QString &path)
{
    if (QFileInfo(path).size() > MaxPictureBytes) {
        ZTipDlg::critical(this, tr("错误"), tr("图片大小不能超过50KB!"));
        return false;
    }
    const QImage picture(path);
    if (picture.isNull()) {
        ZTipDlg::critical(this, tr("错误"), tr("图片加载失败"));
        return false;
    }
    m_images[key] = path;
    (key == 0 ? m_namePicture : m_logoPicture) = picture;
    (key == 0 ? m_nameArea : m_logoArea)->update();
    return true;
}

bool ZCentralCtrlWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (!m_list->itemAt(m_list->viewport()->mapFrom(m_list, menuEvent->pos())))
            return true;
        const bool splicer = currentIsSplicer();
        m_renameAction->setVisible(!splicer);
        m_deleteAction->setVisible(!splicer);
        m_menu->exec(menuEvent->globalPos());
        return true;
    }
    if (watched == m_nameArea || watched == m_logoArea) {
        const int key = watched == m_nameArea ? 0 : 1;
        if (event->type() == QEvent::Paint) {
            auto *area = static_cast<QLabel *>(watched);
            QPainter painter(area);
            const QImage &picture = key == 0 ? m_namePicture : m_logoPicture;
            if (!picture.isNull())
                painter.drawImage(area->rect(), picture);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const QString path = openChooser(this, tr("选择图片"),
                                             key == 0 ? QStringLiteral("*.png *.jpg *.bmp") : QStringLiteral("*.png *.jpg"));
            if (!path.isEmpty())
                choosePicture(key, path);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace CentralControl

void installCentralCtrlPage()
{
    // The central control manager's configuration dialog shows this page.
    ZCentralControlManager::installConfigPageMaker(
        []() -> CentralControl::ICentralCtrlPage * { return new CentralControl::ZCentralCtrlWidget; });
}
