#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QComboBox;
class QLineEdit;
namespace ZUILIB {
class ZToolButton;
}

// The "程序设置" page of the display-mode settings: the device name, the display adapter, the cache
// folder with the clean-up of its media cache, starting with the computer and hardware decoding.
// GUI thread only.
class ZV_EXPORT ZDisplayProgramSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZDisplayProgramSet(QWidget *parent = nullptr);

    // Adds the changed keys; the hidden "AioDemandWindowAutoShow" is stored directly instead.
    void getChangedSettings(QVariantMap &settings);
    // Deletes the plain files directly inside folder + "/mediaCache" whose path lacks "MD5";
    // an empty or relative folder is left alone. Returns the number deleted.
    static int clearMediaCache(const QString &folder);

    QLineEdit *nameBox() const { return m_name; }
    QComboBox *adapterBox() const { return m_adapter; }
    QLineEdit *pathBox() const { return m_path; }
    ZUILIB::ZToolButton *selectButton() const { return m_select; }
    ZUILIB::ZToolButton *clearButton() const { return m_clear; }
    ZUILIB::ZToolButton *autoStartBox() const { return m_autoStart; }
    ZUILIB::ZToolButton *hwDecodeBox() const { return m_hwDecode; }
    ZUILIB::ZToolButton *demandWindowBox() const { return m_demandWindow; }

private:
    void onSelectFolder();

    QLineEdit *m_name;
    QComboBox *m_adapter;
    QLineEdit *m_path;
    ZUILIB::ZToolButton *m_select;
    ZUILIB::ZToolButton *m_clear;
    ZUILIB::ZToolButton *m_autoStart;
    ZUILIB::ZToolButton *m_hwDecode;
    ZUILIB::ZToolButton *m_demandWindow;
};
