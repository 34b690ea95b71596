#pragma once

#include <QList>
#include <QPointer>

#include "model/show/zprogramitem.h"

class IZetaFunc;
class ZProgramFileItemBase;
namespace Zeta {
struct ZetaWindowInfo;
}

// A program that also mirrors its file items onto the Zeta device as device windows and passes
// play and pause to the device, while its device sync flag is set. Main thread.
class ZV_EXPORT ZetaProgramItem : public ZProgramItem
{
    Q_OBJECT

public:
    ZetaProgramItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZetaProgramItem() override;

    // Where the programs find the device's function object (the Zeta device manager, which
    // installs itself at start-up); no device while none is installed.
    static void setDeviceSource(IZetaFunc *(*source)());

    bool zetaSync() const { return m_zetaSync; }
    void setZetaSync(bool on) { m_zetaSync = on; }
    // Opens a device window for every file item, in file order; true.
    bool write2Zeta();
    // 1 on the pre-edit-side Zeta stage, 0 on any other stage.
    int zetaWinMode() const;
    // The file item's window index on the side stage; -1 without a file item.
    int windowIndexOf(ZProgramFileItemBase *file) const;

    int play(qint64 clock) override;
    // Pauses the device and the engine program; a Zeta program's stop is a pause.
    int pause(qint64 clock) override;
    int stop(qint64 clock) override;
    // Places the file item and, with device sync on and outside an output switch, gives it a
    // device window; the base's result.
    bool addProgFile(ZProgramLayerItem *layer, ZProgramFileItemBase *file, bool flag) override;

protected:
    void customEvent(QEvent *event) override;

private:
    bool openZetaWindow4ProgFile(ZProgramFileItemBase *file);
    void changeWindowProperty4Zeta(ZProgramFileItemBase *file);
    void zetaWindowCutInfo(ZProgramFileItemBase *file, int &left, int &up, int &right, int &down) const;
    bool fillWindow(ZProgramFileItemBase *file, Zeta::ZetaWindowInfo &window) const;
    void watchFile(ZProgramFileItemBase *file, bool watch);
    bool ownsFile(ZProgramFileItemBase *file) const;

    bool m_zetaSync = true;
    QList<ZProgramFileItemBase *> m_pending;
};
