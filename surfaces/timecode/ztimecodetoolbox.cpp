#include "surfaces/timecode/ztimecodetoolbox.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "actions/commands/cmdsetcurrentuseorder.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/timecode/ztimecodetoolboxbutton.h"

ZTimecodeToolBox::ZTimecodeToolBox(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_emptyMenu = new QMenu(this);
    m_emptyMenu->setStyleSheet(timecodeMenuStyle());
    connect(m_emptyMenu->addAction(tr("新建序列...")), &QAction::triggered, this, [this] { emit addItemAction(0); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (count() == 0)
            m_emptyMenu->popup(mapToGlobal(at));
    });
    m_pageMenu = new QMenu(this);
    m_pageMenu->setStyleSheet(timecodeMenuStyle());
    connect(m_pageMenu->addAction(tr("新建序列...")), &QAction::triggered, this,
            [this] { emit addItemAction(m_current + 1); });
}

void ZTimecodeToolBox::addItem(QWidget *content, const QString &title)
{
    content->setParent(this);
    content->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(content, &QWidget::customContextMenuRequested, this,
            [this, content](const QPoint &at) { m_pageMenu->popup(content->mapToGlobal(at)); });
    auto *header = new ZTimecodeToolBoxButton(count(), title, this);
    connect(header, &ZTimecodeToolBoxButton::buttonClicked, this, &ZTimecodeToolBox::onBtnClicked);
    connect(header, &ZTimecodeToolBoxButton::checkBoxClicked, this, &ZTimecodeToolBox::onCheckBoxClicked);
    connect(header, &ZTimecodeToolBoxButton::addItemAction, this, &ZTimecodeToolBox::addItemAction);
    connect(header, &ZTimecodeToolBoxButton::editItemAction, this, &ZTimecodeToolBox::editItemAction);
    connect(header, &ZTimecodeToolBoxButton::deleteItemAction, this, &ZTimecodeToolBox::deleteItemAction);
    auto *above = new QLabel(this);
    above->setFixedHeight(3);
    above->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    auto *below = new QLabel(this);
    below->setFixedHeight(1);
    below->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    m_layout->addWidget(above);
    m_layout->addWidget(header);
    m_layout->addWidget(below);
    m_layout->addWidget(content);
    m_aboves.append(above);
    m_buttons.append(header);
    m_belows.append(below);
    m_contents.append(content);
}

ZTimecodeToolBoxButton *ZTimecodeToolBox::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

QWidget *ZTimecodeToolBox::widget(int index) const
{
    return index >= 0 && index < count() ? m_contents.at(index) : nullptr;
}

void ZTimecodeToolBox::takePage(int index)
{
    for (QWidget *part : {static_cast<QWidget *>(m_aboves.takeAt(index)), static_cast<QWidget *>(m_buttons.takeAt(index)),
                          static_cast<QWidget *>(m_belows.takeAt(index)), m_contents.takeAt(index)}) {
        m_layout->removeWidget(part);
        part->hide();
        part->deleteLater();
    }
}

void ZTimecodeToolBox::removeItem(int index)
{
    if (index < 0 || index >= count()) {
        qDebug() << "ZTimecodeToolBox::removeItem -> invalid index :" << index;
        return;
    }
    takePage(index);
    for (int i = 0; i < count(); ++i)
        m_buttons.at(i)->setIndex(i);
    if (count() == 0) {
        m_current = -1;
    } else if (m_current == index) {
        m_current = -1;
        setCurrentIndex(qMin(index, count() - 1));
    } else if (m_current > index) {
        --m_current;
    }
    if (m_useful == index) {
        m_useful = -1;
        emit usefulItemIndexChanged(-1);
    } else if (m_useful > index) {
        --m_useful;
        emit usefulItemIndexChanged(m_useful);
    }
}

void ZTimecodeToolBox::clear()
{
    while (count() > 0)
        takePage(count() - 1);
    m_current = -1;
    m_useful = -1;
}

void ZTimecodeToolBox::setCurrentIndex(int index)
{
    if (index < 0 || index >= count()) {
        qDebug() << "ZTimecodeToolBox::setCurrentIndex -> invalid index: " << index << " ,and size:" << count();
        return;
    }
    for (int j = 0; j < count(); ++j) {
        m_buttons.at(j)->setExpanded(j == index);
        m_contents.at(j)->setVisible(j == index);
        m_layout->setStretch(4 * j + 3, j == index ? 1 : 0);
    }
    m_current = index;
}

void ZTimecodeToolBox::setUsefulItemIndex(int index)
{
    if (index < 0 || index >= count())
        index = -1;
    for (int j = 0; j < count(); ++j) {
        QCheckBox *box = m_buttons.at(j)->checkBox();
        const QSignalBlocker blocker(box);
        box->setChecked(j == index);
    }
    if (index != m_useful) {
        m_useful = index;
        emit usefulItemIndexChanged(index);
    }
}

void ZTimecodeToolBox::onBtnClicked(int index)
{
    if (index != m_current)
        setCurrentIndex(index);
}

void ZTimecodeToolBox::onCheckBoxClicked(int index, bool checked)
{
    ZCMD::executeCommand(QSharedPointer<CmdImpl::TimeCodeCommand::SetCurrentUseOrder>::create(checked ? index : -1));
}
