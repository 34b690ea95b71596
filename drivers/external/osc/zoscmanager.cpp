#include "drivers/external/osc/zoscmanager.h"

#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "drivers/external/osc/oscmessage.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "drivers/external/zexternalcontrolfiles.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zorvanecategory.h"
#include "model/project/document/zprojectmanager.h"

namespace zoscmanager {

const QString FileName = QStringLiteral("/ExternalControlConf_OSC");
const QString Device = QStringLiteral("OSC");
const QString Version = QStringLiteral("1.0");

struct BuiltIn
{
    int id;
    const char *address;
    int action;
    int mode;
    bool modeSelect;
    int range;
};

const BuiltIn Fixed[] = {
    {ECID_GlobalPlay, "/osc/play/Globalplay", 2, 0, true, 100},
    {ECID_GlobalStop, "/osc/play/GlobalStop", 1, 0, true, 100},
    {ECID_GlobalVolume, "/osc/play/GlobalVolume", 0, 1, false, 100},
    {ECID_GlobalMute, "/osc/play/GlobalMute", 2, 1, false, 100},
    {ECID_FileTraverse, "/osc/play/FileTraverse", 1, 0, false, 100},
    {ECID_CurrentFilePlay, "/osc/play/CurrentFilePlay", 2, 0, false, 100},
    {ECID_PVWtoPGM, "/osc/PVWtoPGM", 1, 0, false, 100},
    {ECID_CanvasSwitch, "/osc/CanvasSwitch", 1, 0, false, 100},
    {ECID_CallRed, "/osc/CallRed", 1, 0, true, 100},
    {ECID_CallGreen, "/osc/CallGreen", 1, 0, true, 100},
    {ECID_CallYellow, "/osc/CallYellow", 1, 0, true, 100},
    {ECID_Update, "/osc/Update", 1, 0, false, 100},
    {ECID_GlobalLock, "/osc/GlobalLock", 2, 0, false, 100},
    {ECID_Black, "/osc/Black", 2, 1, false, 100},
    {ECID_StrobeFrequency, "/osc/Effect/Strobe/frequency", 0, 0, true, 100},
    {ECID_StrobeSwitch, "/osc/Effect/Strobe/switch", 2, 0, true, 100},
    {ECID_AutoScaleFrequency, "/osc/Effect/Auto-scale/frequency", 0, 0, true, 50},
    {ECID_AutoScaleSwitch, "/osc/Effect/Auto-scale/switch", 2, 0, true, 100},
    {ECID_AutoMoveSwitch, "/osc/Effect/Auto-Move/switch", 2, 0, true, 100},
    {ECID_AutoMoveFrequency, "/osc/Effect/Auto-Move/frequency", 0, 0, true, 50},
    {ECID_PreGroup, "/osc/Plan/PreGroup", 1, 0, false, 100},
    {ECID_NextGroup, "/osc/Plan/NextGroup", 1, 0, false, 100},
    {ECID_PrePlan, "/osc/Plan/PrePlan", 1, 0, true, 100},
    {ECID_NextPlan, "/osc/Plan/NextPlan", 1, 0, true, 100},
};

int clampToInt(double value)
{
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

// '[...]' at p (the '['); moves p to the character the common step passes over
bool matchSet(const QByteArray &pattern, int &p, char ch)
{
    const int close = pattern.indexOf(']', p + 1);
    if (close < 0)
        return false;
    const bool negated = p + 1 < close && pattern.at(p + 1) == '!';
    const int start = p + 1 + (negated ? 1 : 0);
    if (start + 2 < close && pattern.at(start + 1) == '-') {
        const signed char x = pattern.at(start);
        const signed char y = pattern.at(start + 2);
        const bool outside = static_cast<signed char>(ch) < x || static_cast<signed char>(ch) > std::max(x, y);
        if (outside != negated)
            return false;
        p = start + 3;
        return true;
    }
    const QByteArray list = pattern.mid(start, close - start);
    if (!list.isEmpty() && list.contains(ch) == negated)
        return false;
    p = close;
    return true;
}

// '{a,b}' at p (the '{'); moves p past the '}' and n past the alternative taken
bool matchAlternatives(const QByteArray &name, const QByteArray &pattern, int &n, int &p)
{
    const int close = pattern.indexOf('}', p + 1);
    if (close < 0 || close == p + 1)
        return false;
    for (const QByteArray &alternative : pattern.mid(p + 1, close - p - 1).split(',')) {
        if (name.mid(n, alternative.size()) == alternative) {
            n += alternative.size();
            p = close + 1;
            return true;
        }
    }
    return false;
}

} // namespace zoscmanager

using namespace zoscmanager;

bool oscPatternMatch(const QString &nameText, const QString &patternText)
{
    const QByteArray name = nameText.toUtf8();
    const QByteArray pattern = patternText.toUtf8();
    int n = 0;
    int p = 0;
    while (n < name.size()) {
        if (p >= pattern.size())
            return false;
        const char c = pattern.at(p);
        switch (c) {
        case '*': {
            if (p == pattern.size() - 1)
                return true;
            const int found = name.indexOf(pattern.at(p + 1), n);
            if (found < 0)
                return false;
            n = found;
            ++p;
            break;
        }
        case '?': break;
        case '[':
            if (!matchSet(pattern, p, name.at(n)))
                return false;
            break;
        case '{':
            if (!matchAlternatives(name, pattern, n, p))
                return false;
            continue;
        default:
            if (c != name.at(n))
                return false;
            break;
        }
        ++n;
        ++p;
    }
    return p == pattern.size();
}

bool oscActionValue(const OscInvokeConf &conf, float x, int *value)
{
    if (std::isnan(x))
        return false;
    switch (conf.action) {
    case 0: *value = clampToInt(double(float(conf.range) * x)); return true;
    case 1:
        if (x == 0.0f)
            return false;
        *value = clampToInt(double(x));
        return true;
    case 2: *value = x == 0.0f ? 0 : 1; return true;
    default: return false;
    }
}

ZOscManager::ZOscManager()
{
    autoRelease = true;
    for (const BuiltIn &entry : Fixed)
        m_table.insert(entry.id, {QString::fromLatin1(entry.address), entry.action, entry.mode, entry.modeSelect, entry.range});
    for (int n = 1; n <= 32; ++n)
        m_table.insert(ECID_NextPlan + n, {QStringLiteral("/osc/Plan/%1").arg(n), 1, 0, true, 100});
}

ZOscManager::~ZOscManager() = default;

OscInvokeConf ZOscManager::invokeConf(int id) const
{
    return m_table.value(id, OscInvokeConf{QString(), -1, 0, false, 100});
}

void ZOscManager::setInvokeConf(int id, const OscInvokeConf &conf)
{
    if (!isCatalogueAction(id)) {
        qCDebug(zorvaneCategory) << "ZOscManager::setInvokeConf -> invail invoke id:" << id;
        return;
    }
    m_table.insert(id, conf);
}

QList<int> ZOscManager::matchInvokeIds(const QString &pattern) const
{
    QList<int> ids;
    for (auto it = m_table.cbegin(); it != m_table.cend(); ++it) {
        if (oscPatternMatch(it.value().address, pattern))
            ids.append(it.key());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool oscFirstValue(const OscMessage &message, float *x)
{
    if (message.arguments.isEmpty() || message.arguments.first().type != 'f')
        return false;
    *x = message.arguments.first().value.toFloat();
    return true;
}

bool ZOscManager::invoke(const QByteArray &oriData)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return false;
    const OscMessage message = OscMessage::fromByteArray(oriData);
    float x = 0.0f;
    if (message.address.isEmpty() || !oscFirstValue(message, &x)) {
        ZLogMsgManage::instance()->warning(1, QStringLiteral("OSC %1: not acted on, the first argument must be a float").arg(message.address.left(256)));
        return false;
    }
    const QList<int> ids = matchInvokeIds(message.address);
    if (ids.isEmpty()) {
        ZLogMsgManage::instance()->info(1, QStringLiteral("OSC %1 %2: no action has this address")
                                               .arg(message.address.left(256)).arg(double(x)));
        return true;
    }
    ZConfiger *config = ZConfiger::instance();
    const bool locked = config->getConfigBool(QStringLiteral("RT_Locked"));
    if (locked && !ids.contains(ECID_GlobalLock)) {
        ZLogMsgManage::instance()->info(1, QStringLiteral("OSC %1: refused, the show is locked").arg(message.address));
        return true;
    }
    const bool realMode = config->getConfigBool(QStringLiteral("RealMode"));
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    for (int id : ids) {
        // A locked host runs only the lock action, whatever else the pattern matched; the lock is
        // read again for each id
        if (id != ECID_GlobalLock && config->getConfigBool(QStringLiteral("RT_Locked")))
            continue;
        const OscInvokeConf conf = invokeConf(id);
        if ((conf.mode == 1 && !realMode) || (conf.mode == 2 && realMode) || m_deferredUnlock)
            continue;
        const bool password = !config->getConfigString(QStringLiteral("ZorvanePassword")).isEmpty();
        // The password dialog of the unlock runs outside the socket's reading
        if (id == ECID_GlobalLock && locked && password && x == 0.0f) {
            QTimer::singleShot(1, this, &ZOscManager::runDeferredUnlock);
            continue;
        }
        const ExternalControlExecutor run = catalogue->executor(ExternalControlID(id));
        int value = 0;
        if (run && oscActionValue(conf, x, &value)) {
            ZLogMsgManage::instance()->info(1, QStringLiteral("OSC %1 %2: %3")
                                                   .arg(message.address).arg(double(x)).arg(catalogue->actionName(ExternalControlID(id))));
            run(ExternalControlID(id), value);
        }
    }
    return true;
}

void ZOscManager::runDeferredUnlock()
{
    const ExternalControlExecutor run = ZExternalControlDatas::instance()->executor(ECID_GlobalLock);
    if (!run || m_deferredUnlock)
        return;
    m_deferredUnlock = true;
    run(ECID_GlobalLock, 0);
    m_deferredUnlock = false;
}

void ZOscManager::pack(ZDataPack &root) const
{
    root = externalConfigRoot(Device, Version);
    QList<int> ids = m_table.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        const OscInvokeConf &conf = m_table[id];
        ZDataPack item = appendExternalConfigItem(root, id);
        item.setValue(QStringLiteral("address"), conf.address);
        item.setValue(QStringLiteral("action"), conf.action);
        item.setValue(QStringLiteral("mode"), conf.mode);
        item.setValue(QStringLiteral("modeSelect"), conf.modeSelect);
        item.setValue(QStringLiteral("range"), conf.range);
    }
}

void ZOscManager::unpack(const ZDataPack &root)
{
    if (!isExternalConfigRoot(root, Device, Version))
        return;
    for (const ZDataPack &item : root.children()) {
        if (item.name() != QLatin1String("cfgItem"))
            continue;
        bool ok = false;
        const int id = item.value(QStringLiteral("invokeID")).toInt(&ok);
        if (!ok || !m_table.contains(id))
            continue;
        const QString address = item.value(QStringLiteral("address")).toString();
        if (address.isEmpty())
            continue;
        m_table.insert(id, {address, item.value(QStringLiteral("action")).toInt(), item.value(QStringLiteral("mode")).toInt(),
                            item.value(QStringLiteral("modeSelect")).toBool(), item.value(QStringLiteral("range")).toInt()});
    }
}

bool ZOscManager::save(const QString &path)
{
    ZDataPack root;
    pack(root);
    return writeExternalConfigFile(externalConfigPath(path, FileName), root);
}

void ZOscManager::load(const QString &path)
{
    ZDataPack root;
    if (readExternalConfigFile(externalConfigPath(path, FileName), &root))
        unpack(root);
}
