#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include "base/core/zglobal.h"
#include "model/stage/zstageitem.h"

class ZProgramItem;
class ZTimeCanvasWidget;
class ZTimeLineProgram;

// The mirror of one stage: the programs of data type 1 opened on it (1253, 1252), its main
// program, the current program (2113) and the row order (1300). Owns its program mirrors and
// announces them; its widget, made by the window, stays in the window's layout. Main thread.
class ZV_EXPORT ZTimeLineCanvas : public QObject
{
    Q_OBJECT

public:
    ZTimeLineCanvas(ZStageItem *stage, QObject *parent = nullptr);
    ~ZTimeLineCanvas() override;

    ZStageItem *stage() const { return m_stage; }
    // The list of program panels the window made for the mirror.
    ZTimeCanvasWidget *widget() const { return m_widget; }
    void setWidget(ZTimeCanvasWidget *widget) { m_widget = widget; }
    ZProgramItem *mainProgram() const { return m_mainProgram; }
    ZTimeLineProgram *currentProgram() const { return m_currentProgram; }
    const QMap<ZProgramItem *, ZTimeLineProgram *> &programs() const { return m_programs; }
    ZTimeLineProgram *programOf(ZProgramItem *program) const { return m_programs.value(program); }
    // Removes every mirrored program but keep through the remove command.
    void removeOtherPrograms(ZTimeLineProgram *keep);

public slots:
    void addProgramDone(ZProgramItem *program);
    void removeProgramDone(ZProgramItem *program);

signals:
    // A new program mirror; its panel is made and listed on top.
    void programAdded(ZTimeLineProgram *program);
    // The mirror's panel leaves the list; the mirror goes right after.
    void programRemoved(ZTimeLineProgram *program);
    // The two panels change places in the list.
    void programsSwapped(ZTimeLineProgram *a, ZTimeLineProgram *b);
    // The program's panel shows it current or not.
    void programActivated(ZTimeLineProgram *program, bool active);
    // The main program's close button shows or hides.
    void closeButtonShown(ZTimeLineProgram *program, bool shown);

protected:
    void customEvent(QEvent *event) override;

private:
    void updateCloseButton();

    ZTimeCanvasWidget *m_widget = nullptr;
    QPointer<ZStageItem> m_stage;
    ZProgramItem *m_mainProgram = nullptr;
    ZTimeLineProgram *m_currentProgram = nullptr;
    QMap<ZProgramItem *, ZTimeLineProgram *> m_programs;
};
