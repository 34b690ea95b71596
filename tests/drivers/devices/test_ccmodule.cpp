// Central-control modules: the command tree, the JSON of common and splicer modules and the
// manager's module list.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "drivers/devices/zcctrlsplicermodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"

using namespace CentralControl;

namespace {

QJsonObject parse(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

QJsonObject command(const QString &name, int sendType, const QString &text)
{
    return QJsonObject{{"name", name},         {"guid", "{C-" + name + "}"}, {"connectionType", 0},
                       {"address", "10.0.0.7"}, {"port", 4001},              {"com", "ttyUSB1"},
                       {"baudRate", 9600},     {"commandSendType", sendType}, {"commandText", text},
                       {"delayTime", 250}};
}

QJsonObject fullModule()
{
    const QJsonArray commands{command("开", 0, "A1 B2"), command("等", 3, ""), command("关", 1, "OFF\r\n")};
    const QJsonObject package{{"packageName", "场景"}, {"guid", "{P}"}, {"commands", commands}};
    const QJsonObject group{{"groupName", "大厅"}, {"guid", "{G}"}, {"commandGroups", QJsonArray()},
                            {"commandPackages", QJsonArray{package}}};
    return QJsonObject{{"moduleType", 0},  {"moduleName", "灯光"}, {"guid", "{M}"},
                       {"lineMaxNum", 6},  {"orientation", 2},    {"visible", false},
                       {"commandGroups", QJsonArray{group}}};
}

} // namespace

TEST(CentralControlModule, WrittenAndReadBackKeepsEveryField)
{
    const QJsonObject original = fullModule();
    ZCCtrlCommonModule module(original, 0);
    EXPECT_EQ(module.toJson(), original);
    EXPECT_EQ(module.moduleName(), QStringLiteral("灯光"));
    EXPECT_EQ(module.rootNode()->name, QStringLiteral("灯光")) << "the root takes the module's name";
    EXPECT_FALSE(module.isVisible());
    EXPECT_FALSE(module.moduleData()->visible);

    // The tree: root > group > package > commands, parents linked
    const CmdLetPtr group = module.rootNode()->children.value(0);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isTopGroup());
    const CmdLetPtr package = group->children.value(0);
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->isPackage());
    ASSERT_EQ(package->children.size(), 3);
    EXPECT_EQ(package->children.at(1)->commandSendType, 3) << "a delay entry survives";
    EXPECT_EQ(package->children.at(2)->parent.toStrongRef(), package);
    EXPECT_EQ(package->children.at(2)->row(), 2);

    ZCCtrlCommonModule again(module.toJson(), 0);
    EXPECT_EQ(again.toJson(), original);
}

TEST(CentralControlModule, ReadingTable)
{
    struct Case
    {
        const char *what;
        const char *json;
        const char *expectedGroups; // written back "commandGroups", GUIDs blanked
    } cases[] = {
        {"a command of send type 2 is dropped",
         R"({"commandGroups":[{"groupName":"g","commandPackages":[{"packageName":"p","commands":[
             {"name":"a","commandSendType":2},{"name":"b","commandSendType":1}]}]}]})",
         R"([{"groupName":"g","commandGroups":[],"commandPackages":[{"packageName":"p","commands":[
             {"name":"b","connectionType":0,"address":"","port":0,"com":"","baudRate":0,"commandSendType":1,"commandText":"","delayTime":0}]}]}])"},
        {"missing command keys read as 0 or empty, never the defaults",
         R"({"commandGroups":[{"groupName":"g","commandPackages":[{"packageName":"p","commands":[{}]}]}]})",
         R"([{"groupName":"g","commandGroups":[],"commandPackages":[{"packageName":"p","commands":[
             {"name":"","connectionType":0,"address":"","port":0,"com":"","baudRate":0,"commandSendType":0,"commandText":"","delayTime":0}]}]}])"},
        {"a group's connection type is read but not written; commands in a top group are not written",
         R"({"commandGroups":[{"groupName":"g","connectionType":2,"commands":[{"name":"x"}]}]})",
         R"([{"groupName":"g","commandGroups":[],"commandPackages":[]}])"},
        {"a package in a package is written among the commands and read back as a package",
         R"({"commandGroups":[{"groupName":"g","commandPackages":[{"packageName":"p","commands":[{"packageName":"q"}]}]}]})",
         R"([{"groupName":"g","commandGroups":[],"commandPackages":[{"packageName":"p","commands":[{"packageName":"q","commands":[]}]}]}])"},
        {"an element without group keys in the module's groups is a command of the root",
         R"({"commandGroups":[{"name":"r","commandText":"01"}, 7]})",
         R"([{"name":"r","connectionType":0,"address":"","port":0,"com":"","baudRate":0,"commandSendType":0,"commandText":"01","delayTime":0},
             {"name":"","connectionType":0,"address":"","port":0,"com":"","baudRate":0,"commandSendType":0,"commandText":"","delayTime":0}])"},
        {"groupName wins over packageName",
         R"({"commandGroups":[{"groupName":"g","packageName":"p"}]})",
         R"([{"groupName":"g","commandGroups":[],"commandPackages":[]}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZCCtrlCommonModule module(parse(c.json), 0);
        QJsonArray groups = module.toJson().value("commandGroups").toArray();
        // Every node got a fresh GUID
        std::function<QJsonValue(const QJsonValue &)> blank = [&](const QJsonValue &value) -> QJsonValue {
            if (value.isArray()) {
                QJsonArray out;
                for (const QJsonValue &v : value.toArray())
                    out.append(blank(v));
                return out;
            }
            QJsonObject object = value.toObject();
            EXPECT_TRUE(object.value("guid").toString().startsWith('{')) << QJsonDocument(object).toJson().constData();
            object.remove("guid");
            for (const QString &key : object.keys()) {
                if (object.value(key).isArray())
                    object.insert(key, blank(object.value(key)));
            }
            return object;
        };
        const QJsonValue expected = QJsonDocument::fromJson(QByteArray("{\"a\":") + c.expectedGroups + "}").object().value("a");
        ASSERT_TRUE(expected.isArray());
        EXPECT_EQ(blank(groups), expected) << QJsonDocument(groups).toJson().constData();
    }
}

TEST(CentralControlModule, ModuleKeysTable)
{
    struct Case
    {
        const char *what;
        const char *json;
        bool visible;
        int lineMaxNum;
        int orientation;
    } cases[] = {
        {"visible absent reads as visible", R"({"moduleName":"m"})", true, 0, 0},
        {"visible 0 reads as hidden", R"({"visible":0,"lineMaxNum":3,"orientation":1})", false, 3, 1},
        {"visible true", R"({"visible":true,"lineMaxNum":"7"})", true, 0, 0},
        {"visible a string reads as hidden", R"({"visible":"yes"})", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZCCtrlCommonModule module(parse(c.json), 0);
        const QJsonObject json = module.toJson();
        EXPECT_EQ(json.value("visible").toBool(), c.visible);
        EXPECT_EQ(module.isVisible(), c.visible);
        EXPECT_EQ(json.value("lineMaxNum").toInt(-1), c.lineMaxNum);
        EXPECT_EQ(json.value("orientation").toInt(-1), c.orientation);
        EXPECT_FALSE(json.value("guid").toString().isEmpty()) << "a missing GUID is replaced";
        EXPECT_EQ(json.value("moduleType").toInt(-1), 0);
    }
}

TEST(CentralControlModule, AModuleMadeByNameGetsItsGuidWhenReadAndKeepsIt)
{
    const ModulePtr made = ZCentralControlManager::createModule(QStringLiteral("模块1"), 0);
    ASSERT_TRUE(made);
    const QJsonObject first = made->toJson();
    EXPECT_EQ(first.value("guid").toString(), QString());
    EXPECT_EQ(first.value("lineMaxNum").toInt(), 4);
    EXPECT_EQ(first.value("orientation").toInt(), 1);
    const QJsonArray groups = first.value("commandGroups").toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).toObject().value("groupName").toString(), QStringLiteral("组1"));
    EXPECT_FALSE(groups.at(0).toObject().value("guid").toString().isEmpty()) << "new groups get a GUID";

    ZCCtrlCommonModule read(first, 0);
    const QString guid = read.toJson().value("guid").toString();
    EXPECT_FALSE(guid.isEmpty());
    ZCCtrlCommonModule again(read.toJson(), 0);
    EXPECT_EQ(again.toJson().value("guid").toString(), guid);
}

TEST(CentralControlModule, NewNodesHaveTheDefaultsAndGoWhereAsked)
{
    CmdLetPtr root = createCmdLet(QStringLiteral("root"), 0);
    CmdLetPtr a = createCmdLet(QStringLiteral("a"), 1, root);
    createCmdLet(QStringLiteral("c"), 1, root, 99);
    CmdLetPtr b = createCmdLet(QStringLiteral("b"), 1, root, 1);
    createCmdLet(QStringLiteral("0"), 1, root, 0);
    QStringList names;
    for (const CmdLetPtr &child : root->children)
        names << child->name;
    EXPECT_EQ(names, (QStringList{"0", "a", "b", "c"}));
    EXPECT_EQ(a->port, 56000);
    EXPECT_EQ(a->com, QStringLiteral("COM1"));
    EXPECT_EQ(a->baudRate, 115200);
    EXPECT_EQ(a->connectionType, 1);
    EXPECT_EQ(a->commandSendType, 0);
    EXPECT_NE(a->guid, b->guid);
    EXPECT_EQ(b->parent.toStrongRef(), root);

    // The tree goes with its last holder
    QWeakPointer<st_CommonCmdLet> weakRoot = root.toWeakRef();
    QWeakPointer<st_CommonCmdLet> weakChild = a.toWeakRef();
    root.reset();
    EXPECT_TRUE(weakRoot.isNull()) << "children hold no strong link up";
    EXPECT_FALSE(weakChild.isNull()) << "a child held elsewhere stays";
    EXPECT_TRUE(a->parent.isNull());
    a.reset();
    b.reset();
    EXPECT_TRUE(weakRoot.isNull());
    EXPECT_TRUE(weakChild.isNull());
}

TEST(SplicerModule, ANewSplicerWritesItsDefaultsAndLinkagePackages)
{
    const ModulePtr made = ZCentralControlManager::createModule(QStringLiteral("拼接器"), 2);
    ASSERT_TRUE(made);
    const QJsonObject json = made->toJson();
    EXPECT_EQ(json.value("moduleType").toInt(), 2);
    EXPECT_EQ(json.value("company").toInt(-1), 0);
    EXPECT_EQ(json.value("deviceType").toInt(-1), 0);
    EXPECT_EQ(json.value("connectionType").toInt(), 1);
    EXPECT_EQ(json.value("address").toString("x"), QString());
    EXPECT_EQ(json.value("port").toInt(), 56000);
    EXPECT_EQ(json.value("com").toString(), QStringLiteral("COM1"));
    EXPECT_EQ(json.value("baudRate").toInt(), 115200);
    EXPECT_EQ(json.value("audioMatrixInfo").toObject(),
              (QJsonObject{{"signalSourceAudioInputMap", QJsonArray()}, {"windowAudioOutputMap", QJsonArray()}}));
    const QJsonArray groups = json.value("commandGroups").toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).toObject().value("groupName").toString(), QStringLiteral("组1"));
    const QJsonArray packages = groups.at(0).toObject().value("commandPackages").toArray();
    ASSERT_EQ(packages.size(), 2);
    EXPECT_EQ(packages.at(0).toObject().value("packageName").toString(), QStringLiteral("切换信号源联动切换音频"));
    EXPECT_EQ(packages.at(1).toObject().value("packageName").toString(), QStringLiteral("设置输出音量"));
    EXPECT_TRUE(packages.at(1).toObject().value("commands").toArray().isEmpty());

    // A splicer made by name alone has no group
    ZCCtrlSplicerModule bare(QStringLiteral("s"));
    EXPECT_TRUE(bare.rootNode()->children.isEmpty());
    EXPECT_EQ(bare.splicerData(), bare.moduleData()) << "one record, two typed pointers";
}

TEST(SplicerModule, WrittenAndReadBackIsEqualAndIdsStayText)
{
    ZCCtrlSplicerModule module(QStringLiteral("墙"));
    ZCCtrlSplicerModule::initLinkageGroups(module.rootNode());
    const auto data = module.splicerData();
    data->guid = QStringLiteral("{S}");
    data->company = 0;
    data->connectionType = 2;
    data->address = QStringLiteral("192.168.1.20");
    data->port = 5000;
    data->com = QStringLiteral("ttyS0");
    data->baudRate = 9600;
    data->audioMatrixInfo->signalSourceAudioInputMap = {{"007", "IN1"}, {"HDMI9", "A"}};
    data->audioMatrixInfo->windowAudioOutputMap = {{"W1", "OUT2"}};
    const CmdLetPtr package = module.rootNode()->children.at(0)->children.at(1);
    const CmdLetPtr cmd = createCmdLet(QStringLiteral("音量"), 1, package);
    cmd->commandText = QStringLiteral("VOL #param1 #param2");
    const QJsonObject written = module.toJson();

    ZCCtrlSplicerModule read(written);
    EXPECT_EQ(read.toJson(), written);
    EXPECT_EQ(read.splicerData()->audioMatrixInfo->signalSourceAudioInputMap.at(0).first, QStringLiteral("007"));
    EXPECT_EQ(read.splicerData()->connectionType, 2);
}

TEST(SplicerModule, ReadingTable)
{
    struct Case
    {
        const char *what;
        const char *json;
        QList<QPair<QString, QString>> sources;
        QList<QPair<QString, QString>> windows;
        int port;
        QString com;
        int baudRate;
    } cases[] = {
        {"missing connection keys read as 0 and empty", R"({"moduleName":"s"})", {{"1", "1"}}, {{"w", "o"}}, 0, "", 0},
        {"an ID stored as a number reads as empty",
         R"({"audioMatrixInfo":{"signalSourceAudioInputMap":[{"signalSourceID":3,"audioInputID":"A"}]}})",
         {{"", "A"}}, {{"w", "o"}}, 0, "", 0},
        {"only the window list replaces the window list",
         R"({"port":1,"com":"ttyS3","baudRate":4800,"audioMatrixInfo":{"windowAudioOutputMap":[{"windowID":"W2","audioOutputID":"O9"}, 5]}})",
         {{"1", "1"}}, {{"W2", "O9"}, {"", ""}}, 1, "ttyS3", 4800},
        {"an empty source array empties the source list",
         R"({"audioMatrixInfo":{"signalSourceAudioInputMap":[]}})", {}, {{"w", "o"}}, 0, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZCCtrlSplicerModule module(QStringLiteral("s"));
        module.splicerData()->audioMatrixInfo->signalSourceAudioInputMap = {{"1", "1"}};
        module.splicerData()->audioMatrixInfo->windowAudioOutputMap = {{"w", "o"}};
        module.fromJson(parse(c.json));
        EXPECT_EQ(module.splicerData()->audioMatrixInfo->signalSourceAudioInputMap, c.sources);
        EXPECT_EQ(module.splicerData()->audioMatrixInfo->windowAudioOutputMap, c.windows);
        EXPECT_EQ(module.splicerData()->port, c.port);
        EXPECT_EQ(module.splicerData()->com, c.com);
        EXPECT_EQ(module.splicerData()->baudRate, c.baudRate);
        EXPECT_EQ(module.moduleType(), 2);
    }
}

TEST(CentralControlManagerList, ReadsModulesByTypeAndWritesTheEnvelope)
{
    ZCCtrlSplicerModule splicer(QStringLiteral("墙"));
    ZCCtrlSplicerModule::initLinkageGroups(splicer.rootNode());
    const QJsonObject envelope{{"ModuleList", QJsonArray{fullModule(), QJsonObject{{"moduleType", 1}}, splicer.toJson()}}};
    const QList<ModulePtr> modules = ZCentralControlManager::readModuleList(envelope);
    ASSERT_EQ(modules.size(), 2);
    EXPECT_EQ(modules.at(0)->moduleType(), 0);
    EXPECT_EQ(modules.at(1)->moduleType(), 2);
    EXPECT_TRUE(qobject_cast<ZCCtrlSplicerModule *>(modules.at(1).data()));
    EXPECT_TRUE(modules.at(0)->isEditable());
    const QJsonArray written = ZCentralControlManager::writeModuleList(modules).value("ModuleList").toArray();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).toObject(), fullModule());
    EXPECT_EQ(written.at(1).toObject().value("commandGroups"), splicer.toJson().value("commandGroups"));
}

TEST(CentralControlManagerList, ConfiguredCommandsMatchTheirTemplates)
{
    ZCCtrlSplicerModule splicer(QStringLiteral("墙"));
    ZCCtrlSplicerModule::initLinkageGroups(splicer.rootNode());
    const CmdLetPtr package = splicer.rootNode()->children.at(0)->children.at(0);
    const CmdLetPtr udp = createCmdLet(QStringLiteral("切换"), 1, package);
    udp->address = QStringLiteral("127.0.0.1");
    udp->port = 7000;
    udp->commandSendType = 1;
    udp->commandText = QStringLiteral("SW #param1 TO #param2.");
    const CmdLetPtr serial = createCmdLet(QStringLiteral("串口"), 1, package);
    serial->connectionType = 0;
    serial->com = QStringLiteral("ttyUSB0");
    serial->baudRate = 9600;
    serial->commandText = QStringLiteral("A1B2");

    const auto request = [](int connection, int sendType, const QString &text) {
        st_CommandSendStru c;
        c.connectionType = connection;
        c.commandSendType = sendType;
        c.address = QStringLiteral("127.0.0.1");
        c.port = 7000;
        c.com = QStringLiteral("ttyUSB0");
        c.baudRate = 9600;
        c.commandText = text;
        return c;
    };
    struct Case
    {
        const char *what;
        st_CommandSendStru command;
        bool matches;
    } cases[] = {
        {"placeholders filled", request(1, 1, "SW IN-1 TO out_2."), true},
        {"ten characters", request(1, 1, "SW ABCDEFGHIJ TO 1."), true},
        {"eleven characters", request(1, 1, "SW ABCDEFGHIJK TO 1."), false},
        {"an empty value", request(1, 1, "SW  TO 1."), false},
        {"a space in a value", request(1, 1, "SW a b TO 1."), false},
        {"the dot is literal", request(1, 1, "SW 1 TO 1x"), false},
        {"another send type", request(1, 0, "SW 1 TO 1."), false},
        {"TCP is another connection", request(2, 1, "SW 1 TO 1."), false},
        {"the serial command", request(0, 0, "A1B2"), true},
        {"the serial command on another port", [&] { auto c = request(0, 0, "A1B2"); c.com = "ttyUSB9"; return c; }(), false},
        {"another address", [&] { auto c = request(1, 1, "SW 1 TO 1."); c.address = "127.0.0.2"; return c; }(), false},
        {"text never configured", request(1, 1, "rm -rf"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splicer.matchesCommand(c.command), c.matches);
    }
}
