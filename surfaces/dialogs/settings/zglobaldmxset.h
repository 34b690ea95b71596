#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QComboBox;

// The "DMX" settings page: the Art-Net subnet and universe the DMX input accepts and a channel
// offset. Shows the stored values; reports the changed ones. GUI thread only.
class ZV_EXPORT ZGlobalDmxSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalDmxSet(QWidget *parent = nullptr);

    // Adds "DMXSubNet", "DMXUniverse" and "DMXCHOFFSET" where the box differs from the store.
    void getChangedSettings(QVariantMap &settings);
    QComboBox *subNetBox() const { return m_subNet; }
    QComboBox *universeBox() const { return m_universe; }
    QComboBox *offsetBox() const { return m_offset; }

private:
    QComboBox *m_subNet;
    QComboBox *m_universe;
    QComboBox *m_offset;
};
