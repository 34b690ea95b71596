#include "ztimecodetoolbox.h"

#include <QCheckBox>
#include <QDebug>
#include <QListWidget>
#include <QVBoxLayout>

ZTimecodeToolBox::ZTimecodeToolBox(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

int ZTimecodeToolBox::addItem(const QString &text)
{
    Page page;
    page.frame = new QWidget(this);
    auto *column = new QVBoxLayout(page.frame);
    column->setContentsMargins(0, 0, 0, 0);
    page.check = new QCheckBox(text, page.frame);
    page.list = new QListWidget(page.frame);
    column->addWidget(page.check);
    column->addWidget(page.list);
    m_layout->addWidget(page.frame);
    m_pages.append(page);
    if (m_open < 0)
        m_open = m_pages.size() - 1;
    showOpenPage();
    return m_pages.size() - 1;
}

void ZTimecodeToolBox::removeItem(int index)
{
    if (index < 0 || index >= m_pages.size()) {
        qDebug() << "ZTimecodeToolBox::removeItem -> invalid index :" << index;
        return;
    }
    delete m_pages.takeAt(index).frame;
    if (m_pages.isEmpty()) {
        m_open = -1;
    } else if (m_open == index) {
        m_open = qMin(index, m_pages.size() - 1);
    } else if (m_open > index) {
        --m_open;
    }
    showOpenPage();
    if (m_useful == index) {
        m_useful = -1;
        emit usefulItemIndexChanged(-1);
    } else if (m_useful > index) {
        --m_useful;
    }
}

void ZTimecodeToolBox::setItemText(int index, const QString &text)
{
    if (index >= 0 && index < m_pages.size())
        m_pages.at(index).check->setText(text);
}

QString ZTimecodeToolBox::itemText(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).check->text() : QString();
}

QListWidget *ZTimecodeToolBox::list(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).list : nullptr;
}

bool ZTimecodeToolBox::isItemChecked(int index) const
{
    return index >= 0 && index < m_pages.size() && m_pages.at(index).check->isChecked();
}

void ZTimecodeToolBox::setUsefulItemIndex(int index)
{
    if (index < 0 || index >= m_pages.size())
        index = -1;
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i).check->setChecked(i == index);
    if (index == m_useful)
        return;
    m_useful = index;
    emit usefulItemIndexChanged(index);
}

void ZTimecodeToolBox::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_pages.size()) {
        qDebug() << "ZTimecodeToolBox::setCurrentIndex -> invalid index: " << index << " ,and size:" << m_pages.size();
        return;
    }
    m_open = index;
    showOpenPage();
}

void ZTimecodeToolBox::showOpenPage()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages.at(i).list->setVisible(i == m_open);
        m_layout->setStretchFactor(m_pages.at(i).frame, i == m_open ? 1 : 0);
    }
}
