#pragma once

#include <QGroupBox>
#include <QVariantMap>

#include "base/core/zglobal.h"

class QComboBox;
class QListWidget;

// The time-code settings of the "MIDI" page, in a group of their own: the source the time-code
// sequences follow ("TimeCodeMode": MTC 0, LTC 1), the MIDI input whose timecode is read
// ("MTCDeviceName"), the audio input of linear time code ("LTCDeviceName") and the MIDI outputs
// that timecode is sent to ("MTCOutDevs", names separated by commas) at the rate "MTCOutFPS"
// (rate code 0 24, 1 25, 2 29.97, 3 30 frames a second), following pre-plans or program files
// marked to send ("MTCOutObj" 0 or 1; another stored number, which sends nothing, is offered as
// "不发送"). The input and output
// lists follow the ports that come and go; a stored name whose port is absent stays listed.
// Nothing is stored while the dialog is open. GUI thread only.
class ZV_EXPORT ZTimeCodeSetBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZTimeCodeSetBox(QWidget *parent = nullptr);

    // Adds each of the six keys whose control differs from the store.
    void getChangedSettings(QVariantMap &settings) const;

    QComboBox *modeBox() const { return m_mode; }
    QComboBox *mtcInputBox() const { return m_mtcInput; }
    QComboBox *ltcInputBox() const { return m_ltcInput; }
    QListWidget *outputList() const { return m_outputs; }
    QComboBox *rateBox() const { return m_rate; }
    QComboBox *objectBox() const { return m_object; }
    // The names ticked in the output list, in its order.
    QStringList tickedOutputs() const;

private:
    // The choice's names: "无" (none) first, then the ports, then the chosen name when absent.
    static void fillChoice(QComboBox *box, const QStringList &names, const QString &chosen);
    void fillMtcInputs();
    void fillLtcInputs();
    void fillOutputs(const QStringList &ticked);

    QComboBox *m_mode;
    QComboBox *m_mtcInput;
    QComboBox *m_ltcInput;
    QListWidget *m_outputs;
    QComboBox *m_rate;
    QComboBox *m_object;
};
