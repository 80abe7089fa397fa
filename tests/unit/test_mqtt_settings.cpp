// The MQTT face's settings: broker URLs, the password file, the CA file, the
// switcher id and the topic prefixes, each refused with a reason that never
// holds the password.

#include "control/mqtt_settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

class MqttSettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return f.fileName();
    }

private slots:
    void urls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port"); // 0: refused
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain") << "mqtt://broker" << false << "broker" << 1883 << ""
                               << "";
        QTest::newRow("tls default port")
            << "mqtts://broker.lan" << true << "broker.lan" << 8883 << ""
            << "";
        QTest::newRow("user and port")
            << "mqtt://ha@10.0.0.5:1884" << false << "10.0.0.5" << 1884 << "ha"
            << "";
        QTest::newRow("IPv6 literal") << "mqtt://[::1]:1883" << false << "::1" << 1883 << ""
                                      << "";
        QTest::newRow("upper-case scheme, trailing slash")
            << "MQTTS://b/" << true << "b" << 8883 << ""
            << "";
        QTest::newRow("no scheme") << "broker:1883" << false << "" << 0 << ""
                                   << "not a broker address";
        QTest::newRow("other scheme") << "http://broker" << false << "" << 0 << ""
                                      << "not a broker address";
        QTest::newRow("empty") << "" << false << "" << 0 << ""
                               << "not a broker address";
        QTest::newRow("no host") << "mqtt://" << false << "" << 0 << ""
                                 << "names no host";
        QTest::newRow("password in the URL") << "mqtt://ha:hunter2@broker" << false << "" << 0 << ""
                                             << "password file";
        QTest::newRow("port 0") << "mqtt://broker:0" << false << "" << 0 << ""
                                << "1 to 65535";
        QTest::newRow("port too large") << "mqtt://broker:70000" << false << "" << 0 << ""
                                        << "not a broker address";
        QTest::newRow("path") << "mqtt://broker/topic" << false << "" << 0 << ""
                              << "more than a host";
        QTest::newRow("query") << "mqtt://broker?x=1" << false << "" << 0 << ""
                               << "more than a host";
    }
    void urls()
    {
        QFETCH(QString, url);
        QFETCH(int, port);
        QFETCH(QString, reason);
        QString why;
        const std::optional<MqttUrl> parsed = parseMqttUrl(url, &why);
        QCOMPARE(parsed.has_value(), port != 0);
        if (!parsed) {
            QVERIFY2(why.contains(reason), qPrintable(why));
            QVERIFY(!why.contains(u"hunter2"));
            return;
        }
        QTEST(parsed->tls, "tls");
        QTEST(parsed->host, "host");
        QCOMPARE(int(parsed->port), port);
        QTEST(parsed->user, "user");
    }

    void options_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>(
            "passwordFileText"); // "-": no password file; "?": a missing file
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("discovery");
        QTest::addColumn<QString>("reason"); // empty: accepted
        const QString url = "mqtt://ha@broker";
        QTest::newRow("no password") << "mqtt://broker" << QByteArray("-") << ""
                                     << "room-1"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("password line") << url << QByteArray("s3cret\n") << ""
                                       << "room-1"
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("password CR LF, second line ignored")
            << url << QByteArray("s3cret\r\nother") << ""
            << "room-1"
            << ""
            << ""
            << "";
        QTest::newRow("empty password file") << url << QByteArray("\n") << ""
                                             << "room-1"
                                             << ""
                                             << ""
                                             << "is empty";
        QTest::newRow("missing password file") << url << QByteArray("?") << ""
                                               << "room-1"
                                               << ""
                                               << ""
                                               << "cannot read the password file";
        QTest::newRow("huge password file") << url << QByteArray(2000, 'x') << ""
                                            << "room-1"
                                            << ""
                                            << ""
                                            << "larger than";
        QTest::newRow("password file not UTF-8") << url << QByteArray("s3\xff\xfe") << ""
                                                 << "room-1"
                                                 << ""
                                                 << ""
                                                 << "not UTF-8";
        QTest::newRow("password without a user") << "mqtt://broker" << QByteArray("s3cret") << ""
                                                 << "room-1"
                                                 << ""
                                                 << ""
                                                 << "needs a user name";
        QTest::newRow("CA file for mqtt://") << "mqtt://broker" << QByteArray("-") << "ca"
                                             << "room-1"
                                             << ""
                                             << ""
                                             << "mqtts:// only";
        QTest::newRow("CA file missing")
            << "mqtts://broker" << QByteArray("-") << "/nonexistent/ca.pem"
            << "room-1"
            << ""
            << ""
            << "cannot read the CA file";
        QTest::newRow("CA file") << "mqtts://broker" << QByteArray("-") << "ca"
                                 << "room-1"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("no id") << "mqtt://broker" << QByteArray("-") << ""
                               << ""
                               << ""
                               << ""
                               << "switcher id";
        QTest::newRow("id with a slash") << "mqtt://broker" << QByteArray("-") << ""
                                         << "a/b"
                                         << ""
                                         << ""
                                         << "switcher id";
        QTest::newRow("id with a wildcard") << "mqtt://broker" << QByteArray("-") << ""
                                            << "a+"
                                            << ""
                                            << ""
                                            << "switcher id";
        QTest::newRow("prefix set") << "mqtt://broker" << QByteArray("-") << ""
                                    << "r"
                                    << "site/av/matrix"
                                    << ""
                                    << "";
        QTest::newRow("prefix with a wildcard") << "mqtt://broker" << QByteArray("-") << ""
                                                << "r"
                                                << "site/#"
                                                << ""
                                                << "wildcard";
        QTest::newRow("prefix with an empty level") << "mqtt://broker" << QByteArray("-") << ""
                                                    << "r"
                                                    << "site//x"
                                                    << ""
                                                    << "empty level";
        QTest::newRow("prefix ending in a slash") << "mqtt://broker" << QByteArray("-") << ""
                                                  << "r"
                                                  << "site/"
                                                  << ""
                                                  << "empty level";
        QTest::newRow("discovery prefix set") << "mqtt://broker" << QByteArray("-") << ""
                                              << "r"
                                              << ""
                                              << "ha"
                                              << "";
        QTest::newRow("discovery prefix with a wildcard")
            << "mqtt://broker" << QByteArray("-") << ""
            << "r"
            << ""
            << "ha/+"
            << "wildcard";
    }
    void options()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, passwordFileText);
        QFETCH(QString, caFile);
        QFETCH(QString, reason);
        MqttOptions o;
        o.url = url;
        if (passwordFileText == "?")
            o.passwordFile = dir.filePath("missing");
        else if (passwordFileText != "-")
            o.passwordFile = file("password", passwordFileText);
        o.caFile = caFile == u"ca" ? file("ca.pem", "-----BEGIN CERTIFICATE-----\n") : caFile;
        QFETCH(QString, id);
        QFETCH(QString, prefix);
        QFETCH(QString, discovery);
        o.switcherId = id;
        o.topicPrefix = prefix;
        o.discoveryPrefix = discovery;
        QString why;
        const std::optional<MqttSettings> s = mqttSettings(o, &why);
        QVERIFY2(s.has_value() == reason.isEmpty(), qPrintable(why));
        if (!s) {
            QVERIFY2(why.contains(reason), qPrintable(why));
            QVERIFY(!why.contains(u"s3cret") && !why.contains(u"xxxx"));
            return;
        }
        if (passwordFileText != "-")
            QCOMPARE(s->password, QStringLiteral("s3cret"));
        QCOMPARE(s->topicPrefix, prefix.isEmpty() ? "ridadu8r8/" + id : prefix);
        QCOMPARE(s->discoveryPrefix,
                 discovery.isEmpty() ? QStringLiteral("homeassistant") : discovery);
    }

    void discoveryCanBeTurnedOff()
    {
        MqttOptions o;
        o.url = "mqtt://broker";
        o.switcherId = "r";
        o.discoveryPrefix = "off";
        const std::optional<MqttSettings> s = mqttSettings(o, nullptr);
        QVERIFY(s);
        QVERIFY(s->discoveryPrefix.isEmpty());
        QCOMPARE(s->deviceName, QStringLiteral("RIDADU 8R8 r"));
    }

    void topicSafeIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("host and COM") << "Rack-PC COM1"
                                      << "rack-pc-com1";
        QTest::newRow("topic characters") << "a/b+c#d"
                                          << "a-b-c-d";
        QTest::newRow("ends trimmed") << "  /x/  "
                                      << "x";
        QTest::newRow("underscore kept") << "room_2"
                                         << "room_2";
        QTest::newRow("non-ASCII dropped") << "Bühne"
                                           << "b-hne";
    }
    void topicSafeIds()
    {
        QFETCH(QString, text);
        QTEST(topicSafeId(text), "id");
    }
};

QTEST_GUILESS_MAIN(MqttSettingsTest)
#include "test_mqtt_settings.moc"
