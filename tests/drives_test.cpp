// The drives the picture chooser lists: the drive that holds a path, a drive's text, and which directories are drives.
#include "DriveSource.h"
#include "Drives.h"
#include "QtTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace surabe {

class DrivesTest : public QObject {
    Q_OBJECT

private slots:
    // The drive that holds a path is the one with the longest root that contains it.
    void theLongestDriveRootHoldsAPath_data()
    {
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("drive");
        const QStringList mounts{"/", "/mnt/data", "/mnt/data2", "/home"};
        QTest::newRow("inside a mount") << mounts << "/mnt/data/x.bmp" << 1;
        QTest::newRow("a longer name beside it is not inside") << mounts << "/mnt/data2/x" << 2;
        QTest::newRow("a shorter name beside it") << mounts << "/mnt/dat/x" << 0;
        QTest::newRow("the mount itself") << mounts << "/mnt/data" << 1;
        QTest::newRow("the path is cleaned first") << mounts << "/home/../mnt/data/./x" << 1;
        QTest::newRow("the root") << mounts << "/" << 0;
        QTest::newRow("no listed drive holds it") << QStringList{"/mnt/data"} << "/etc/x" << -1;
        const QStringList letters{"C:/", "D:/"};
        QTest::newRow("a drive letter") << letters << "D:/Pics/cat.bmp" << 1;
#ifdef Q_OS_WIN
        QTest::newRow("letters without regard to case") << letters << "d:/pics/cat.bmp" << 1;
#else
        QTest::newRow("letters are names like any other") << letters << "d:/pics/cat.bmp" << -1;
#endif
    }

    void theLongestDriveRootHoldsAPath()
    {
        QFETCH(QStringList, roots);
        QFETCH(QString, path);
        QFETCH(int, drive);
        QList<Drive> drives;
        for (const QString &root : roots)
            drives.append({root, root});
        QCOMPARE(DriveHolding(drives, path), qsizetype(drive));
    }

    // The drive list asks a volume for its name only where that answers at once.
    void driveTextForEveryKindOfDrive_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<DriveKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("a fixed disk, with its label") << QChar(u'C') << DriveKind::Fixed << "WINDOWS" << "c: [WINDOWS]";
        QTest::newRow("a fixed disk without a label") << QChar(u'D') << DriveKind::Fixed << "" << "d:";
        QTest::newRow("a label of Japanese and blanks")
            << QChar(u'C') << DriveKind::Fixed << "ローカル ディスク" << "c: [ローカル ディスク]";
        QTest::newRow("a network drive, with its share") << QChar(u'Z') << DriveKind::Network << "\\\\server\\pics"
                                                         << "z: [\\\\server\\pics]";
        QTest::newRow("a network drive of no known share") << QChar(u'Y') << DriveKind::Network << "" << "y:";
        QTest::newRow("a removable drive, its letter alone") << QChar(u'A') << DriveKind::Removable << "CARD" << "a:";
        QTest::newRow("an optical drive, its letter alone") << QChar(u'E') << DriveKind::Optical << "DISC" << "e:";
        QTest::newRow("a drive of unknown kind, its letter alone") << QChar(u'Q') << DriveKind::Unknown << "X" << "q:";
        QTest::newRow("a lower-case letter stays") << QChar(u'c') << DriveKind::Fixed << "OS" << "c: [OS]";
    }

    void driveTextForEveryKindOfDrive()
    {
        QFETCH(QChar, letter);
        QFETCH(DriveKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(DriveText(letter, kind, name), text);
    }

    // Only directories that are roots of a file system are drives: not a plain folder, not a file.
    void onlyTheRootsOfFileSystemsAreDrives()
    {
        QTemporaryDir folder;
        QVERIFY(IsDriveRoot(QDir::rootPath()));
        QVERIFY(!IsDriveRoot(folder.path()));
        const QString file = folder.filePath(QStringLiteral("file"));
        QFile made(file);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QVERIFY(!IsDriveRoot(file));
        QVERIFY(!IsDriveRoot(folder.filePath(QStringLiteral("missing"))));
        // The drives as the chooser lists them, where every volume of this machine answers.
        const QList<Drive> drives = DrivesBy(DriveSource{}, std::chrono::steady_clock::now() + std::chrono::seconds(30)).drives;
        QVERIFY(!drives.isEmpty());
        for (const Drive &drive : drives) {
            QVERIFY2(QFileInfo(drive.rootPath).isDir() || !QFileInfo::exists(drive.rootPath), qPrintable(drive.text));
            QVERIFY2(IsDriveRoot(drive.rootPath), qPrintable(drive.text));
#ifdef Q_OS_WIN
            // As Windows' own drive list writes them: "c:" or "c: [label]".
            QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]:( \\[.*\\])?$")).match(drive.text).hasMatch(),
                     qPrintable(drive.text));
#endif
        }
        // A file mounted over another, as containers mount /etc/hosts, is no drive; the volume
        // it comes from is (the test that mounts them names them).
        const QString mountedFile = qEnvironmentVariable("SURABE_MOUNTED_FILE");
        if (!mountedFile.isEmpty()) {
            QVERIFY(QFileInfo(mountedFile).isFile());
            QVERIFY(!IsDriveRoot(mountedFile));
            QVERIFY(!AskDrive({mountedFile, mountedFile})); // listed in the mount table, but no drive
            for (const Drive &drive : drives)
                QVERIFY2(QDir::cleanPath(drive.rootPath) != mountedFile, qPrintable(drive.text));
        }
        const QString mountedVolume = qEnvironmentVariable("SURABE_MOUNTED_VOLUME");
        if (!mountedVolume.isEmpty()) {
            const auto isVolume = [&mountedVolume](const Drive &drive) { return drive.rootPath == mountedVolume; };
            QVERIFY(std::any_of(drives.cbegin(), drives.cend(), isVolume));
        }
    }
};

} // namespace surabe

// No test here needs an entry of its own.
SURABE_TEST_MAIN(surabe::DrivesTest, QObject)
#include "drives_test.moc"
