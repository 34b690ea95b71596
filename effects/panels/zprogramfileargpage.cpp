#include "zprogramfileargpage.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "zanydataevent.h"
#include "zeffectpanelbase.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"

namespace zprogramfileargpage {
constexpr int MsgEffectAdded = 1295;
constexpr int MsgEffectRemoved = 1296;
constexpr int MsgEffectChanged = 1297;
constexpr int MsgFileAdded = 1298;
constexpr int MsgCurrentFile = 1003;
constexpr int ScrollTextType = 32;
} // namespace zprogramfileargpage

ZProgramFileArgPage::ZProgramFileArgPage(QWidget *parent) : QScrollArea(parent)
{
    using namespace zprogramfileargpage;
    setObjectName(QStringLiteral("ZProgramFileArgPage"));
    setWidgetResizable(true);
    auto *content = new QWidget(this);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(2, 2, 2, 2);
    m_column->setSpacing(2);
    m_column->addStretch(1);
    setWidget(content);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {MsgEffectAdded, MsgEffectRemoved, MsgEffectChanged, MsgFileAdded, MsgCurrentFile})
        engine->subscribe(this, id);
}

ZProgramFileArgPage::~ZProgramFileArgPage()
{
    ZMsgEngine::instance()->removeReceiver(this);
}

ZEffectPanelBase *ZProgramFileArgPage::panelFor(int type)
{
    if (type == zprogramfileargpage::ScrollTextType)
        return nullptr;
    if (ZEffectPanelBase *panel = m_panels.value(type, nullptr))
        return panel;
    auto *panel = new ZEffectPanelBase(type, widget());
    panel->hide();
    if (effectDefaultParams(type).isEmpty())
        panel->setHasParams(false);
    panel->setFileItem(m_file);
    m_column->insertWidget(m_column->count() - 1, panel);
    m_panels.insert(type, panel);
    return panel;
}

void ZProgramFileArgPage::reloadEffect(ZEffectPanelBase *panel)
{
    ZRenderRectBase *rect = m_file ? m_file->renderRect() : nullptr;
    ZRenderEffectObj *effect = rect ? rect->renderEffectObj(panel->type()) : nullptr;
    if (!effect)
        return;
    {
        const QSignalBlocker block(panel);
        panel->setParams(effect->getParams());
    }
    panel->setEnableChecked(effect->getEffectEnabled());
    panel->setLineEditChecked(effect->getEffectLineEdit());
}

void ZProgramFileArgPage::showEffect(int type)
{
    ZEffectPanelBase *panel = panelFor(type);
    if (!panel)
        return;
    panel->setFileItem(m_file);
    panel->show();
    if (!effectDefaultParams(type).isEmpty())
        panel->setHasParams(true);
    QString display;
    QString engine;
    if (effectNamesByType(type, display, engine))
        panel->setEffectName(display);
    panel->setEnabled(m_file != nullptr);
    reloadEffect(panel);
}

void ZProgramFileArgPage::setFileItem(ZProgramFileItemBase *file)
{
    m_file = file;
    for (ZEffectPanelBase *panel : qAsConst(m_panels)) {
        panel->setFileItem(nullptr);
        panel->hide();
    }
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    if (!rect)
        return;
    for (const QSharedPointer<ZRenderEffectObj> &effect : QList<QSharedPointer<ZRenderEffectObj>>(rect->effectObjList(true)))
        showEffect(effect->type());
}

void ZProgramFileArgPage::customEvent(QEvent *event)
{
    using namespace zprogramfileargpage;
    const int id = int(event->type());
    auto *message = dynamic_cast<ZAnyDataEvent *>(event);
    if (!message)
        return;
    if (id == MsgCurrentFile) {
        setFileItem(message->value<ZProgramFileItemBase *>(nullptr));
        return;
    }
    // Messages of other file items are not this page's
    if (!m_file || message->sender != m_file.data())
        return;
    const int type = id == MsgFileAdded ? 0 : message->value<int>(0);
    if (id == MsgEffectAdded) {
        showEffect(type);
    } else if (id == MsgEffectChanged) {
        if (ZEffectPanelBase *panel = m_panels.value(type, nullptr))
            reloadEffect(panel);
    } else if (id == MsgEffectRemoved) {
        if (ZEffectPanelBase *panel = m_panels.value(type, nullptr)) {
            panel->setFileItem(nullptr);
            panel->hide();
        }
    } else if (id == MsgFileAdded) {
        ZRenderRectBase *rect = m_file->renderRect();
        if (!rect)
            return;
        for (const QSharedPointer<ZRenderEffectObj> &effect : QList<QSharedPointer<ZRenderEffectObj>>(rect->effectObjList(true)))
            if (ZEffectPanelBase *panel = m_panels.value(effect->type(), nullptr))
                panel->collapseBody();
    }
}
