#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include "base/core/zinstance.h"
#include "model/stage/zomnisplit.h"

class ZDialogContentBase;

// The manager of the Omni devices: answers the split rules and EDID tests of ZOmniSplit
// (model/stage) and opens the configuration dialog. Main thread.
class ZV_EXPORT OmniManager : public QObject, public Instance<OmniManager>
{
    Q_OBJECT
    friend class Instance<OmniManager>;

public:
    // The regions of the first rule that accepts the size; empty when none does.
    QList<OmniRegion> splitRegions(const QSize &size) const;

    // EDID tests on a display's block (bytes 113 to 125 carry an Omni output's monitor name).
    // True when the block has 128 bytes or more and that text begins with "PSOmni" or "Omni".
    static bool isOmniEdid(const unsigned char *edid, int length);
    // The device name as the device spells it ("PSOmni_2"), or "Omni"; empty for no Omni block.
    static QString omniEdidName(const unsigned char *edid, int length);
    // 0 for a plain Omni, the larger of (device digit - 1) and 1 for a PSOmni; -1 for no Omni block.
    static int omniEdidIndex(const unsigned char *edid, int length);

    // Runs the Omni configuration dialog modally in a frame titled "Omni配置" with a Close button,
    // over the main window. Menu command 2090 and the screen editor's Omni button. GUI thread.
    // Nothing while no page maker is installed.
    void showOmniCfgDlg();
    // The body of the dialog lives with the device panels (surfaces/devicepanels), which install
    // its maker at start-up.
    using PageMaker = ZDialogContentBase *(*)();
    // Takes the maker over.
    static void installPageMaker(PageMaker maker);

private:
    OmniManager();
};
