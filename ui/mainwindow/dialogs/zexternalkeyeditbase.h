#pragma once

#include "zglobal.h"

#include "zdialogcontentbase.h"

class QLabel;
class QTableWidget;

// The page of an external-control mapping editor (MIDI, DMX, OSC): the table of actions and their
// keys. This program has no external-control inputs yet, so the table stays empty and the page
// says so. GUI thread only.
class ZV_EXPORT ZExternalKeyEditBase : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZExternalKeyEditBase(const QString &kind, QWidget *parent);

    // Loads the action table of the tab; there are no actions without external-control inputs.
    void fillActions(int tab);
    QTableWidget *table() const { return m_table; }
    QLabel *note() const { return m_note; }

private:
    QTableWidget *m_table;
    QLabel *m_note;
};
