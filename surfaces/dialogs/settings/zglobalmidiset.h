#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"

class QButtonGroup;
class QComboBox;
class QListWidget;
class ZExternalControlDevice;
class ZTimeCodeSetBox;
namespace ZUILIB {
class ZToolButton;
} // namespace ZUILIB

// The "MIDI" settings page: the channel the MIDI input listens to ("MidiAllChn", "MidiUsedChn")
// and the MIDI input and output ports, one ticked box per port. An input port opens or closes the
// moment its box is clicked (a failed open warns and unticks it); the output ports are opened or
// closed to match their boxes when the settings are collected. The lists follow the devices'
// port changes and open and close states. Beside them, the time-code settings (ZTimeCodeSetBox).
// GUI thread only.
class ZV_EXPORT ZGlobalMidiSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalMidiSet(QWidget *parent = nullptr);

    // Adds the changed time-code keys, "MidiAllChn" and, while "仅" is checked, "MidiUsedChn"
    // where they differ from the store; opens or closes the output ports whose boxes differ from their state.
    void getChangedSettings(QVariantMap &settings);

    ZUILIB::ZToolButton *allChannelsButton() const { return m_allChannels; }
    ZUILIB::ZToolButton *oneChannelButton() const { return m_oneChannel; }
    QComboBox *channelBox() const { return m_channel; }
    QListWidget *inputList() const { return m_inputs; }
    QListWidget *outputList() const { return m_outputs; }
    ZTimeCodeSetBox *timeCodeBox() const { return m_timeCode; }
    // The box of a port's row in a list; null for none.
    static ZUILIB::ZToolButton *portBox(QListWidget *list, const ECD_ID &id);

private slots:
    void midiInItemCheckBoxClicked(bool checked);
    void onMidiInDeviceChanged(ECD_Type type);
    void onMidiInDeviceOpended(ECD_Type type, ECD_ID id);
    void onMidiInDeviceClosed(ECD_Type type, ECD_ID id);
    void onMidiOutDeviceChanged(ECD_Type type);
    void onMidiOutDeviceOpended(ECD_Type type, ECD_ID id);
    void onMidiOutDeviceClosed(ECD_Type type, ECD_ID id);

private:
    // One row per port of the device, in the order of the ids, ticked when the port is open.
    void fill(QListWidget *list, ZExternalControlDevice *device, bool input);
    // The box of the port in the list of the device type ticked or not (a setting, no click).
    void tick(ECD_Type type, const ECD_ID &id, bool open);

    ZUILIB::ZToolButton *m_allChannels;
    ZUILIB::ZToolButton *m_oneChannel;
    QComboBox *m_channel;
    QButtonGroup *m_group;
    QListWidget *m_inputs;
    QListWidget *m_outputs;
    ZTimeCodeSetBox *m_timeCode = nullptr;
};
