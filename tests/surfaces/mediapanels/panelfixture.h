#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <any>
#include <memory>

#include "../../model/media/mediafixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvmessagelog.h"

class ZMediaItemBase;
class ZMediaLibWidget;
class ZMediaListContainer;
class ZMediaListItemWidget;
class ZOfficeMedia;

namespace paneltest {

// The media item lists that the 1612 messages of a log carried, in arrival order (an empty list for
// one posted in another form).
template <int... Ids>
QList<QList<ZMediaItemBase *>> revealed(const zvtest::MessageLog<Ids...> &log)
{
    QList<QList<ZMediaItemBase *>> lists;
    for (const auto &items : log.template of<ZMsg::RevealItems>())
        lists.append(items.value_or(QList<ZMediaItemBase *>()));
    return lists;
}

// Answers the next message box with the button once it is up, keeping its title and texts.
void answerNextBox(QStringList *seen, int button);

// Records the argument packs of the commands of one type id that are built from packs, then
// hands each to the class registered before (when there is one), so the command still runs.
class CommandPacks
{
public:
    explicit CommandPacks(int typeId);
    ~CommandPacks();
    int count() const { return m_packs.size(); }
    // A positional argument of the call (calls in order).
    QVariant arg(int call, int position) const;
    // A GUID-list argument of the call.
    QStringList guidList(int call, int position) const;

private:
    int m_type;
    ZCMD::CommandFactory m_previous;
    bool m_hadPrevious;
    QList<ZDataPack> m_packs;
};

// The library of LibraryTest with a list view of 800 x 600 in extended selection.
class ListViewTest : public mediatest::LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A PDF item of a picture made by ffmpeg, in the media group.
    ZOfficeMedia *addPdf(const QString &name);
    // The row of the item in the shown media group, selected alone.
    ZMediaListItemWidget *rowOf(ZMediaItemBase *item);
    // The item that a media command of that kind added to the media group under a new GUID; null
    // when it added none.
    template <class Item, class Command, class... Args>
    Item *added(Args... args)
    {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new Command(guid, media, args...)));
        return dynamic_cast<Item *>(manager->findItem(guid));
    }

    std::unique_ptr<ZMediaListContainer> view;
};

// A view of a group without items of its own: the base's rules alone.
class BareView : public ZMediaContainerBase
{
public:
    using ZMediaContainerBase::ZMediaContainerBase;
    bool addMediaItem(ZMediaNode *) override { return false; }
    bool removeMediaItem(ZMediaItemBase *) override { return false; }
    bool insertNode(ZMediaNode *) override { return false; }
    bool takeNode(ZMediaNode *) override { return false; }
    bool updateMediaItem(ZMediaNode *) override { return false; }
    void selectMediaItems(const QList<ZMediaItemBase *> &) override {}
    void selectMediaItem(ZMediaNode *) override {}
    void setSelectedMediaItems(const QList<ZMediaNode *> &) override {}
    bool setGroup(ZMediaGroup *group, const ItemFilter &filter) override
    {
        m_group = group;
        m_itemFilter = filter;
        return group != nullptr;
    }
    bool removeGroup(ZMediaGroup *) override { return false; }
    void moveMediaItem(ZMediaNode *, int) override {}
};

// The library panel shown on the real library, a project open, thumbnails of the first size.
class LibraryPanelTest : public mediatest::LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ZMediaLibWidget> panel;
};

} // namespace paneltest
