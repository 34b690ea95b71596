// The MIDI mapping file of the MIDI mapping manager.

#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"

#include <QDataStream>

#include "base/core/zdatapack.h"
#include "drivers/external/zexternalcontrolfiles.h"

QString ZMidiExtrnalControlManager::configPath(const QString &path)
{
    return externalConfigPath(path, QStringLiteral("/ExternalControlConf_MIDI"));
}

void ZMidiExtrnalControlManager::loadConfig(const QString &path)
{
    ZDataPack pack;
    if (readExternalConfigFile(configPath(path), &pack))
        readConfigPack(pack);
    initControllers();
    resetStatuses();
    // Stateful pads show the actual state, not the initial one
    for (auto it = m_lastStatus.begin(); it != m_lastStatus.end(); ++it)
        it.value() = currentStatus(ExternalControlID(it.key()), m_table.value(it.key()));
    refreshLights();
}

bool ZMidiExtrnalControlManager::saveConfig(const QString &path)
{
    ZDataPack pack;
    writeConfigPack(pack);
    return writeExternalConfigFile(configPath(path), pack);
}

void ZMidiExtrnalControlManager::writeConfigPack(ZDataPack &pack) const
{
    pack = externalConfigRoot(QStringLiteral("Midi"), QStringLiteral("1.0"));
    for (int id : m_order) {
        const st_MidiInvokeConfStru &entry = m_table[id];
        ZDataPack item = appendExternalConfigItem(pack, id);
        item.setValue(QStringLiteral("chno_type"), entry.chno.type);
        item.setValue(QStringLiteral("chno_chn"), entry.chno.chn);
        item.setValue(QStringLiteral("chno_key"), int(entry.chno.key));
        item.setValue(QStringLiteral("action"), entry.action);
        item.setValue(QStringLiteral("mode"), entry.mode);
        item.setValue(QStringLiteral("modeSelect"), entry.modeSelect);
        item.setValue(QStringLiteral("range"), entry.range);
        item.setValue(QStringLiteral("inverted"), entry.inverted);
        item.setValue(QStringLiteral("lock"), entry.lock);
        item.setValue(QStringLiteral("lValue"), entry.lValue);
        item.setValue(QStringLiteral("rValue"), entry.rValue);
        item.setValue(QStringLiteral("valType"), entry.valType);
        // The data-stream form of the map: count, then the entries from the highest status down
        QByteArray colours;
        QDataStream stream(&colours, QIODevice::WriteOnly);
        stream << entry.statusClr;
        item.setValue(QStringLiteral("statusClr"), colours);
    }
}

void ZMidiExtrnalControlManager::readConfigPack(const ZDataPack &pack)
{
    if (!isExternalConfigRoot(pack, QStringLiteral("Midi"), QStringLiteral("1.0")))
        return;
    for (const ZDataPack &item : pack.children()) {
        if (item.name() != QLatin1String("cfgItem"))
            continue;
        bool ok = false;
        const int id = item.value(QStringLiteral("invokeID")).toInt(&ok);
        if (!ok || !m_table.contains(id))
            continue;
        const auto number = [&item](const char *key) { return item.value(QLatin1String(key)).toInt(); };
        const auto flag = [&item](const char *key) { return item.value(QLatin1String(key)).toBool(); };
        st_MidiInvokeConfStru entry;
        entry.chno.type = number("chno_type");
        entry.chno.chn = number("chno_chn");
        entry.chno.key = quint8(item.value(QStringLiteral("chno_key")).toUInt());
        entry.action = number("action");
        entry.mode = number("mode");
        entry.modeSelect = flag("modeSelect");
        entry.range = number("range");
        entry.inverted = flag("inverted");
        entry.lock = flag("lock");
        entry.lValue = number("lValue");
        entry.rValue = number("rValue");
        entry.valType = flag("valType") ? 1 : 0;
        entry.statusClr.clear();
        QDataStream stream(item.value(QStringLiteral("statusClr")).toByteArray());
        stream >> entry.statusClr;
        if (stream.status() != QDataStream::Ok)
            entry.statusClr.clear();
        m_table.insert(id, entry);
    }
}
