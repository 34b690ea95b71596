#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

namespace ZCMD {

// Forwarding attributes of a command class.
enum RemoteCommandAttribute {
    ToBackup = 0x01,
    ToSlave = 0x02,
    ToDisplay = 0x04,
    SyncAlways = 0x08,
    Undoable = 0x10,
    FromController = 0x20,
};

// A show operation: arguments in a parameter pack under "_key<n>", a flag word and the class's
// attributes. Tested and run on the main thread by the command manager.
class ZV_EXPORT ZCommandBase
{
public:
    static constexpr int DefaultFlags = 0x17;
    static constexpr int OutsideFlag = 0x08;

    ZCommandBase();
    // Shares the given pack as the parameter pack.
    explicit ZCommandBase(const ZDataPack &pack);
    virtual ~ZCommandBase();

    // Whether the command may run now; resolves its objects.
    virtual bool canExecute() { return true; }
    virtual void redo() = 0;
    virtual void undo() = 0;
    // What the redo step produced; empty when it did not run or produces nothing.
    virtual QVariant getResult() const { return m_result; }
    virtual int type() const = 0;
    virtual QString name() const { return QString(); }
    // Same type id and name.
    virtual bool isSame(const ZCommandBase &other) const;
    // True when this queued command absorbed the newer one of its kind.
    virtual bool merge(const QSharedPointer<ZCommandBase> &newer);
    // False only while a command received from another host runs.
    virtual bool isDirectExecution() const;
    // Relationship bits the manager forwards the command to.
    virtual int syncFlags() const;

    // A second reference to the parameter pack.
    ZDataPack pack() const { return m_pack; }
    bool isPackValid() const { return m_pack.isValid(); }
    // The parameter pack without a second reference (read it while the command lives).
    const ZDataPack &packRef() const { return m_pack; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    void setFlag(int bits, bool on);
    void setFromOutside(bool on) { setFlag(OutsideFlag, on); }
    bool isFromOutside() const { return (m_flags & OutsideFlag) != 0; }
    // True when the attributes hold every bit of mask; a zero mask matches only zero attributes.
    bool testAttribute(int mask) const;
    int commandAttributes() const { return attributes(); }

protected:
    virtual int attributes() const { return ToBackup | ToDisplay; }
    void setResult(const QVariant &result) { m_result = result; }
    // The parameter pack itself, to write arguments into.
    ZDataPack &ownPack() { return m_pack; }

private:
    ZDataPack m_pack;
    int m_flags = DefaultFlags;
    QVariant m_result;
};

using ZCommandPtr = QSharedPointer<ZCommandBase>;

} // namespace ZCMD
