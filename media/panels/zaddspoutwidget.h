#pragma once

#include <QWidget>

#include "st_spoutsenderstru.h"
#include "zglobal.h"

class QLineEdit;
class ZSourceSizeFields;

// The Spout sender to add: sender name, display name and size.
class ZV_EXPORT ZAddSpoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAddSpoutWidget(QWidget *parent = nullptr);
    // The chosen sender (path: sender name; name: display name, the sender name when empty);
    // an empty path when no sender is named.
    st_SpoutSenderStru selectedSource() const;
    QLineEdit *senderEdit() const { return m_sender; }
    QLineEdit *nameEdit() const { return m_name; }
    ZSourceSizeFields *sizeFields() const { return m_size; }

private:
    QLineEdit *m_sender;
    QLineEdit *m_name;
    ZSourceSizeFields *m_size;
};
