// COM numbers for serial devices: lists of devices in, the COM table out.
// Devices are written "path" or "path>by-id name" (see support/listed_devices.h).

#include "core/port_list_text.h"
#include "core/port_table.h"
#include "core/tcp_address.h"
#include "support/com_port_mapping.h"
#include "support/listed_devices.h"

#include <QTest>

#include <optional>

using namespace ridadu;
using ridadu::test::ComPortMapping;

namespace {

// Adds to the listed-ports support a one-line picture of COM1..COM4, so a test can compare a whole
// table with one string; numbers above 4 are left out of it.
struct Fixture : test::ListedPorts {
    // What COM1..COM4 open.
    QString comTable() const
    {
        QStringList entries;
        // Each entry is "n=" followed by what the table resolves COM n to; with nothing plugged
        // the result is "1=/dev/ttyS0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3".
        for (int n = 1; n <= 4; ++n)
            entries << QStringLiteral("%1=%2").arg(n).arg(table.resolve(n));
        return entries.join(u' ');
    }
};

} // namespace

using Rounds = QList<QStringList>;

// Each slot builds its own Fixture and plugs devices with plug(), which replaces the whole listed
// set, then reads the table or its stored settings.
class PortTableTest : public QObject {
    Q_OBJECT
private slots:
    // Each round plugs exactly the devices listed and checks the table after it.
    void numbersFollowTheHardware_data()
    {
        // A row holds one list of device strings per round and, in tables, the expected comTable()
        // after each round, so both lists must have the same length.
        QTest::addColumn<Rounds>("rounds");
        QTest::addColumn<QStringList>("tables");
        // With no device listed, each COM n falls back to /dev/ttyS(n-1).
        QTest::newRow("nothing listed: the UARTs by number")
            << Rounds{{}} << QStringList{"1=/dev/ttyS0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3"};
        QTest::newRow("first adapter becomes COM1")
            << Rounds{{"/dev/ttyUSB0>usb-FTDI_A1"}}
            << QStringList{"1=/dev/ttyUSB0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3"};
        // Adapters come ahead of a listed UART, and ttyUSB10 lands after ttyUSB2, not before it as
        // a plain text sort would put it.
        QTest::newRow("adapters before a listed UART")
            << Rounds{{"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB10>b", "/dev/ttyUSB2>a"}}
            << QStringList{"1=/dev/ttyACM0 2=/dev/ttyUSB2 3=/dev/ttyUSB10 4=/dev/ttyS0"};
        // In round 2 a is gone, yet COM1 stays reserved for it and shows its by-id link; in round
        // 3 the paths are swapped and the numbers follow the by-id names, not the paths.
        QTest::newRow("stable across re-plugging")
            << Rounds{{"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"},
                      {"/dev/ttyUSB1>b"},
                      {"/dev/ttyUSB0>b", "/dev/ttyUSB1>a"}}
            << QStringList{"1=/dev/ttyUSB0 2=/dev/ttyUSB1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/serial/by-id/a 2=/dev/ttyUSB1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/ttyUSB1 2=/dev/ttyUSB0 3=/dev/ttyS2 4=/dev/ttyS3"};
        // In round 2 nothing is listed but a keeps COM1 by its by-id link; c then takes COM2, the
        // lowest free number, and in round 4 a comes back on ttyUSB1 and gets COM1 again.
        QTest::newRow("a new adapter takes the lowest free number")
            << Rounds{{"/dev/ttyUSB0>a"},
                      {},
                      {"/dev/ttyUSB0>c"},
                      {"/dev/ttyUSB0>c", "/dev/ttyUSB1>a"}}
            << QStringList{"1=/dev/ttyUSB0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/serial/by-id/a 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/serial/by-id/a 2=/dev/ttyUSB0 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/ttyUSB1 2=/dev/ttyUSB0 3=/dev/ttyS2 4=/dev/ttyS3"};
        // ttyACM0 keeps COM1 while absent because it is stored by path, so ttyACM1 gets COM2.
        QTest::newRow("no by-id name: kept by its path")
            << Rounds{{"/dev/ttyACM0"}, {}, {"/dev/ttyACM1"}}
            << QStringList{"1=/dev/ttyACM0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/ttyACM0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3",
                           "1=/dev/ttyACM0 2=/dev/ttyACM1 3=/dev/ttyS2 4=/dev/ttyS3"};
    }
    void numbersFollowTheHardware()
    {
        QFETCH(Rounds, rounds);
        QFETCH(QStringList, tables);
        Fixture f;
        // One Fixture serves all rounds, so the numbers given in one round carry into the next.
        for (qsizetype round = 0; round < rounds.size(); ++round) {
            f.plug(rounds[round]);
            QCOMPARE(f.comTable(), tables[round]);
        }
    }

    void environmentComesFirst()
    {
        Fixture f;
        // The mappings last until the end of the method, so they are in force during the plug
        // below.
        ComPortMapping com1(1, QStringLiteral("/tmp/switcher"));
        ComPortMapping com3(3, QStringLiteral("/dev/ttyUSB1"));
        // COM3 names b's path, so b is not given a second number, and a takes COM2, the lowest
        // number the environment leaves free.
        f.plug({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        // COM1 and COM3 are the environment's; b is COM3 already, a gets COM2.
        QCOMPARE(f.comTable(), "1=/tmp/switcher 2=/dev/ttyUSB0 3=/dev/ttyUSB1 4=/dev/ttyS3");
    }

    // A run with RIDADU_COM1 set must not give the device COM1 stands for
    // otherwise a second number, nor keep one it was given so before.
    void oneDeviceOneNumber_data()
    {
        // An empty value means no COM2 is stored before the run.
        QTest::addColumn<QString>("storedBefore"); // COM2, from such an earlier run
        QTest::newRow("numbered while the environment hides COM1") << QString();
        QTest::newRow("left from an earlier such run") << "/dev/ttyS0";
    }
    void oneDeviceOneNumber()
    {
        QFETCH(QString, storedBefore);
        Fixture f;
        // Without any mapping, ttyS0 first settles on COM1.
        f.plug({"/dev/ttyS0"});
        // Stores COM2 as an earlier run with COM1 hidden would have, to check that the stale entry
        // is not kept.
        if (!storedBefore.isEmpty())
            f.settings.setValue("ports/COM2", storedBefore);
        {
            // The inner block ends this mapping before the plug after it, so that plug sees COM1
            // free again.
            ComPortMapping com1(1, QStringLiteral("/tmp/switcher"));
            f.plug({"/dev/ttyS0"});
            // With COM1 taken by the environment, ttyS0 must not move to COM2; COM2 falls back to
            // ttyS1.
            QCOMPARE(f.comTable(), "1=/tmp/switcher 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3");
        }
        f.plug({"/dev/ttyS0"});
        QCOMPARE(f.comTable(), "1=/dev/ttyS0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3");
        // portListText lines begin "COMn", a tab and the device, so this checks that no entry of
        // COM2 for ttyS0 is left over.
        QVERIFY(!portListText(f.table).contains("COM2\t/dev/ttyS0"));
    }

    void saysWhereEachNumberComesFrom()
    {
        // COM1 comes from numbering, COM2 is cleared so it falls back, COM3 is chosen and COM4 is
        // the environment's, giving one of each origin.
        Fixture f;
        ComPortMapping com4(4, QStringLiteral("/tmp/switcher"));
        f.plug({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        // Clearing COM2 leaves b with no number, which is why assigning b to COM3 next is not
        // refused.
        QVERIFY(f.table.clear(2).ok);
        QVERIFY(f.table.assign(3, "/dev/ttyUSB1").ok);
        const QList<PortOrigin> expected{PortOrigin::Automatic, PortOrigin::Fallback,
                                         PortOrigin::Chosen, PortOrigin::Environment};
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(f.table.origin(n), expected[n - 1]);
        // Clearing a chosen number returns it to Fallback, not Automatic, since b stays
        // unnumbered.
        QVERIFY(f.table.clear(3).ok);
        QCOMPARE(f.table.origin(3), PortOrigin::Fallback);
    }

    void storedAssignmentComesBeforeNumbering()
    {
        Fixture f;
        // Stored values are read before numbering: COM1 is a serial server and COM2 already
        // belongs to b, so a gets COM3 and COM4 falls back.
        f.settings.setValue("ports/COM1", "tcp://rack.example:4001");
        f.settings.setValue("ports/COM2", "/dev/serial/by-id/b");
        f.plug({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        QCOMPARE(f.comTable(),
                 "1=tcp://rack.example:4001 2=/dev/ttyUSB1 3=/dev/ttyUSB0 4=/dev/ttyS3");
    }

    // Opening at start skips listing every device only where the assignment
    // says for certain what it opens; anything else waits for the listing.
    void opensWithoutListingOnlyWhatIsCertain_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("environment");
        // resolveWithoutListing returns no value when only a listing can tell; value_or turns that
        // into an empty string for the comparison.
        QTest::addColumn<QString>("opens"); // empty: only a listing can tell
        QTest::newRow("nothing given: a new adapter may take it") << ""
                                                                  << ""
                                                                  << "";
        // The environment's value wins over the stored one and is returned even though nothing
        // exists at that path.
        QTest::newRow("the environment's value, as given") << "/dev/null"
                                                           << "/tmp/no-such-switcher"
                                                           << "/tmp/no-such-switcher";
        QTest::newRow("a serial server") << "tcp://rack.example:4001"
                                         << ""
                                         << "tcp://rack.example:4001";
        QTest::newRow("a device node that is there") << "/dev/null"
                                                     << ""
                                                     << "/dev/null";
        // A device path that does not exist is not taken as certain.
        QTest::newRow("a device that is not there") << "/dev/ttyUSB7"
                                                    << ""
                                                    << "";
        QTest::newRow("a by-id name whose adapter is away") << "/dev/serial/by-id/usb-FTDI_gone"
                                                            << ""
                                                            << "";
        // /dev/stdin exists but is a link, and a link may lead to a listed device, so it is left
        // to the listing.
        QTest::newRow("another link, which may name a listed device") << "/dev/stdin"
                                                                      << ""
                                                                      << "";
    }
    void opensWithoutListingOnlyWhatIsCertain()
    {
        QFETCH(QString, stored);
        QFETCH(QString, environment);
        QFETCH(QString, opens);
        Fixture f;
        if (!stored.isEmpty())
            f.settings.setValue("ports/COM1", stored);
        // optional lets the mapping exist only for rows that give one, while lasting past the call
        // below.
        std::optional<ComPortMapping> com1;
        if (!environment.isEmpty())
            com1.emplace(1, environment);
        QCOMPARE(f.table.resolveWithoutListing(1).value_or(QString()), opens);
    }

    void refusedChanges_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // COM1 holds a (as /dev/ttyUSB0), COM2 holds b, RIDADU_COM5 is set.
        QTest::newRow("device held by another number, by its path")
            << 3 << "/dev/ttyUSB0"
            << "/dev/ttyUSB0 is already COM1. Clear COM1 first.";
        // The by-id form of b is matched as well; reasons are compared as substrings, so a row may
        // give only the start of the text.
        QTest::newRow("device held by another number, by its by-id name")
            << 3 << "/dev/serial/by-id/b"
            << "/dev/serial/by-id/b is already COM2.";
        // The refusal names the holder by its by-id link, the form in which COM1 is stored.
        QTest::newRow("number holds another device") << 1 << "/dev/ttyS0"
                                                     << "COM1 already holds /dev/serial/by-id/a.";
        QTest::newRow("set by the environment") << 5 << "/dev/ttyS0"
                                                << "RIDADU_COM5 (/tmp/five)";
        // A value that is neither a device path nor a serial-server address is refused and quoted.
        QTest::newRow("not a path") << 3 << "ttyUSB0"
                                    << "\"ttyUSB0\" is neither a device path";
        // Ports are accepted from 1 up; tcpAddresses accepts 65535, and 65536 is refused here.
        QTest::newRow("port 0") << 3 << "tcp://host:0"
                                << "the port \"0\" is not a number from 1";
        QTest::newRow("port too high") << 3 << "tcp://host:65536"
                                       << "\"65536\"";
        QTest::newRow("no port") << 3 << "tcp://host"
                                 << "\"tcp://host\" is not a usable";
        QTest::newRow("empty host") << 3 << "tcp://:4001"
                                    << "the host name is empty";
        // Only the refusal of 256 is checked; COM10 still appears in the port list further on.
        QTest::newRow("out of range") << 256 << "/dev/ttyS0"
                                      << "COM256 is not a port";
    }
    void refusedChanges()
    {
        QFETCH(int, number);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        Fixture f;
        ComPortMapping com5(5, QStringLiteral("/tmp/five"));
        f.plug({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        const QString before = f.comTable();
        // Only the stored keys are compared, not their values, next to the full COM1..COM4 table.
        const QStringList keysBefore = f.settings.allKeys();
        const PortChange change = f.table.assign(number, value);
        QVERIFY(!change.ok);
        // The full reason is printed when the substring is missing.
        QVERIFY2(change.reason.contains(reason), qPrintable(change.reason));
        QCOMPARE(f.comTable(), before);
        QCOMPARE(f.settings.allKeys(), keysBefore);
    }

    void clearedDeviceStaysUnnumberedUntilGivenANumber()
    {
        Fixture f;
        f.plug({"/dev/ttyUSB0>a"});
        // Clearing COM1 leaves a without a number even when it is plugged again, so COM1 falls
        // back to ttyS0.
        QVERIFY(f.table.clear(1).ok);
        f.plug({"/dev/ttyUSB0>a"});
        QCOMPARE(f.comTable(), "1=/dev/ttyS0 2=/dev/ttyS1 3=/dev/ttyS2 4=/dev/ttyS3");
        QVERIFY(f.table.assign(3, "/dev/ttyUSB0").ok);
        // The assignment is given by path but stored as a's by-id link, so it follows the adapter
        // to a new path.
        QCOMPARE(f.settings.value("ports/COM3").toString(), "/dev/serial/by-id/a");
        QVERIFY(f.table.assign(2, "tcp://[::1]:7000").ok);
        // b gets COM1, the lowest free number, and a keeps COM3 through its stored link.
        f.plug({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        QCOMPARE(f.comTable(), "1=/dev/ttyUSB1 2=tcp://[::1]:7000 3=/dev/ttyUSB0 4=/dev/ttyS3");
    }

    void describesWhatEachNumberOpens()
    {
        Fixture f;
        f.plug({"/dev/ttyUSB0>usb-FTDI_FT232R_A12-if00-port0"});
        // The listing's details are filled in by hand after plug, so refresh() follows these edits
        // before the table is read.
        f.devices.list[0].manufacturer = "FTDI";
        f.devices.list[0].description = "FT232R USB UART";
        f.devices.list[0].serialNumber = "A12";
        f.settings.setValue("ports/COM3", "tcp://rack:4001");
        f.table.refresh();
        // The "by-id:" line drops the /dev/serial/by-id/ prefix that the list text keeps.
        QCOMPARE(portDescription(f.table, 1), "/dev/ttyUSB0\n"
                                              "by-id: usb-FTDI_FT232R_A12-if00-port0\n"
                                              "maker: FTDI\n"
                                              "product: FT232R USB UART\n"
                                              "serial number: A12");
        // A fallback UART with no listed device is described by its path alone.
        QCOMPARE(portDescription(f.table, 2), "/dev/ttyS1");
        const QStringList list = portListText(f.table).split(u'\n');
        QCOMPARE(list[0], "COM\tdevice\tby-id\tdescription");
        // The description column joins product and maker, product first.
        QCOMPARE(list[1], "COM1\t/dev/ttyUSB0\t/dev/serial/by-id/usb-FTDI_FT232R_A12-if00-port0\t"
                          "FT232R USB UART, FTDI");
        QCOMPARE(list[2], "COM2\t/dev/ttyS1\t-\t(no device listed)");
        QCOMPARE(list[3], "COM3\ttcp://rack:4001\t-\tnetwork serial server");
        // Header, COM1..COM10 and an empty piece after the final newline give 12 parts.
        QCOMPARE(list.size(), 12); // COM1..COM10 and the empty end of the last line
    }

    void tcpAddresses_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // A row with port 0 stands for a rejected value, because the check compares has_value()
        // with port != 0.
        QTest::newRow("name") << "tcp://rack-7.example:4001"
                              << "rack-7.example" << 4001;
        QTest::newRow("IPv4") << "tcp://192.168.1.50:1"
                              << "192.168.1.50" << 1;
        // The brackets around an IPv6 host are removed in the parsed host.
        QTest::newRow("IPv6") << "tcp://[fe80::1]:65535"
                              << "fe80::1" << 65535;
        QTest::newRow("upper-case scheme") << "TCP://host:23"
                                           << "host" << 23;
        QTest::newRow("path after the port") << "tcp://host:23/x"
                                             << "" << 0;
        QTest::newRow("user part") << "tcp://me@host:23"
                                   << "" << 0;
        QTest::newRow("sign") << "tcp://host:+23"
                              << "" << 0;
        QTest::newRow("space") << "tcp://ho st:23"
                               << "" << 0;
        // An IPv6 host without brackets is refused.
        QTest::newRow("bare IPv6") << "tcp://fe80::1:23"
                                   << "" << 0;
    }
    void tcpAddresses()
    {
        QFETCH(QString, value);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString reason;
        const auto address = parseTcpAddress(value, &reason);
        QCOMPARE(address.has_value(), port != 0);
        if (address) {
            QCOMPARE(address->host, host);
            QCOMPARE(int(address->port), port);
        } else {
            // On rejection the reason must quote the whole value.
            QVERIFY2(reason.contains(value), qPrintable(reason));
        }
    }
};

QTEST_GUILESS_MAIN(PortTableTest)
#include "test_port_table.moc"
