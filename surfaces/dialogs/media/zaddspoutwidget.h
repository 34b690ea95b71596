#pragma once

#include <QWidget>

#include "model/media/st_spoutsenderstru.h"
#include "base/core/zglobal.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class SPOUTLIBRARY;
namespace ZUILIB {
class ZToolButton;
}

// Body of the dialog that picks one of the machine's Spout senders and names the Spout item
// that receives it. Main thread.
class ZV_EXPORT ZAddSpoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAddSpoutWidget(QWidget *parent = nullptr);
    ~ZAddSpoutWidget() override;
    // The selected sender's name and size with the item's name (the name box trimmed, or the
    // next default name); all empty without a selected cell.
    st_SpoutSenderStru selectedSender() const;
    QLineEdit *nameEdit() const { return m_name; }
    QTableWidget *senderTable() const { return m_table; }

public slots:
    // Lists the senders running now, one row each, and six rows at least.
    void refreshSenders();

private:
    QLineEdit *m_name;
    QTableWidget *m_table;
    ZUILIB::ZToolButton *m_refresh;
    SPOUTLIBRARY *m_library;
};
