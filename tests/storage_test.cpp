// The settings file: exact bytes written, the reader's forms, broken files, failed saves, names it cannot carry.
#include "Cp932.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#endif

namespace surabe {

namespace {

// A file that cannot be opened reads as an empty array, so a comparison with the expected bytes
// fails instead of the helper stopping the test.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly empties an existing file first, and the bytes are flushed when `file`
// goes out of scope, so the caller can load the path straight away. A failed open marks the
// running test as failed but returns from this helper only.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A state whose values sit at the edges of what the file must carry: both ends of the 16-bit
// range, a negative margin and a zero. Slots count from 1 to 5 while the two arrays count from 0,
// hence `slot - 1`.
GameState Sample()
{
    GameState state;
    const Int16 times[] = {0, -32768, 32767, 29999, -1};
    // In slot order: an empty name, the eight full-width question marks of an unset one,
    // single-byte kana, blanks at both ends that must survive, and a comma that must not split the
    // value.
    const char *names[] = {"", "？？？？？？？？", "ﾀﾛｳ", " 山田 花子 ", "a,b"};
    for (int slot = 1; slot <= 5; ++slot) {
        state.BestTime[slot] = times[slot - 1];
        state.BestName[slot] = names[slot - 1];
    }
    state.BlockSize = 700;
    state.LeftMargin = -15;
    state.TopMargin = 0;
    state.Level = 9;
    return state;
}

// The full-width question mark is the two bytes 81 48 in code page 932; eight of them make these
// 16 bytes.
const QByteArray kQuestionMarks = QByteArray::fromHex("81488148814881488148814881488148");

} // namespace

// Qt Test runs each private slot as a test; a slot ending in `_data` supplies the rows for the
// slot of the same name without that ending. Tests that write files each make their own temporary
// folder, so none depends on what another left behind.
class StorageTest : public QObject {
    Q_OBJECT

private slots:
    void codePage932OfTheEmptyName()
    {
        QCOMPARE(EncodeCp932(QStringLiteral("？")).value(), QByteArray("\x81\x48"));
        QCOMPARE(EncodeCp932(QString::fromUtf8(kEmptyBestName)).value(), kQuestionMarks);
        QCOMPARE(DecodeCp932(kQuestionMarks).value(), QString::fromUtf8(kEmptyBestName));
        // 0x81 opens a two-byte character and 0x20 cannot close one. The decoder has to refuse the
        // whole text, not put a replacement character in it.
        QVERIFY(!DecodeCp932(QByteArray("\x81\x20")));
        QVERIFY(!EncodeCp932(QStringLiteral("😀")));
    }

    // The same bytes on Linux (ICU) and on Windows (the system's code page): the names of the
    // tests, the half-width kana and the extensions that Japanese Windows names may hold; and
    // the same refusals, the single bytes that Shift-JIS leaves unused among them.
    void codePage932IsTheSameOnEverySystem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("full-width question mark") << QStringLiteral("？") << QByteArray("\x81\x48");
        QTest::newRow("kanji with a blank") << QStringLiteral("山田 花子") << QByteArray("\x8e\x52\x93\x63\x20\x89\xd4\x8e\x71");
        QTest::newRow("half-width kana") << QStringLiteral("ﾀﾛｳ") << QByteArray("\xc0\xdb\xb3");
        // Other Shift-JIS tables give 81 60 to the wave dash, U+301C; code page 932 gives it to
        // the full-width tilde, U+FF5E.
        QTest::newRow("full-width tilde") << QStringLiteral("～") << QByteArray("\x81\x60");
        QTest::newRow("NEC circled digit") << QStringLiteral("①") << QByteArray("\x87\x40");
        // Code page 932 holds this numeral at more than one place, so the row also fixes which of
        // its codes the encoder picks.
        QTest::newRow("IBM small roman numeral") << QStringLiteral("ⅰ") << QByteArray("\xfa\x40");
        QTest::newRow("ASCII") << QStringLiteral("alpha 7") << QByteArray("alpha 7");
    }

    void codePage932IsTheSameOnEverySystem()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // A refusal becomes the text "(refused)", so a row that fails shows what went wrong in its
        // message instead of reading an empty optional.
        QCOMPARE(EncodeCp932(text).value_or("(refused)"), bytes);
        QCOMPARE(DecodeCp932(bytes).value_or(QStringLiteral("(refused)")), text);
    }

    void codePage932RefusesTheSameEverywhere()
    {
        // Besides the unused single bytes, the list has a lead byte with nothing after it, one
        // with an impossible second byte, and one cut off after a valid letter.
        for (const char *bytes : {"\x80", "\xa0", "\xfd", "\xfe", "\xff", "\x81", "\x81\x20", "a\x82"})
            QVERIFY2(!DecodeCp932(QByteArray(bytes)), bytes);
        for (const QString &text : {QStringLiteral("😀"), QStringLiteral("\u0080"), QStringLiteral("\uf8f0"),
                                    QStringLiteral("é"), QStringLiteral("한")})
            QVERIFY2(!EncodeCp932(text), qPrintable(text));
    }

    void namesTheFileCannotCarry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << QStringLiteral("山田 太郎") << true;
        QTest::newRow("half-width kana") << QStringLiteral("ﾔﾏﾀﾞ") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("comma") << QStringLiteral("a,b") << true; // quoted, so it reads back
        // Names stand between double quotes in the file, so a quote within the name would be taken
        // for the closing one.
        QTest::newRow("double quote") << QStringLiteral("say \"hi\"") << false;
        QTest::newRow("line break") << QStringLiteral("two\nlines") << false;
        QTest::newRow("carriage return") << QStringLiteral("two\rlines") << false;
        QTest::newRow("emoji") << QStringLiteral("名前😀") << false;
        QTest::newRow("hangul") << QStringLiteral("한국") << false;
    }

    void namesTheFileCannotCarry()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        // An empty answer means the name fits; otherwise it holds the reason.
        QCOMPARE(WhyNameDoesNotFit(name).isEmpty(), fits);
    }

    void writesExactlyFourteenCrLfLinesAndReadsThemBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Surabeset.dat"));
        WriteAll(path, QByteArray(5000, 'x')); // a longer old file is replaced, not appended to
        const GameState written = Sample();
        QVERIFY(SaveSettings(written, path).saved);

        // Five times, five names, block size, left margin, top margin and level, each on its own
        // line. Numbers stand bare and names in quotes, even the empty one, which becomes a pair
        // of quotes.
        const QByteArray expected = "0\r\n-32768\r\n32767\r\n29999\r\n-1\r\n"
                                    "\"\"\r\n\"" + kQuestionMarks + "\"\r\n\"\xc0\xdb\xb3\"\r\n"
                                    "\" " + EncodeCp932(QStringLiteral("山田 花子")).value() + " \"\r\n\"a,b\"\r\n"
                                    "700\r\n-15\r\n0\r\n9\r\n";
        QCOMPARE(ReadAll(path), expected);

        GameState read;
        const LoadReport report = LoadSettings(read, path);
        QVERIFY(report.fileRead);
        QCOMPARE(report.valuesDefaulted, 0);
        QCOMPARE(read.BestTime, written.BestTime);
        QCOMPARE(read.BestName, written.BestName);
        QCOMPARE(read.BlockSize, written.BlockSize);
        QCOMPARE(read.LeftMargin, written.LeftMargin);
        QCOMPARE(read.TopMargin, written.TopMargin);
        QCOMPARE(read.Level, written.Level);
    }

    void readerAcceptsEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray names = EncodeCp932(QStringLiteral("一郎")).value();
        QTest::newRow("as written") << "10\r\n20\r\n30\r\n40\r\n50\r\n\"" + names + "\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n600\r\n120\r\n240\r\n3\r\n";
        QTest::newRow("commas") << "10,20,30,40,50\r\n\"" + names + "\",\"b\",\"c\",\"d\",\"e\"\r\n600,120,240,3\r\n";
        QTest::newRow("bare names") << "10\r\n20\r\n30\r\n40\r\n50\r\n" + names + "\r\nb\r\nc\r\nd\r\ne\r\n600\r\n120\r\n240\r\n3\r\n";
        // Blanks and tabs are dropped outside the quotes only; the name with outer blanks in
        // `Sample` keeps them because they lie inside.
        QTest::newRow("blanks around numbers") << "  10 \r\n\t20\t\r\n 30\r\n40 \r\n 50 \r\n \"" + names + "\" \r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n 600 , 120 , 240 , 3 \r\n";
        QTest::newRow("LF only, tail ignored") << "10\n20\n30\n40\n50\n\"" + names + "\"\n\"b\"\n\"c\"\n\"d\"\n\"e\"\n600\n120\n240\n3\nextra,values\n";
        QTest::newRow("no final line end") << "10,20,30,40,50," + names + ",b,c,d,e,600,120,240,3";
    }

    void readerAcceptsEveryFraming()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Surabeset.dat"));
        WriteAll(path, file);
        GameState state;
        const LoadReport report = LoadSettings(state, path);
        QCOMPARE(report.valuesDefaulted, 0);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((std::array<Int16, 5>{state.BestTime[1], state.BestTime[2], state.BestTime[3], state.BestTime[4],
                                       state.BestTime[5]}),
                 (std::array<Int16, 5>{10, 20, 30, 40, 50}));
        QCOMPARE(state.BestName[1], std::string("一郎"));
        QCOMPARE(state.BestName[5], std::string("e"));
        QCOMPARE(state.BlockSize, Int16{600});
        QCOMPARE(state.LeftMargin, Int16{120});
        QCOMPARE(state.TopMargin, Int16{240});
        QCOMPARE(state.Level, Int16{3});
    }

    void brokenValuesTakeTheirDefaultsAndCleanOnesAreKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("defaulted");
        QTest::addColumn<int>("firstTime");
        QTest::addColumn<int>("level");
        // A null array means that no file is written at all, while the next row's `QByteArray("")`
        // is not null and writes a file of no bytes. Both must default all 14 values.
        QTest::newRow("missing") << QByteArray() << 14 << 29999 << int(kDefaultLevel);
        QTest::newRow("empty") << QByteArray("") << 14 << 29999 << int(kDefaultLevel);
        QTest::newRow("short") << QByteArray("77\r\n") << 13 << 77 << int(kDefaultLevel);
        QTest::newRow("not numbers") << QByteArray("abc\r\n2\r\n3\r\n4\r\n5\r\na\r\nb\r\nc\r\nd\r\ne\r\n600\r\n12x\r\n120\r\n1.5\r\n") << 3 << 29999 << int(kDefaultLevel);
        // Each number is one past an end of the range. Cut to 16 bits, 32768 would turn into
        // -32768; it must take the default instead.
        QTest::newRow("outside 16 bits") << QByteArray("32768\r\n2\r\n3\r\n4\r\n5\r\na\r\nb\r\nc\r\nd\r\ne\r\n-32769\r\n0\r\n0\r\n4\r\n") << 2 << 29999 << 4;
        QTest::newRow("invalid code page 932") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n\"\x81\x20\"\r\n\"\x80\"\r\nc\r\nd\r\ne\r\n600\r\n0\r\n0\r\n2\r\n") << 2 << 1 << 2;
        // The quoted name runs over two lines but counts as one value. Only that name is
        // defaulted, and the values after it stay in step, so the level is still 2.
        QTest::newRow("line break inside quotes") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n\"a\r\nb\"\r\nc\r\nd\r\ne\r\nf\r\n600\r\n0\r\n0\r\n2\r\n") << 1 << 1 << 2;
        QTest::newRow("bare name holding a quote") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\ne\"\r\nb\r\nc\r\nd\r\ne\r\n600\r\n0\r\n0\r\n2\r\n") << 1 << 1 << 2;
        // The open quote swallows the rest of the file: five times are kept, and five names and
        // four numbers are defaulted, which makes 9.
        QTest::newRow("quote never closes") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n\"a\r\n") << 9 << 1 << int(kDefaultLevel);
        // Blanks before a number are otherwise skipped, so the 1 would be the first time;
        // expecting 29999 shows that it is not taken from a file of 8 MiB and one byte.
        QTest::newRow("huge") << QByteArray(8 << 20, ' ') + "1" << 14 << 29999 << int(kDefaultLevel);
    }

    void brokenValuesTakeTheirDefaultsAndCleanOnesAreKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, defaulted);
        QFETCH(int, firstTime);
        QFETCH(int, level);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Surabeset.dat"));
        if (!file.isNull())
            WriteAll(path, file);
        GameState state;
        state.BestName[2] = "stale";
        const LoadReport report = LoadSettings(state, path);
        QCOMPARE(report.valuesDefaulted, defaulted);
        QCOMPARE(state.BestTime[1], Int16(firstTime));
        QCOMPARE(state.Level, Int16(level));
        for (int slot = 1; slot <= 5; ++slot)
            QVERIFY(WhyNameDoesNotFit(QString::fromStdString(state.BestName[slot])).isEmpty());

        // Whatever was read, the file written next is whole and reads back without a default.
        QVERIFY(SaveSettings(state, path).saved);
        GameState again;
        QCOMPARE(LoadSettings(again, path).valuesDefaulted, 0);
        QCOMPARE(again.BestName, state.BestName);
        QCOMPARE(again.BestTime, state.BestTime);
    }

    void defaultsShowAThreeByThreeBoardInsideTheWindow()
    {
        GameState state;
        LoadSettings(state, QStringLiteral("/nonexistent/Surabeset.dat"));
        QCOMPARE(state.Level, Int16{1});
        const int n = 3, b = state.BlockSize;
        QVERIFY(b > 0);
        // For example, a block size of 1000 needs 6000 + 750 = 6750 across, leaving at most 4650
        // for the left margin, and 3000 + 500 + 495 = 3995 down, leaving at most 3793 for the top
        // margin.
        QVERIFY(state.LeftMargin + 2 * n * b + 3 * b / 4 <= 11400);        // board, gap and preview
        QVERIFY(state.TopMargin + n * b + b / 2 + 495 <= 7788);             // board, gap and clock
        QCOMPARE(state.BestName[3], std::string(kEmptyBestName));
    }

    void failedSaveLeavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Surabeset.dat"));
        const QByteArray old = "1\r\n2\r\n3\r\n4\r\n5\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n600\r\n0\r\n0\r\n2\r\n";
        WriteAll(path, old);

        // A folder that refuses new files (unless we are the superuser, who may write anyway).
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const SaveResult refused = SaveSettings(Sample(), path);
        // Permissions come back before anything is checked: a failed check returns at once, and
        // the temporary folder could not then be emptied and removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!refused.saved) {
            QVERIFY(!refused.error.isEmpty());
            QCOMPARE(ReadAll(path), old);
        }

#ifdef __linux__
        // A disk that fills up while writing: the limit stops the write even for the superuser.
        WriteAll(path, old);
        struct rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error that the save can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = previous;
        // Only the soft limit is lowered, so it can be raised again without privileges. The first
        // three lines of `Sample` already take 3 + 8 + 7 = 18 bytes, more than the 16 allowed.
        tight.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tight);
        const SaveResult full = SaveSettings(Sample(), path);
        // The limit holds for the whole process, so it is lifted before the checks, which may
        // return early or write a log.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!full.saved);
        QVERIFY(!full.error.isEmpty());
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Surabeset.dat")}); // no leftovers
#endif
    }
};

} // namespace surabe

// The tests need no window system, so this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(surabe::StorageTest)
#include "storage_test.moc"
