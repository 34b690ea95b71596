#include "surfaces/externalpanels/zmidikeyeditwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zdoubleslider.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "surfaces/externalpanels/zexternalcontrolpages.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/externalpanels/zmidioutcolorswidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zmidikeyeditwidget {
constexpr int ClearButtonSize = 14;
constexpr int HeaderHeight = 30;

// A check box drawn with the settings panel's indicator pictures
ZUILIB::ZToolButton *makeCheck(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new ZUILIB::ZToolButton(parent);
    box->setObjectName(name);
    box->setText(text);
    box->setCheckable(true);
    box->setFocusPolicy(Qt::NoFocus);
    const QImage off(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage on(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png"));
    if (!off.isNull() && !on.isNull())
        ZUILIB::setIndicatorImages(box, off, on);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(text) + 30);
    return box;
}

QComboBox *makeBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

} // namespace zmidikeyeditwidget

using namespace zmidikeyeditwidget;

ZMidiKeyEditWidget::ZMidiKeyEditWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_snapshot(ZMidiExtrnalControlManager::instance()->invokeConfs())
{
    setObjectName(QStringLiteral("ZMidiKeyEditWidget"));
    setWindowTitle(QStringLiteral("ZMidiKeyEditWidget"));
    buildForm();
    QMetaObject::connectSlotsByName(this);
    connect(m_study, &QAbstractButton::toggled, this, &ZMidiKeyEditWidget::onStudyToggled);
    connect(m_clear, &QAbstractButton::clicked, this, &ZMidiKeyEditWidget::onClearBtnClicked);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &ZMidiKeyEditWidget::onTableScrolled);
    connect(m_slider, &ZUILIB::ZDoubleSlider::minValueChanged, this, &ZMidiKeyEditWidget::onSliderMinValueChanged);
    connect(m_slider, &ZUILIB::ZDoubleSlider::maxValueChanged, this, &ZMidiKeyEditWidget::onSliderMaxValueChanged);
    connect(ZMidiExtrnalControlManager::instance(), &ZMidiExtrnalControlManager::channelStudy, this,
            &ZMidiKeyEditWidget::onChannelStudy);
    m_frameMd->hide();
    m_frameRange->hide();
    for (QFrame *frame : m_frames)
        frame->setEnabled(false);
}

ZMidiKeyEditWidget::~ZMidiKeyEditWidget()
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    if (manager->invokeConfs() != m_snapshot)
        manager->saveConfig(QString());
    manager->studying = false;
    manager->studyAccepting = false;
}

void ZMidiKeyEditWidget::runDialog(QWidget *parent)
{
    auto *page = new ZMidiKeyEditWidget;
    page->fillTabs(0);
    runMappingDialog(tr("MIDI映射"), page, parent);
}

QFrame *ZMidiKeyEditWidget::addFrame(const QString &name, const QString &label)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFixedHeight(30);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    auto *text = new QLabel(label, frame);
    text->setMinimumWidth(60);
    row->addWidget(text);
    m_frames.append(frame);
    return frame;
}

void ZMidiKeyEditWidget::buildForm()
{
    setFixedSize(675, 540);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeMappingTabBar(this, tr("学习"), &m_tabs, &m_study));

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    m_list = makeGroupList(this);
    body->addWidget(m_list);
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    m_table = makeMappingTable(this);
    right->addWidget(m_table);

    QFrame *frameCh = addFrame(QStringLiteral("frameCh"), tr("通道："));
    QStringList channels{QStringLiteral("omni")};
    for (int n = 1; n <= 16; ++n)
        channels << QString::number(n);
    m_channel = makeBox(frameCh, QStringLiteral("comboBoxCh"), channels);
    m_channel->setMaximumWidth(240);
    frameCh->layout()->addWidget(m_channel);
    m_tip = new QLabel(tr("注：面向当前选中预案组"), frameCh);
    m_tip->setObjectName(QStringLiteral("lbTip"));
    m_tip->setStyleSheet(QStringLiteral("color:#999999"));
    frameCh->layout()->addWidget(m_tip);
    static_cast<QHBoxLayout *>(frameCh->layout())->addStretch();

    QFrame *frameCtrl = addFrame(QStringLiteral("frameCtorl"), tr("值："));
    m_type = makeBox(frameCtrl, QStringLiteral("comboBoxCtrlM"), {QStringLiteral("Note"), QStringLiteral("CC")});
    frameCtrl->layout()->addWidget(m_type);
    m_key = makeBox(frameCtrl, QStringLiteral("comboBoxCtrl"), {});
    frameCtrl->layout()->addWidget(m_key);
    m_lock = makeCheck(frameCtrl, QStringLiteral("lock"), tr("钢琴模式"));
    frameCtrl->layout()->addWidget(m_lock);
    m_inverted = makeCheck(frameCtrl, QStringLiteral("inverted"), tr("反转"));
    frameCtrl->layout()->addWidget(m_inverted);
    static_cast<QHBoxLayout *>(frameCtrl->layout())->addStretch();

    m_frameLight = addFrame(QStringLiteral("frameLight"), tr("亮灯："));
    m_status = makeBox(m_frameLight, QStringLiteral("comboBoxStatus"), {});
    m_status->setMinimumWidth(116);
    m_frameLight->layout()->addWidget(m_status);
    m_color = new ZUILIB::ZToolButton(m_frameLight);
    m_color->setObjectName(QStringLiteral("btnClr"));
    m_color->setFixedSize(68, 23);
    m_frameLight->layout()->addWidget(m_color);
    static_cast<QHBoxLayout *>(m_frameLight->layout())->addStretch();

    m_frameMd = addFrame(QStringLiteral("frameMd"), tr("模式："));
    m_valueType = makeBox(m_frameMd, QStringLiteral("comboBoxValueType"), {tr("相对值"), tr("绝对值")});
    m_frameMd->layout()->addWidget(m_valueType);
    static_cast<QHBoxLayout *>(m_frameMd->layout())->addStretch();

    m_frameRange = addFrame(QStringLiteral("frameRange"), tr("范围： "));
    m_left = new QLabel(QStringLiteral("0"), m_frameRange);
    m_left->setObjectName(QStringLiteral("left"));
    m_left->setContentsMargins(0, 4, 0, 0);
    m_frameRange->layout()->addWidget(m_left);
    m_slider = new ZUILIB::ZDoubleSlider(m_frameRange);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setFixedWidth(240);
    m_slider->setRange(0, 100);
    m_slider->setStep(1);
    m_frameRange->layout()->addWidget(m_slider);
    m_right = new QLabel(QStringLiteral("100"), m_frameRange);
    m_right->setObjectName(QStringLiteral("right"));
    m_right->setContentsMargins(0, 4, 0, 0);
    m_frameRange->layout()->addWidget(m_right);
    static_cast<QHBoxLayout *>(m_frameRange->layout())->addStretch();

    for (QFrame *frame : m_frames)
        right->addWidget(frame);
    body->addLayout(right);
    column->addLayout(body);

    m_clear = makeClearButton(m_table);
    hideClearButton();
}

void ZMidiKeyEditWidget::fillTabs(int index)
{
    const int current = fillGroupTabs(m_tabs, {}, index);
    if (m_tabs->currentIndex() == current)
        on_tabWidget_currentChanged(current);
    else
        m_tabs->setCurrentIndex(current);
}

void ZMidiKeyEditWidget::resetEntry()
{
    m_actionId = ECID_None;
    m_entry = st_MidiInvokeConfStru();
    showEntry();
}

void ZMidiKeyEditWidget::on_tabWidget_currentChanged(int index)
{
    hideClearButton();
    resetEntry();
    const int category = groupOfTab(m_tabs, index);
    if (category < 0 || category > 2)
        return;
    m_list->setVisible(category == 1);
    m_tip->setVisible(category == 2);
    if (category != 1) {
        fillTable(category, -1);
        return;
    }
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int group : catalogue->subGroups(category))
            m_list->addItem(QStringLiteral("  ") + catalogue->subGroupName(group));
        m_list->setCurrentRow(-1);
    }
    m_list->setCurrentRow(0);
}

void ZMidiKeyEditWidget::on_listWidget_currentRowChanged(int row)
{
    hideClearButton();
    resetEntry();
    const int category = groupOfTab(m_tabs, m_tabs->currentIndex());
    const QList<int> groups = ZExternalControlDatas::instance()->subGroups(category);
    if (row >= 0 && row < groups.size())
        fillTable(category, groups.at(row));
}

void ZMidiKeyEditWidget::fillTable(int category, int group)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    const QSignalBlocker blocker(m_table);
    m_table->setRowCount(0);
    m_table->setHorizontalHeaderLabels(
        {mappingRowIndent() + (category == 2 ? tr(" 预案序号") : tr(" 指令")), tr(" 模式"), tr(" 键值")});
    m_table->setColumnWidth(0, category == 1 ? 240 : 380);
    m_table->setColumnWidth(1, category == 1 ? 160 : 170);
    for (ExternalControlID id : catalogue->actions(category, group)) {
        const st_MidiInvokeConfStru entry = manager->invokeConf(id);
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setRowHeight(row, 30);
        m_table->setItem(row, 0, new QTableWidgetItem(mappingRowIndent() + catalogue->actionName(id)));
        m_table->setItem(row, 1, new QTableWidgetItem);
        if (entry.modeSelect) {
            QComboBox *mode = makeModeComboBox(m_table, row, entry.mode, manager->studying, int(id));
            connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZMidiKeyEditWidget::onModeChanged);
        }
        auto *key = new QTableWidgetItem(ZMidiExtrnalControlManager::channelText(entry.chno));
        key->setData(Qt::UserRole, int(id));
        m_table->setItem(row, 2, key);
    }
}

QTableWidgetItem *ZMidiKeyEditWidget::keyCell() const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *cell = m_table->item(row, 2);
        if (cell && cell->data(Qt::UserRole).toInt() == m_actionId)
            return cell;
    }
    return nullptr;
}

void ZMidiKeyEditWidget::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!current)
        return;
    QTableWidgetItem *cell = m_table->item(current->row(), 2);
    if (!cell)
        return;
    m_actionId = ExternalControlID(cell->data(Qt::UserRole).toInt());
    m_entry = ZMidiExtrnalControlManager::instance()->invokeConf(m_actionId);
    if (m_entry.chno.chn == -1) {
        m_entry.chno.type = m_entry.action == 0 ? 1 : 0;
        hideClearButton();
    } else if (m_study->isChecked()) {
        placeClearButton();
    } else {
        hideClearButton();
    }
    cell->setText(ZMidiExtrnalControlManager::channelText(m_entry.chno));
    showEntry();
}

void ZMidiKeyEditWidget::showMessageType(int type)
{
    const bool cc = type == 1;
    m_frameMd->setVisible(cc);
    m_frameRange->setVisible(cc);
    m_frameLight->setVisible(!cc);
    const bool switchNote = !cc && m_entry.action == 2;
    m_lock->setVisible(switchNote);
    m_inverted->setVisible(switchNote);
    const QSignalBlocker blocker(m_key);
    const int index = m_key->currentIndex();
    m_key->clear();
    for (int n = 0; n < 128; ++n)
        m_key->addItem(cc ? ZMidiExtrnalControlManager::ccText(n) : ZMidiExtrnalControlManager::noteText(n));
    m_key->setCurrentIndex(index);
}

void ZMidiKeyEditWidget::showEntry()
{
    const QList<QObject *> boxes{m_left, m_right, m_type, m_key, m_channel, m_lock, m_inverted,
                                 m_status, m_valueType, m_slider};
    QList<QSharedPointer<QSignalBlocker>> blockers;
    for (QObject *box : boxes)
        blockers.append(QSharedPointer<QSignalBlocker>::create(box));
    m_left->setText(QString::number(m_entry.lValue));
    m_right->setText(QString::number(m_entry.rValue));
    m_type->setCurrentIndex(m_entry.chno.type);
    showMessageType(m_entry.chno.type);
    m_channel->setCurrentIndex(m_entry.chno.chn);
    m_key->setCurrentIndex(m_entry.chno.key);
    m_lock->setChecked(m_entry.lock);
    m_inverted->setChecked(m_entry.inverted);
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    m_status->clear();
    for (auto it = m_entry.statusClr.cbegin(); it != m_entry.statusClr.cend(); ++it)
        m_status->addItem(manager->statusName(it.key()), it.key());
    m_status->setCurrentIndex(0);
    m_valueType->setCurrentIndex(m_entry.valType);
    m_slider->setMinValue(m_entry.lValue);
    m_slider->setMaxValue(m_entry.rValue);
    m_slider->update();
    const auto first = m_entry.statusClr.cbegin();
    showStatusColor(first == m_entry.statusClr.cend() ? 0 : midiColorValue(first.value()));
}

void ZMidiKeyEditWidget::showStatusColor(qint64 value)
{
    const int index = int(value & 0xFFFFFFFF);
    const QString text = ZMidiExtrnalControlManager::instance()->colorOf(int(value >> 32), index);
    const QColor colour(text);
    if (colour.isValid()) {
        QPixmap square(16, 16);
        square.fill(colour);
        QPainter painter(&square);
        painter.setPen(Qt::white);
        painter.drawRect(0, 0, 15, 15);
        painter.end();
        m_color->setIcon(QIcon(square));
    } else {
        m_color->setIcon(QIcon());
    }
    m_color->setText(QStringLiteral("--%1").arg(index));
}

void ZMidiKeyEditWidget::placeClearButton()
{
    QTableWidgetItem *cell = keyCell();
    if (!cell) {
        hideClearButton();
        return;
    }
    const QRect rect = m_table->visualItemRect(cell);
    const int x = rect.x() + rect.width() - 24;
    const int y = (rect.height() - m_clear->height()) / 2 + rect.y() + HeaderHeight + 2;
    if (y < HeaderHeight)
        m_clear->move(-ClearButtonSize, -ClearButtonSize);
    else
        m_clear->move(x, y);
    m_clear->show();
    m_clear->raise();
    m_clear->setProperty("item", QVariant::fromValue(quintptr(cell)));
}

void ZMidiKeyEditWidget::hideClearButton()
{
    m_clear->move(-ClearButtonSize, -ClearButtonSize);
    m_clear->setProperty("item", QVariant::fromValue(quintptr(0)));
}

void ZMidiKeyEditWidget::onTableScrolled()
{
    if (m_clear->property("item").value<quintptr>() != 0)
        placeClearButton();
}

void ZMidiKeyEditWidget::onClearBtnClicked()
{
    if (m_clear->property("item").value<quintptr>() == 0 || !isCatalogueAction(m_actionId))
        return;
    hideClearButton();
    if (QTableWidgetItem *cell = keyCell())
        cell->setText(QString());
    m_entry.chno.chn = -1;
    showEntry();
    store();
}

void ZMidiKeyEditWidget::store()
{
    if (isCatalogueAction(m_actionId))
        ZMidiExtrnalControlManager::instance()->setInvokeConf(m_actionId, m_entry);
}

void ZMidiKeyEditWidget::warnKeyOccupied(const Channel_Midi &key)
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    manager->studyAccepting = false;
    ZTipDlg::warning(this, tr("MIDI映射"),
                     tr("键值%2已被\"%1\"指令占用！").arg(manager->bindingName(key), ZMidiExtrnalControlManager::channelText(key)),
                     ZTipDlg::Ok);
    manager->studyAccepting = m_study->isChecked();
}

void ZMidiKeyEditWidget::takeKey(const Channel_Midi &key)
{
    if (!isCatalogueAction(m_actionId))
        return;
    if (ZMidiExtrnalControlManager::instance()->isChannelOccupied(m_actionId, key)) {
        warnKeyOccupied(key);
        showEntry();
        return;
    }
    m_entry.chno = key;
    if (QTableWidgetItem *cell = keyCell())
        cell->setText(ZMidiExtrnalControlManager::channelText(key));
    if (key.chn != -1)
        placeClearButton();
    store();
}

void ZMidiKeyEditWidget::on_comboBoxCh_currentIndexChanged(int index)
{
    if (index < 0 || index > 16)
        return;
    Channel_Midi key = m_entry.chno;
    key.chn = index;
    takeKey(key);
}

void ZMidiKeyEditWidget::on_comboBoxCtrlM_currentIndexChanged(int index)
{
    if (index < 0 || index > 1)
        return;
    showMessageType(index);
    Channel_Midi key = m_entry.chno;
    key.type = index;
    const Channel_Midi before = m_entry.chno;
    takeKey(key);
    // Refused: the rows follow the key kept
    if (m_entry.chno == before && before.type != index)
        showEntry();
}

void ZMidiKeyEditWidget::on_comboBoxCtrl_currentIndexChanged(int index)
{
    if (index < 0 || index > 127)
        return;
    Channel_Midi key = m_entry.chno;
    key.key = quint8(index);
    takeKey(key);
}

void ZMidiKeyEditWidget::on_comboBoxValueType_currentIndexChanged(int index)
{
    if (index < 0 || index > 1)
        return;
    m_entry.valType = index;
    store();
}

void ZMidiKeyEditWidget::on_lock_clicked(bool checked)
{
    m_entry.lock = checked;
    store();
}

void ZMidiKeyEditWidget::on_inverted_clicked(bool checked)
{
    m_entry.inverted = checked;
    store();
}

void ZMidiKeyEditWidget::onSliderMinValueChanged(int val)
{
    m_entry.lValue = val;
    m_left->setText(QString::number(val));
    store();
}

void ZMidiKeyEditWidget::onSliderMaxValueChanged(int val)
{
    m_entry.rValue = val;
    m_right->setText(QString::number(val));
    store();
}

void ZMidiKeyEditWidget::on_comboBoxStatus_currentIndexChanged(int index)
{
    const int status = m_status->itemData(index).toInt();
    if (index < 0 || status > 18)
        return;
    const auto it = m_entry.statusClr.constFind(status);
    showStatusColor(it == m_entry.statusClr.cend() ? 0 : midiColorValue(it.value()));
}

void ZMidiKeyEditWidget::on_btnClr_clicked()
{
    const int status = m_status->currentData().toInt();
    if (m_status->currentIndex() < 0)
        return;
    auto *page = new ZMidiOutColorsWidget(m_entry.statusClr);
    const auto it = m_entry.statusClr.constFind(status);
    page->setValue(it == m_entry.statusClr.cend() ? 0 : midiColorValue(it.value()));
    ZFrameDialog dialog(tr("颜色选择"), page, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        QApplication::activeWindow());
    dialog.setMargin(20, 20, 20, 12);
    // The colours go into this page's entry: a page closed meanwhile ends the choice
    if (execFrameFor(dialog, this) != ZFrameDialog::Ok)
        return;
    const qint64 value = page->value();
    m_entry.statusClr[status] = {qint32(value & 0xFFFFFFFF), qint32(value >> 32)};
    showStatusColor(value);
    store();
}

void ZMidiKeyEditWidget::onModeChanged(int index)
{
    // The choice writes the action of its own row, which it selects
    auto *mode = qobject_cast<QComboBox *>(sender());
    if (index < 0 || index > 2 || !mode)
        return;
    const auto id = ExternalControlID(mode->property("actionId").toInt());
    if (id != m_actionId) {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (m_table->cellWidget(row, 1) == mode)
                m_table->setCurrentCell(row, 0);
        }
    }
    if (id != m_actionId)
        return;
    m_entry.mode = index;
    store();
}

void ZMidiKeyEditWidget::onStudyToggled(bool checked)
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    manager->studying = checked;
    manager->studyAccepting = checked;
    for (QFrame *frame : m_frames)
        frame->setEnabled(checked);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QWidget *mode = m_table->cellWidget(row, 1))
            mode->setEnabled(checked);
    }
    if (checked && m_entry.chno.chn != -1 && isCatalogueAction(m_actionId))
        placeClearButton();
    else
        hideClearButton();
}

void ZMidiKeyEditWidget::onChannelStudy(Channel_Midi chno)
{
    if (!m_study->isChecked() || !isCatalogueAction(m_actionId) || chno.chn == -1)
        return;
    if (chno == m_entry.chno)
        return;
    if (ZMidiExtrnalControlManager::instance()->isChannelOccupied(m_actionId, chno)) {
        warnKeyOccupied(chno);
        return;
    }
    m_entry.chno = chno;
    if (QTableWidgetItem *cell = keyCell())
        cell->setText(ZMidiExtrnalControlManager::channelText(chno));
    placeClearButton();
    showEntry();
    store();
}
