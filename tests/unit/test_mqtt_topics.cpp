// The MQTT face's command rules and Home Assistant discovery, without a
// broker: which payloads become which command, why the others are refused,
// and that every discovery config is JSON carrying what its entity type needs.

#include "control/mqtt_discovery.h"
#include "control/mqtt_topics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace ridadu;

namespace {
const MqttTopics topics(QStringLiteral("ridadu8r8/room"), QStringLiteral("homeassistant"));

IoNames someNames()
{
    IoNames names;
    names.inputs[0] = QStringLiteral("Blu-ray");
    names.inputs[2] = QStringLiteral("Camera");
    names.inputs[3] = QStringLiteral("12 Monkeys");
    names.inputs[5] = QStringLiteral("PC");
    names.inputs[6] = QStringLiteral("PC");
    names.outputs[1] = QStringLiteral("Projector");
    return names;
}

// "route 3 5", "lock 2 on", "recall 4", "save 1", "ha online", or "-" for none.
QString described(const MqttCommandRead &read)
{
    if (!read.command)
        return QStringLiteral("-");
    const MqttCommand &c = *read.command;
    switch (c.kind) {
    case MqttCommandKind::Route:
        return QStringLiteral("route %1 %2").arg(c.output).arg(c.input);
    case MqttCommandKind::Lock:
        return QStringLiteral("lock %1 %2").arg(c.output).arg(c.locked ? "on" : "off");
    case MqttCommandKind::Recall:
        return QStringLiteral("recall %1").arg(c.preset);
    case MqttCommandKind::Save:
        return QStringLiteral("save %1").arg(c.preset);
    case MqttCommandKind::HomeAssistantOnline:
        return QStringLiteral("ha online");
    }
    return {};
}
} // namespace

class MqttTopicsTest : public QObject {
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<QString>(
            "topic"); // below the prefix, or absolute when it has a colon-free root
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why"); // part of the reason; empty: accepted or ignored
        QTest::newRow("input by number") << "output/3/input/set" << QByteArray("5") << "route 3 5"
                                         << "";
        QTest::newRow("number with blanks")
            << "output/8/input/set" << QByteArray(" 1\n") << "route 8 1"
            << "";
        QTest::newRow("input by option")
            << "output/2/input/set" << QByteArray("3 Camera") << "route 2 3"
            << "";
        QTest::newRow("stale option: the number decides")
            << "output/2/input/set" << QByteArray("1 DVD") << "route 2 1"
            << "";
        QTest::newRow("unnamed input's option")
            << "output/2/input/set" << QByteArray("2") << "route 2 2"
            << "";
        QTest::newRow("input by name")
            << "output/1/input/set" << QByteArray("Camera") << "route 1 3"
            << "";
        QTest::newRow("name starting with a number")
            << "output/1/input/set" << QByteArray("12 Monkeys") << "route 1 4"
            << "";
        QTest::newRow("name held twice") << "output/1/input/set" << QByteArray("PC") << "-"
                                         << "2 inputs are called";
        QTest::newRow("empty") << "output/1/input/set" << QByteArray("") << "-"
                               << "empty";
        QTest::newRow("blank") << "output/1/input/set" << QByteArray("  ") << "-"
                               << "empty";
        QTest::newRow("input 0") << "output/1/input/set" << QByteArray("0") << "-"
                                 << "no input 0";
        QTest::newRow("input 9") << "output/1/input/set" << QByteArray("9") << "-"
                                 << "no input 9";
        QTest::newRow("huge number")
            << "output/1/input/set" << QByteArray("99999999999999999999") << "-"
            << "inputs are 1 to 8";
        QTest::newRow("abc") << "output/1/input/set" << QByteArray("abc") << "-"
                             << "no input is called \"abc\"";
        QTest::newRow("10 KB") << "output/1/input/set" << QByteArray(10 * 1024, '1') << "-"
                               << "longer than 256 bytes";
        QTest::newRow("invalid UTF-8") << "output/1/input/set" << QByteArray("\xC3\x28") << "-"
                                       << "not UTF-8";
        QTest::newRow("output 0") << "output/0/input/set" << QByteArray("1") << "-"
                                  << "no output 0";
        QTest::newRow("output 9") << "output/9/input/set" << QByteArray("1") << "-"
                                  << "no output 9";
        QTest::newRow("output abc") << "output/abc/input/set" << QByteArray("1") << "-"
                                    << "no output abc";
        QTest::newRow("lock on") << "output/4/locked/set" << QByteArray("ON") << "lock 4 on"
                                 << "";
        QTest::newRow("lock off, lower case")
            << "output/4/locked/set" << QByteArray("off") << "lock 4 off"
            << "";
        QTest::newRow("lock true") << "output/4/locked/set" << QByteArray("true") << "-"
                                   << "ON or OFF";
        QTest::newRow("lock empty") << "output/4/locked/set" << QByteArray() << "-"
                                    << "empty";
        QTest::newRow("recall") << "preset/recall" << QByteArray("4") << "recall 4"
                                << "";
        QTest::newRow("save") << "preset/save" << QByteArray("1") << "save 1"
                              << "";
        QTest::newRow("recall 0") << "preset/recall" << QByteArray("0") << "-"
                                  << "no preset 0";
        QTest::newRow("recall 9") << "preset/recall" << QByteArray("9") << "-"
                                  << "no preset 9";
        QTest::newRow("recall PRESS") << "preset/recall" << QByteArray("PRESS") << "-"
                                      << "no preset PRESS";
        QTest::newRow("save invalid UTF-8") << "preset/save" << QByteArray("\xFF") << "-"
                                            << "not UTF-8";
        QTest::newRow("a state topic is no command") << "output/3/input" << QByteArray("5") << "-"
                                                     << "";
        QTest::newRow("unknown topic") << "output/3/volume/set" << QByteArray("5") << "-"
                                       << "";
    }
    void commands()
    {
        QFETCH(QString, topic);
        QFETCH(QByteArray, payload);
        QFETCH(QString, why);
        const MqttCommandRead read =
            readMqttCommand(topics, topics.prefix() + u'/' + topic, payload, someNames());
        QTEST(described(read), "command");
        QVERIFY2(why.isEmpty() ? read.why.isEmpty() : read.why.contains(why), qPrintable(read.why));
        if (!why.isEmpty())
            QCOMPARE(read.what, topic);
    }

    void homeAssistantStatus_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("command");
        QTest::newRow("online") << QByteArray("online") << "ha online";
        QTest::newRow("offline") << QByteArray("offline") << "-";
    }
    void homeAssistantStatus()
    {
        QFETCH(QByteArray, payload);
        const MqttCommandRead read =
            readMqttCommand(topics, "homeassistant/status", payload, someNames());
        QTEST(described(read), "command");
        QVERIFY(read.why.isEmpty());
    }

    void subscriptionsCoverEveryCommandTopic()
    {
        QCOMPARE(topics.subscriptions(),
                 QStringList({"ridadu8r8/room/output/+/input/set",
                              "ridadu8r8/room/output/+/locked/set", "ridadu8r8/room/preset/recall",
                              "ridadu8r8/room/preset/save", "homeassistant/status"}));
        QVERIFY(!MqttTopics("p", {}).subscriptions().contains("/status"));
    }

    void errorPayloadIsShortJson_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("abc") << "abc";
        QTest::newRow("10 KB cut")
            << QByteArray(10 * 1024, 'x') << QString(32, u'x') + QChar(0x2026);
        QTest::newRow("invalid UTF-8 replaced")
            << QByteArray("\xC3\x28") << QString(QChar(0xFFFD)) + "(";
    }
    void errorPayloadIsShortJson()
    {
        QFETCH(QByteArray, payload);
        const QByteArray json = mqttErrorPayload("output/1/input/set", payload, "why not");
        QVERIFY(json.size() < 200);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(o.value("what").toString(), QStringLiteral("output/1/input/set"));
        QTEST(o.value("payload").toString(), "shown");
        QCOMPARE(o.value("why").toString(), QStringLiteral("why not"));
    }

    void discovery_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("required");
        const QStringList common{"name", "unique_id", "device"};
        QTest::newRow("select per output") << "select" << 8
                                           << common + QStringList{"command_topic", "state_topic",
                                                                   "options", "availability_topic"};
        QTest::newRow("button per preset")
            << "button" << 8
            << common + QStringList{"command_topic", "payload_press", "availability_topic"};
        QTest::newRow("switch per lock")
            << "switch" << 8
            << common + QStringList{"command_topic", "state_topic", "availability_topic"};
        QTest::newRow("line sensor")
            << "binary_sensor" << 1 << common + QStringList{"state_topic", "device_class"};
    }
    void discovery()
    {
        QFETCH(QString, component);
        QFETCH(int, count);
        QFETCH(QStringList, required);
        const QList<DiscoveryConfig> configs =
            discoveryConfigs(topics, {"room", "Hall switcher"}, someNames());
        QSet<QString> uniqueIds;
        int found = 0;
        for (const DiscoveryConfig &c : configs) {
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(c.payload, &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(c.topic));
            QVERIFY2(!uniqueIds.contains(o.value("unique_id").toString()), qPrintable(c.topic));
            uniqueIds << o.value("unique_id").toString();
            const QStringList levels = c.topic.split(u'/');
            QCOMPARE(levels.size(), 5);
            QCOMPARE(levels[0], QStringLiteral("homeassistant"));
            QCOMPARE(levels[2], QStringLiteral("room"));
            QCOMPARE(levels[4], QStringLiteral("config"));
            if (levels[1] != component)
                continue;
            ++found;
            for (const QString &key : required)
                QVERIFY2(o.contains(key), qPrintable(c.topic + " lacks " + key));
            const QJsonObject device = o.value("device").toObject();
            QCOMPARE(device.value("identifiers").toArray().first().toString(),
                     QStringLiteral("ridadu8r8_room"));
            QCOMPARE(device.value("name").toString(), QStringLiteral("Hall switcher"));
            QVERIFY(device.contains("manufacturer") && device.contains("model"));
        }
        QCOMPARE(found, count);
    }

    void selectOptionsAndTopicsFollowTheNames()
    {
        const QList<DiscoveryConfig> configs =
            discoveryConfigs(topics, {"room", "Hall switcher"}, someNames());
        const auto config = [&](const QString &topic) {
            for (const DiscoveryConfig &c : configs)
                if (c.topic == topic)
                    return QJsonDocument::fromJson(c.payload).object();
            return QJsonObject();
        };
        const QJsonObject select = config("homeassistant/select/room/output_2/config");
        QCOMPARE(select.value("name").toString(), QStringLiteral("Output 2 Projector"));
        QCOMPARE(select.value("command_topic").toString(),
                 QStringLiteral("ridadu8r8/room/output/2/input/set"));
        QCOMPARE(select.value("state_topic").toString(),
                 QStringLiteral("ridadu8r8/room/output/2/input"));
        QCOMPARE(
            select.value("options").toArray().toVariantList(),
            QVariantList({"1 Blu-ray", "2", "3 Camera", "4 12 Monkeys", "5", "6 PC", "7 PC", "8"}));
        QVERIFY(select.value("value_template").toString().contains(u"\"3 Camera\""));
        const QJsonObject button = config("homeassistant/button/room/preset_4_recall/config");
        QCOMPARE(button.value("command_topic").toString(),
                 QStringLiteral("ridadu8r8/room/preset/recall"));
        QCOMPARE(button.value("payload_press").toString(), QStringLiteral("4"));
        const QJsonObject lock = config("homeassistant/switch/room/output_2_lock/config");
        QCOMPARE(lock.value("state_topic").toString(),
                 QStringLiteral("ridadu8r8/room/output/2/locked"));
        QCOMPARE(lock.value("payload_on").toString(), QStringLiteral("ON"));
        const QJsonObject line = config("homeassistant/binary_sensor/room/line/config");
        QCOMPARE(line.value("state_topic").toString(),
                 QStringLiteral("ridadu8r8/room/availability"));
        QCOMPARE(line.value("device_class").toString(), QStringLiteral("connectivity"));
        QCOMPARE(line.value("payload_on").toString(), QStringLiteral("online"));
        QVERIFY(!line.contains("availability_topic")); // offline must read as disconnected
    }
};

QTEST_GUILESS_MAIN(MqttTopicsTest)
#include "test_mqtt_topics.moc"
