#pragma once

#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <tuple>

#include "base/common/widgets/createinstance.h"
#include "base/core/zglobal.h"

class QMenu;
class QPainter;
class ZFreeLayoutItem;
class ZUniqueName;

// The frame of the play page in which every panel is a freely placed window. It owns the list of
// managed panels, knows the current one, keeps the real-time and pre-edit default placements and
// the operator's named layouts, follows its size and stores everything as one string in the
// setting "WindowLayout" ("Lumen:1.8:" + Base64). One instance per process. GUI thread only.
class ZV_EXPORT ZFreeLayoutWidget : public QFrame, public CreateInstance<ZFreeLayoutWidget>
{
    Q_OBJECT

public:
    // Option bits of the constructor.
    enum Option { LimitMouse = 1, RelativeRelayout = 2 };
    // A default placement: relative rectangle (or pixels), visible, locked.
    using Placement = std::tuple<QRectF, bool, bool>;

    explicit ZFreeLayoutWidget(int options = 0, QWidget *parent = nullptr);
    ~ZFreeLayoutWidget() override;

    // Wraps content in a new managed panel with its two default placements.
    ZFreeLayoutItem *addChild(const QString &title, QWidget *content, const Placement &realTimeDefault,
                              const Placement &preEditDefault);
    // Wraps content in an unmanaged panel over the layout (placed by fractions of its size).
    ZFreeLayoutItem *addFloatChild(const QString &title, QWidget *content, const QRectF &rect);
    QList<ZFreeLayoutItem *> items() const { return m_items; }
    // The managed panel at index; null outside the list.
    ZFreeLayoutItem *freeLayoutItem(int index) const;
    ZFreeLayoutItem *currentItem() const { return m_currentItem; }
    // Makes a panel current and raises it; null is stored without raising.
    void setCurrentItem(ZFreeLayoutItem *item);
    // Whether the operator sees any part of a managed panel: shown and not wholly covered by the
    // panels stacked above it.
    bool isInSight(const ZFreeLayoutItem *item) const;
    // The shown managed panels with the same rectangle as item, in panel order; empty for a hidden one.
    QList<ZFreeLayoutItem *> slotOf(const ZFreeLayoutItem *item) const;
    // Shows the panel, raises it above the panels it shares its place with and makes it current.
    void bringToFront(ZFreeLayoutItem *item);
    // Gives every panel that shares its rectangle with others the tabs of that group.
    void updateSlotTabs();
    QStringList layoutNames() const { return m_layoutNames; }
    // The saved placements by name.
    QMap<QString, QByteArray> savedLayouts() const { return m_savedLayouts; }
    // "自定义布局" followed by the first number whose name is not taken.
    QString uniqueName() const;
    bool limitMouse() const { return m_options & LimitMouse; }
    bool relativeRelayout() const { return m_options & RelativeRelayout; }

    // Applies the stored string; the real-time defaults when it is not a layout string.
    void initialize();
    // "系统布局" applies the pre-edit defaults; "实时布局"/"预编布局" their defaults unless saved;
    // another name its saved placement. An unknown name changes nothing.
    void useLayout(const QString &name);
    void useDefaultLayout();
    void usePreEditLayout();
    // Saves a placement (empty: the current one) under a name and stores the string through the
    // window-layout command; the setting's 1102 then re-applies it.
    void updateLayout(const QString &name, const QByteArray &buffer);
    // Applies the manager page's result: the names in row order, new name -> starting name.
    void refresh(const QStringList &names, const QMap<QString, QString> &renames);

    // The free-layout string and the panel buffer (34-byte records in panel order).
    QString saveToString() const;
    void loadFromString(const QString &text);
    QByteArray toBuffer() const;
    void fromBuffer(const QByteArray &buffer);

    // Adds "保存布局", "恢复布局" and "管理布局" to a menu.
    void setupMenu(QMenu *menu);
    // No effect.
    void setForePainter(const std::function<void(QPainter *)> &painter);

    // The save and manage handlers of the menu entries.
    void onSaveItem(const QString &text, const QStringList &namesAtBuild);
    void onManage();
    // The name check of the save dialog: true when the name is refused (a box tells why).
    bool refuseNewName(const QString &text, const QStringList &namesAtBuild);
    // The names the operator may not give: "实时布局", "预编布局", "系统布局".
    static QString realTimeName();
    static QString preEditName();
    static QString systemName();
    // The expression of a layout name without the refused punctuation.
    static QString nameExpression();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyDefaults(QMap<ZFreeLayoutItem *, Placement> &defaults);
    void storeString();
    void scheduleSlotTabs();

    QObject *m_forePainterTarget = nullptr;
    ZFreeLayoutItem *m_currentItem = nullptr;
    int m_options = 0;
    ZUniqueName *m_nameGenerator = nullptr;
    QMap<QString, QByteArray> m_savedLayouts;
    QStringList m_layoutNames;
    QList<ZFreeLayoutItem *> m_items;
    bool m_slotTabsPending = false;
    QMap<ZFreeLayoutItem *, Placement> m_realTimeDefaults;
    QMap<ZFreeLayoutItem *, Placement> m_preEditDefaults;
};
