#pragma once

#include "base/core/zglobal.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// One peer of a role page: the label, an address box that takes four dotted numbers 0 to 255 and
// the button "发现". The peer's connection list follows the box: empty box, empty list; a complete
// address, the box text, ":" and this host's own connection suffix; while the address is still
// incomplete the list is left as it was and the row says so (isComplete). GUI thread only.
class ZV_EXPORT ZPeerAddressRow : public QWidget
{
    Q_OBJECT

public:
    // relationship: 2 the controlled master, 4 the stand-by host. The box starts with the address
    // of the first stored connection of the relationship.
    ZPeerAddressRow(int relationship, const QString &label, const QSize &boxSize, QWidget *parent = nullptr);

    QLineEdit *addressBox() const { return m_box; }
    QLabel *label() const { return m_label; }
    // The connection list as the box makes it (0 or 1 names).
    QStringList connections() const { return m_connections; }
    // False while the box holds an address that is not yet four dotted numbers: the relationship's
    // list must then stay as it is.
    bool isComplete() const;
    // Hands the list to the network when the box is complete (or empty); logs and keeps the
    // network's list otherwise. False when nothing was handed over.
    bool applyConnections() const;

public slots:
    // Lets the user pick a host of the relationship from the network; Ok puts its address in the box.
    void onFindClicked();

private:
    void rebuildConnections();

    int m_relationship;
    QLabel *m_label;
    QLineEdit *m_box;
    QPushButton *m_find;
    QStringList m_connections;
};
