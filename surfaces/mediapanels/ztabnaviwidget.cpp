#include "surfaces/mediapanels/ztabnaviwidget.h"

#include <QTabBar>
#include <QVariant>

#include "model/media/zmediagroup.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
constexpr int AddButtonId = 11;
constexpr int AddButtonWidth = 26;
} // namespace

ZTabNaviWidget::ZTabNaviWidget(QWidget *parent)
    : QWidget(parent), m_tabBar(new QTabBar(this)), m_addButton(new ZUILIB::ZToolButton(this))
{
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setMovable(false);
    m_addButton->QObject::setProperty("buttonID", QVariant(AddButtonId));
    ZUILIB::setButtonImageFile(m_addButton, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_add_dis_nor_hot_press.png"));
    m_addButton->setToolTip(tr("添加素材"));
    m_addButton->raise();
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        emit currentTabChanged(index);
        emit currentGroupChanged(m_groups.value(m_tabBar->tabText(index)).data());
    });
    connect(m_addButton, &QPushButton::clicked, this, &ZTabNaviWidget::addBtnClicked);
}

ZTabNaviWidget::~ZTabNaviWidget()
{
    // A page another owner deleted first is null here
    for (const QPointer<QWidget> &page : qAsConst(m_pages))
        delete page.data();
}

void ZTabNaviWidget::addTab(ZMediaGroup *group, QWidget *page)
{
    if (!group)
        return;
    const QString name = group->name();
    m_tabBar->addTab(name);
    if (page) {
        m_pages.append(page);
        page->setObjectName(name);
    }
    m_groups.insert(name, group);
}

void ZTabNaviWidget::clearTabs()
{
    const bool blocked = blockSignals(true);
    const bool barBlocked = m_tabBar->blockSignals(true);
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(m_tabBar->count() - 1);
    m_tabBar->blockSignals(barBlocked);
    blockSignals(blocked);
}

int ZTabNaviWidget::currentIndex() const
{
    return m_tabBar->currentIndex();
}

int ZTabNaviWidget::count() const
{
    return m_tabBar->count();
}

QWidget *ZTabNaviWidget::pageAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

int ZTabNaviWidget::tabOfName(const QString &name) const
{
    for (int i = 0; i < m_tabBar->count(); ++i) {
        if (m_tabBar->tabText(i) == name)
            return i;
    }
    return -1;
}

QWidget *ZTabNaviWidget::pageOf(const ZMediaNode *node) const
{
    const auto *group = qobject_cast<const ZMediaGroup *>(node);
    if (!group)
        return nullptr;
    const int tab = tabOfName(group->name());
    return tab < 0 ? nullptr : pageAt(tab);
}

ZMediaGroup *ZTabNaviWidget::groupAt(int index) const
{
    QWidget *page = pageAt(index);
    return page ? m_groups.value(page->objectName()).data() : nullptr;
}

void ZTabNaviWidget::removeTab(ZMediaGroup *group)
{
    if (!group)
        return;
    const QString name = group->name();
    const int tab = tabOfName(name);
    if (tab < 0)
        return;
    QPointer<QWidget> page;
    if (tab < m_pages.size()) {
        page = m_pages.at(tab);
        m_pages.remove(tab);
    }
    m_tabBar->removeTab(tab);
    m_groups.remove(name);
    delete page.data();
}

void ZTabNaviWidget::setAddButtonVisible(bool visible)
{
    m_addButton->setVisible(visible);
    m_addButton->setEnabled(visible);
}

void ZTabNaviWidget::selectTab(int index)
{
    if (index < 0 || index >= m_tabBar->count())
        return;
    m_tabBar->setCurrentIndex(index);
    emit currentTabChanged(m_tabBar->currentIndex());
}

void ZTabNaviWidget::selectTabByName(const QString &text)
{
    const int tab = tabOfName(text);
    if (tab >= 0)
        m_tabBar->setCurrentIndex(tab);
}

QString ZTabNaviWidget::tabText(int index) const
{
    return m_tabBar->tabText(index);
}

void ZTabNaviWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tabBar->setGeometry(rect());
    m_addButton->setGeometry(width() - AddButtonWidth, 0, AddButtonWidth, height());
    m_addButton->raise();
}
