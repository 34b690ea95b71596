#include "drivers/devices/zetacardsmanager.h"
#include "drivers/devices/zdriversdevicesinit.h"

#include "base/core/izetacards.h"

#include "actions/commands/cmdzetacardportmodify.h"
#include "base/core/zcommandmanager.h"
#include "platform/zetafunc/zetafunc.h"
#include "model/stage/zetamonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/devices/zetamanager.h"

namespace zetacardsmanager {
constexpr int PortsPushedPerCard = 4;
} // namespace zetacardsmanager

ZetaCardsManager::ZetaCardsManager()
{
    autoRelease = true;
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectCreating);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectCloseDone);
}

void ZetaCardsManager::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::ProjectCreating || id == ZMsg::ProjectCloseDone) {
        m_inputCards.clear();
        m_outputCards.clear();
    }
}

QSharedPointer<ZCMD::ZCommandAction> ZetaCardsManager::makeZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port,
                                                                              int kind, bool apply)
{
    return QSharedPointer<ZCMD::ZCommandAction>(new CmdImpl::Monitor::ZetaCardPortModify(port, kind, apply));
}

bool ZetaCardsManager::pushPortsToDevice()
{
    if (!ZetaManager::instance()->isConnected())
        return false;
    // Copies: a command exchanges the stored record with its own
    const QList<QSharedPointer<st_ZetaCardInfoStru>> inputs = m_inputCards;
    const QList<QSharedPointer<st_ZetaCardInfoStru>> outputs = m_outputCards;
    for (int kind = 0; kind < 2; ++kind) {
        for (const QSharedPointer<st_ZetaCardInfoStru> &card : kind == 0 ? inputs : outputs) {
            const QList<QSharedPointer<st_ZetaPort>> ports = card->ports.mid(0, zetacardsmanager::PortsPushedPerCard);
            for (const QSharedPointer<st_ZetaPort> &port : ports) {
                if (port)
                    ZCMD::executeCommand(makeZetaCardPortModify(port, kind, false));
            }
        }
    }
    return true;
}

bool ZetaCardsManager::applyPortModify(QSharedPointer<st_ZetaPort> port, int kind, bool apply)
{
    IZetaFunc *device = ZetaManager::instance()->funcObject();
    if (kind == 0) {
        auto *input = dynamic_cast<st_ZetaInputPortInfo *>(port.data());
        if (!input)
            return false;
        const QVector<qint32> block = input->deviceBlock();
        if (device)
            device->setInputPortInfo(input->iCard, input->iPort, block.constData());
        replacePort(port, true);
        if (apply && device)
            device->submit(Zeta::SubmitInputPort);
    } else if (kind == 1) {
        auto *output = dynamic_cast<st_ZetaOutputPortInfo *>(port.data());
        if (!output)
            return false;
        if (!output->bSetValidRect) {
            output->m_iValidWidth = 0;
            output->m_iValidHeight = 0;
        }
        const QVector<qint32> block = output->deviceBlock();
        if (device)
            device->setOutputPortInfo(output->iCard, output->iPort, block.constData());
        // The screen shown on that port follows it
        for (ZMonitorItem *screen : ZetaMonitorManager::instance()->screenList()) {
            auto *zeta = qobject_cast<ZetaMonitorItem *>(screen);
            if (zeta && zeta->getZetaMonitorInfoPtr()->cardID == output->iCard
                && zeta->getZetaMonitorInfoPtr()->portID == output->iPort) {
                zeta->getInfo().bClosed = !output->m_bEnableOutput;
                zeta->getInfo().name = output->sDisplayName;
                break;
            }
        }
        replacePort(port, false);
        if (apply && device)
            device->submit(Zeta::SubmitOutputPort);
    } else {
        return false;
    }
    return true;
}

void ZetaCardsManager::replacePort(QSharedPointer<st_ZetaPort> &port, bool input)
{
    if (!port)
        return;
    for (const QSharedPointer<st_ZetaCardInfoStru> &card : input ? m_inputCards : m_outputCards) {
        for (QSharedPointer<st_ZetaPort> &stored : card->ports) {
            if (stored && stored->iCard == port->iCard && stored->iPort == port->iPort) {
                stored.swap(port);
                return;
            }
        }
    }
}

ZDataPack ZetaCardsManager::saveCards() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("Cards"));
    for (const auto *list : {&m_inputCards, &m_outputCards}) {
        for (const QSharedPointer<st_ZetaCardInfoStru> &card : *list) {
            ZDataPack child;
            child.setName(QStringLiteral("card"));
            card->pack(child);
            pack.appendChild(child);
        }
    }
    return pack;
}

void ZetaCardsManager::loadCards(ZDataPack cards)
{
    m_inputCards.clear();
    m_outputCards.clear();
    for (const ZDataPack &child : cards.children()) {
        auto card = QSharedPointer<st_ZetaCardInfoStru>::create();
        card->unpack(child);
        if (card->iCardType == 0)
            m_inputCards.append(card);
        else if (card->iCardType == 1)
            m_outputCards.append(card);
    }
    zmsg::post<ZMsg::ZetaCardsLoaded>(nullptr, false);
}

namespace {
// What the code below the device layer reaches of the cards: the manager's, made on first use.
class ManagerZetaCards : public IZetaCards
{
public:
    QList<QSharedPointer<st_ZetaCardInfoStru>> inputCards() override
    {
        return ZetaCardsManager::instance()->inputCards();
    }
    ZDataPack saveCards() override { return ZetaCardsManager::instance()->saveCards(); }
    void loadCards(const ZDataPack &cards) override { ZetaCardsManager::instance()->loadCards(cards); }
    bool applyPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save) override
    {
        return ZetaCardsManager::instance()->applyPortModify(port, kind, save);
    }
};

} // namespace

void installZetaCardsPart()
{
    installZetaCards(new ManagerZetaCards);
}
