#include "zmediaplaycontainer.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>

#include "zmediaplayerwidget.h"
#include "ztoolbutton.h"

ZMediaPlayContainer::ZMediaPlayContainer(QWidget *parent)
    : ZMediaContainerBase(parent), m_scrollArea(new QScrollArea(this)), m_containerArea(new QWidget),
      m_mediaLayout(new QGridLayout), m_bar(new QFrame(this)), m_slider(new QSlider(Qt::Horizontal, m_bar)),
      m_btnSub(new ZUILIB::ZToolButton(m_bar)), m_btnAdd(new ZUILIB::ZToolButton(m_bar)),
      m_addTile(new ZUILIB::ZToolButton(m_containerArea)), m_kvToggle(new ZUILIB::ZToolButton(m_addTile)),
      m_dropIndicator(new QLabel(m_containerArea))
{
}

ZMediaPlayContainer::~ZMediaPlayContainer() = default;
bool ZMediaPlayContainer::addMediaItem(ZMediaNode *) { return false; }
bool ZMediaPlayContainer::removeMediaItem(ZMediaItemBase *) { return false; }
bool ZMediaPlayContainer::updateMediaItem(ZMediaNode *) { return false; }
void ZMediaPlayContainer::selectMediaItems(const QList<ZMediaItemBase *> &) {}
void ZMediaPlayContainer::selectMediaItem(ZMediaNode *) {}
void ZMediaPlayContainer::setSelectedMediaItems(const QList<ZMediaNode *> &) {}
void ZMediaPlayContainer::clearItems() {}
bool ZMediaPlayContainer::setGroup(ZMediaGroup *group, const ItemFilter &filter)
{
    m_group = group;
    m_itemFilter = filter;
    return group != nullptr;
}
void ZMediaPlayContainer::moveMediaItem(ZMediaNode *, int) {}
void ZMediaPlayContainer::setTileSize(int width, int height)
{
    m_tileWidth = width;
    m_tileHeight = height;
}
void ZMediaPlayContainer::relayout() {}
void ZMediaPlayContainer::removeTile(ZMediaPlayerWidget *) {}
ZMediaPlayerWidget *ZMediaPlayContainer::tileOf(const ZMediaNode *) const { return nullptr; }
ZMediaPlayerWidget *ZMediaPlayContainer::tileAt(const QPoint &) const { return nullptr; }
QPoint ZMediaPlayContainer::cellOf(QWidget *) const { return QPoint(-1, -1); }
bool ZMediaPlayContainer::isInternalMove(const QMimeData *) const { return false; }
void ZMediaPlayContainer::checkModifiers() {}
void ZMediaPlayContainer::setKeyStateQuery(const KeyStateQuery &) {}
void ZMediaPlayContainer::onAddResourceLabelClicked() {}
void ZMediaPlayContainer::onItemPlay() {}
void ZMediaPlayContainer::onItemReleaseChoose(bool) {}
void ZMediaPlayContainer::onItemReleased() {}
void ZMediaPlayContainer::onLayoutSizeAdd() {}
void ZMediaPlayContainer::onLayoutSizeSub() {}
void ZMediaPlayContainer::onSliderValueChanged(int) {}
void ZMediaPlayContainer::setThumbViewSliderVisible(bool visible) { m_bar->setVisible(visible); }
bool ZMediaPlayContainer::eventFilter(QObject *watched, QEvent *event) { return ZMediaContainerBase::eventFilter(watched, event); }
void ZMediaPlayContainer::timerEvent(QTimerEvent *) {}
void ZMediaPlayContainer::customEvent(QEvent *) {}
void ZMediaPlayContainer::resizeEvent(QResizeEvent *event) { ZMediaContainerBase::resizeEvent(event); }
void ZMediaPlayContainer::contextMenuEvent(QContextMenuEvent *) {}
void ZMediaPlayContainer::dragMoveEvent(QDragMoveEvent *) {}
void ZMediaPlayContainer::dragLeaveEvent(QDragLeaveEvent *) {}
void ZMediaPlayContainer::dropEvent(QDropEvent *event) { ZMediaContainerBase::dropEvent(event); }
void ZMediaPlayContainer::showEvent(QShowEvent *event) { ZMediaContainerBase::showEvent(event); }
