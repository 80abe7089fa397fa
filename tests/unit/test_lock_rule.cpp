// The lock rule every way in shares: which outputs a route or a recall may
// move, and what it refuses. Masks: bit k is output k + 1.

#include "model/lock_rule.h"

#include <QTest>

using namespace ridadu;

class LockRuleTest : public QObject {
    Q_OBJECT
private slots:
    void route_data()
    {
        QTest::addColumn<int>("outputs");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("locked");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("send");
        QTest::addColumn<int>("lockedInTheWay");
        QTest::newRow("nothing locked") << 0x06 << false << 0 << false << false << 0x06 << 0;
        QTest::newRow("another output locked")
            << 0x06 << false << 0x80 << false << false << 0x06 << 0;
        QTest::newRow("a named output locked")
            << 0x06 << false << 0x04 << false << true << 0 << 0x04;
        QTest::newRow("forced") << 0x06 << false << 0x04 << true << false << 0x06 << 0;
        QTest::newRow("all leaves the locked out")
            << 0xFF << true << 0x14 << false << false << 0xEB << 0x14;
        QTest::newRow("all, every output locked")
            << 0xFF << true << 0xFF << false << true << 0 << 0xFF;
        QTest::newRow("all, forced") << 0xFF << true << 0x14 << true << false << 0xFF << 0;
        QTest::newRow("eight named are not all")
            << 0xFF << false << 0x14 << false << true << 0 << 0x14;
    }
    void route()
    {
        QFETCH(int, outputs);
        QFETCH(bool, all);
        QFETCH(int, locked);
        QFETCH(bool, force);
        const LockVerdict v =
            routeUnderLocks(std::uint8_t(outputs), all, std::uint8_t(locked), force);
        QTEST(v.refused, "refused");
        QTEST(int(v.send), "send");
        QTEST(int(v.locked), "lockedInTheWay");
    }

    void recall_data()
    {
        QTest::addColumn<int>("changes"); // -1: not known
        QTest::addColumn<int>("locked");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("lockedInTheWay");
        QTest::newRow("nothing locked") << -1 << 0 << false << false << 0;
        QTest::newRow("unknown preset, one locked") << -1 << 0x04 << false << true << 0x04;
        QTest::newRow("unknown preset, forced") << -1 << 0x04 << true << false << 0;
        QTest::newRow("known preset leaves the lock alone") << 0x03 << 0x04 << false << false << 0;
        QTest::newRow("known preset moves a locked output")
            << 0x06 << 0x0C << false << true << 0x04;
    }
    void recall()
    {
        QFETCH(int, changes);
        QFETCH(int, locked);
        QFETCH(bool, force);
        const auto known = changes < 0 ? std::nullopt : std::optional(std::uint8_t(changes));
        const LockVerdict v = recallUnderLocks(known, std::uint8_t(locked), force);
        QTEST(v.refused, "refused");
        QTEST(int(v.locked), "lockedInTheWay");
    }
};

QTEST_GUILESS_MAIN(LockRuleTest)
#include "test_lock_rule.moc"
