#pragma once

#include <memory>
#include <vector>

#include "model/stage/imonitorcontainer.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zetamonitoritem.h"

namespace stagetest {

// The launcher's part: owns the items.
class TestContainer : public IMonitorContainer
{
public:
    ZMonitorItem *createMonitor(const st_MonitorInfoStru &info) override
    {
        auto *item = MonitorAllocator(info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid);
        item->setInfo(info);
        monitorItems.emplace_back(item);
        return item;
    }
    bool removeMonitor(ZMonitorItem *monitor) override { return take(monitorItems, monitor); }
    ZMonitorItem *createScreen(const st_MonitorInfoStru &info) override
    {
        const QString guid = info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid;
        ZScreenItem *item = nullptr;
        if (const auto *zeta = dynamic_cast<const st_ZetaMonitorInfoStru *>(&info)) {
            auto *zetaItem = new ZetaMonitorItem(guid);
            zetaItem->setInfo(info);
            zetaItem->getZetaMonitorInfoPtr()->cardType = zeta->cardType;
            zetaItem->bindZetaOutput(zeta->cardID, zeta->portID);
            item = zetaItem;
        } else {
            item = new ZScreenItem(guid);
            item->setInfo(info);
        }
        screenItems.emplace_back(item);
        return item;
    }
    bool removeScreen(ZMonitorItem *screen) override { return take(screenItems, screen); }
    QList<ZMonitorItem *> monitors() const override { return listOf(monitorItems); }
    QList<ZMonitorItem *> screens() const override { return listOf(screenItems); }
    int screenLayer(ZMonitorItem *screen) const override { return screens().indexOf(screen); }
    void setScreenLayers(const QStringList &guids) override { layers = guids; }
    QVector<st_DisplayOutputStru> displayOutputRecords() const override { return outputs; }
    void setChangeCallback(const std::function<void()> &callback) override { onChange = callback; }
    void refreshItems() override { ++refreshes; }

    std::vector<std::unique_ptr<ZMonitorItem>> monitorItems;
    std::vector<std::unique_ptr<ZMonitorItem>> screenItems;
    QStringList layers;
    QVector<st_DisplayOutputStru> outputs;
    std::function<void()> onChange;
    int refreshes = 0;

private:
    static bool take(std::vector<std::unique_ptr<ZMonitorItem>> &items, ZMonitorItem *item)
    {
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->get() == item) {
                items.erase(it);
                return true;
            }
        }
        return false;
    }
    static QList<ZMonitorItem *> listOf(const std::vector<std::unique_ptr<ZMonitorItem>> &items)
    {
        QList<ZMonitorItem *> list;
        for (const auto &item : items)
            list << item.get();
        return list;
    }
};

// One local output over that canvas area with one open screen filling it: the monitor manager's
// monitors while the object lives.
struct OneOutputOnCanvas
{
    explicit OneOutputOnCanvas(const QRectF &area)
    {
        ZMonitorManager::instance()->setMonitorSet(&container);
        st_MonitorInfoStru display;
        display.posInSrceenMangeDlg = pointRectFromRect(area);
        display.position = display.posInSrceenMangeDlg;
        container.createMonitor(display);
        container.createScreen(display);
    }
    ~OneOutputOnCanvas() { ZMonitorManager::instance()->setMonitorSet(nullptr); }
    OneOutputOnCanvas(const OneOutputOnCanvas &) = delete;
    OneOutputOnCanvas &operator=(const OneOutputOnCanvas &) = delete;

    TestContainer container;
};

} // namespace stagetest
