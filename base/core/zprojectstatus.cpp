#include "base/core/zprojectstatus.h"

namespace zprojectstatus {

ZProjectStatus::Queries &installed()
{
    static ZProjectStatus::Queries queries;
    return queries;
}

} // namespace zprojectstatus

namespace ZProjectStatus {

void install(const Queries &queries)
{
    zprojectstatus::installed() = queries;
}

bool isOpen()
{
    const Queries &queries = zprojectstatus::installed();
    return queries.open ? queries.open() : false;
}

bool isBusy()
{
    const Queries &queries = zprojectstatus::installed();
    return queries.busy ? queries.busy() : false;
}

int projectsMade()
{
    const Queries &queries = zprojectstatus::installed();
    return queries.made ? queries.made() : 0;
}

} // namespace ZProjectStatus
