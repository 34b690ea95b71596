#include "drivers/devices/st_commoncmdlet.h"

#include "base/core/zsafeobjectregistry.h"

namespace CentralControl {

bool st_CommonCmdLet::isPackage() const
{
    const CmdLetPtr up = parent.toStrongRef();
    return nodeType == 0 && up && up->parent.toStrongRef();
}

bool st_CommonCmdLet::isTopGroup() const
{
    const CmdLetPtr up = parent.toStrongRef();
    return nodeType == 0 && up && !up->parent.toStrongRef();
}

int st_CommonCmdLet::row() const
{
    const CmdLetPtr up = parent.toStrongRef();
    if (!up)
        return -1;
    for (int i = 0; i < up->children.size(); ++i) {
        if (up->children.at(i).data() == this)
            return i;
    }
    return -1;
}

CmdLetPtr createCmdLet(const QString &name, int nodeType, const CmdLetPtr &parent, int row)
{
    CmdLetPtr node(new st_CommonCmdLet);
    node->name = name;
    node->nodeType = nodeType;
    node->guid = ZSafeObjectRegistry::createGuid();
    node->parent = parent;
    if (parent) {
        if (row < 0 || row > parent->children.size())
            parent->children.append(node);
        else
            parent->children.insert(row, node);
    }
    return node;
}

} // namespace CentralControl
