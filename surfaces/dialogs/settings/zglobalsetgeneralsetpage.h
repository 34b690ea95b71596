#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLineEdit;
class QPushButton;
namespace ZUILIB {
class ZToolButton;
}

// The "常规设置" page: output slogan, file-cache folder, transition length, black-out behaviour
// and the pre-plan confirmations; also clears the file cache here and on chosen related hosts.
// Shows the stored values; reports the changed ones. GUI thread only.
class ZV_EXPORT ZGlobalSetGeneralSetPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalSetGeneralSetPage(QWidget *parent = nullptr);

    // Adds each key whose control differs from the value stored now; writes nothing.
    void getChangedSettings(QVariantMap &settings);
    // The process-wide pre-plan tips flag: false at start, never stored.
    static bool prePlanTipsMode();

    QLineEdit *sloganEdit() const { return m_slogan; }
    QLineEdit *pathEdit() const { return m_path; }
    QPushButton *selectButton() const { return m_select; }
    QPushButton *clearButton() const { return m_clear; }
    QDoubleSpinBox *effectTimeBox() const { return m_effectTime; }
    // The check box of a bool key, null for another key.
    ZUILIB::ZToolButton *checkBoxOf(const QString &key) const;
    QCheckBox *tipsModeBox() const { return m_tipsMode; }
    QFrame *hiddenFrame() const { return m_hiddenFrame; }

public slots:
    // state 2 (checked) sets the pre-plan tips flag, any other clears it.
    void onCheckBoxValueChanged(int state);

private:
    void onSelectFolder();
    // Clears this host's cache at once without related hosts; otherwise asks which hosts.
    void onClearCache();
    void clearOwnCache();

    QLineEdit *m_slogan;
    QLineEdit *m_path;
    QPushButton *m_select;
    QPushButton *m_clear;
    QDoubleSpinBox *m_effectTime;
    // The bool keys' boxes, in the order they are collected.
    QList<QPair<QString, ZUILIB::ZToolButton *>> m_checks;
    QFrame *m_hiddenFrame;
    QCheckBox *m_waterMark;
    QCheckBox *m_tipsMode;
};
