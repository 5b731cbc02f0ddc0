// Reading a setting typed into a text box: the leading number, its rounding, and the values refused.
#include "NumberReader.h"
#include "QtTestSupport.h"

#include <optional>

namespace surabe {

// Checks how typed text becomes a stored setting: each row's text goes through ReadLeadingNumber,
// then RoundToSetting, and the optional result is compared with the row's number or expected to be
// empty.
class NumberReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this table with its test by the _data suffix, so the two must be renamed
    // together.
    void numberReaderTakesTheLeadingNumberAndRoundsHalfToEven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored"); // 99999 for a value refused as out of range
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("12abc") << "12abc" << 12;
        QTest::newRow("abc") << "abc" << 0;
        QTest::newRow("-7") << "-7" << -7;
        QTest::newRow("1e2") << "1e2" << 100;
        // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives
        // 4.
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("-2.5") << "-2.5" << -2;
        QTest::newRow("2.6") << "2.6" << 3;
        QTest::newRow(" 42") << " 42" << 42;
        QTest::newRow("+5") << "+5" << 5;
        QTest::newRow("1.5e1") << "1.5e1" << 15;
        QTest::newRow(".5") << ".5" << 0;
        // An exponent mark without digits is left out of the number.
        QTest::newRow("7e") << "7e" << 7;
        QTest::newRow("1e+3x") << "1e+3x" << 1000;
        QTest::newRow("- 5") << "- 5" << 0;
        QTest::newRow("full-width 120") << "１２０" << 120;
        QTest::newRow("32767") << "32767" << 32767;
        QTest::newRow("-32768") << "-32768" << -32768;
        // A tie whose even neighbour is 32768, one past Int16, so the value is refused although
        // its whole part fits.
        QTest::newRow("32767.5") << "32767.5" << 99999;
        QTest::newRow("40000") << "40000" << 99999;
        QTest::newRow("-32769") << "-32769" << 99999;
        QTest::newRow("1e999") << "1e999" << 99999;
        QTest::newRow("-1e999") << "-1e999" << 99999;
        QTest::newRow("1e-400 underflows to 0") << "1e-400" << 0;
        QTest::newRow("full-width 1e-400") << "１ｅ－４００" << 0;
        // The value is -1e-326, too small for a double, though 1e-320 alone is not.
        QTest::newRow("-0.000001e-320") << "-0.000001e-320" << 0;
        QTest::newRow("0.0001e400 overflows") << "0.0001e400" << 99999;
        QTest::newRow("long fraction of zeros") << QString("0." + QString(400, u'0') + "1") << 0;
        // The decimal magnitude decides between underflow and overflow, not the exponent alone.
        QTest::newRow("330 zeros, then 1e5") << QString("0." + QString(330, u'0') + "1e5") << 0;
        QTest::newRow("1 and 400 zeros, e-1") << QString("1" + QString(400, u'0') + "e-1") << 99999;
    }

    void numberReaderTakesTheLeadingNumberAndRoundsHalfToEven()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        const std::optional<Int16> value = RoundToSetting(ReadLeadingNumber(text));
        // 99999 lies outside Int16, so it can't be a real result. Below, a wrongly refused value
        // becomes -1, which no row expects.
        if (stored == 99999)
            QVERIFY(!value);
        else
            QCOMPARE(int(value.value_or(-1)), stored);
    }
};

} // namespace surabe

// No test here needs an entry of its own.
SURABE_TEST_MAIN(surabe::NumberReaderTest, QObject)
#include "number_reader_test.moc"
