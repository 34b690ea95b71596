#pragma once

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QComboBox;
class QWidget;

// The "音频设置" page: the audio mode and the output device of sound cards 1 to 3, chosen from
// the engine mixer's devices. Shows the stored values; reports the changed ones. GUI thread only.
class ZV_EXPORT ZGlobalAudioSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalAudioSet(QWidget *parent = nullptr);

    // Adds "SoundCardNIndex" (-100 none, -1 default, else the mixer's device index) and
    // "SoundCardNName" for each card whose choice differs from the store, then "AudioMode".
    void getChangedSettings(QVariantMap &settings);
    QComboBox *modeBox() const { return m_mode; }
    QWidget *modeRow() const { return m_modeRow; }
    // card: 0, 1 or 2.
    QComboBox *cardBox(int card) const { return m_cards[card]; }

private slots:
    void onSoundCard1IndexChanged(int index);
    void onSoundCard2IndexChanged(int index);
    void onSoundCard3IndexChanged(int index);

private:
    // The card index the box's current entry carries (-100 none, -1 "默认", else the device's).
    int cardIndexOf(const QComboBox *box) const;
    void touchMixer(int index);

    QComboBox *m_mode;
    QWidget *m_modeRow;
    QComboBox *m_cards[3];
    QString m_noneText;
    QString m_defaultText;
    QString m_defaultSuffix;
    bool m_hasDefault = false;
};
