#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>

#include "base/core/st_zetaport.h"
#include "base/core/zinstance.h"

namespace ZCMD {
class ZCommandAction;
}

// The Zeta device's input and output cards as the open project holds them; applies a changed
// port to the device. Main thread.
class ZV_EXPORT ZetaCardsManager : public QObject, public Instance<ZetaCardsManager>
{
    Q_OBJECT
    friend class Instance<ZetaCardsManager>;

public:
    QList<QSharedPointer<st_ZetaCardInfoStru>> &inputCards() { return m_inputCards; }
    QList<QSharedPointer<st_ZetaCardInfoStru>> &outputCards() { return m_outputCards; }

    // True when neither list holds a card.
    bool isEmpty() const { return m_inputCards.isEmpty() && m_outputCards.isEmpty(); }
    // Runs the port command for the first four ports of every input card, then of every output
    // card, without submitting; false (and nothing sent) while the device is not connected.
    bool pushPortsToDevice();
    // The command whose redo applies the port (applyPortModify with the same values).
    static QSharedPointer<ZCMD::ZCommandAction> makeZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port,
                                                                       int kind, bool apply);

    // Kind 0 an input port, 1 an output port: sends the port's block to the device and keeps the
    // record in place of the stored one of the same card and port (an output port also opens or
    // closes and names the first Zeta screen on it); with save, the device stores
    // its settings (apply: submit 4 after an input port, 2 after an output port). A port of the wrong
    // type or another kind changes nothing and answers false; true otherwise.
    bool applyPortModify(QSharedPointer<st_ZetaPort> port, int kind, bool apply);
    // Exchanges the record with the stored one of the same card and port, first match only.
    void replacePort(QSharedPointer<st_ZetaPort> &port, bool input);

    // A new "Cards" pack: one "card" per input card, then per output card.
    ZDataPack saveCards() const;
    // Both lists from the cards of a "Cards" pack (cards of another type dropped); sends 1162.
    void loadCards(ZDataPack cards);

protected:
    // 1151 (a project begins to open) and 1160 (it was closed) empty both lists.
    void customEvent(QEvent *event) override;

private:
    ZetaCardsManager();

    QList<QSharedPointer<st_ZetaCardInfoStru>> m_inputCards;
    QList<QSharedPointer<st_ZetaCardInfoStru>> m_outputCards;
};
