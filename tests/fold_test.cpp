// The fold alone, linked without the formats and the file: the exact area average, the same sums whether rows come in order or scattered in passes, and turns that commute with the average.
#include "PictureChecks.h"

#include "AreaAverage.h"
#include "Orientation.h"
#include "ScatterFold.h"

#include <QTest>

namespace surabe {

using namespace fixtures;

class FoldTest : public QObject {
    Q_OBJECT

private slots:
    void theAverageIsExactAtAnySize_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("target");
        const QImage noise = TestPattern(false, 1, false, QSize(97, 61));
        const QImage translucent = TestPattern(false, 1, true, QSize(97, 61));
        for (const QSize target : {QSize(1, 1), QSize(7, 5), QSize(48, 60), QSize(96, 61), QSize(97, 61)}) {
            QTest::addRow("opaque noise at %dx%d", target.width(), target.height()) << noise << target;
            QTest::addRow("translucent noise at %dx%d", target.width(), target.height()) << translucent << target;
        }
    }

    void theAverageIsExactAtAnySize()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, target);
        const QImage folded = AreaAveraged(picture, target);
        QCOMPARE(folded.size(), target);
        const QString difference = DifferenceFromAverage(folded, picture, 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // An interlaced picture's pixels come scattered: every eighth row and column first, then the
    // rest between them. Their sums are those of the rows in order.
    void passesFoldToTheAverageOfRows()
    {
        const QImage picture = TestPattern(false, 1, true, QSize(83, 45));
        const QSize target(10, 7);
        ScatterFold passes(picture.width(), picture.height(), target, true);
        QVERIFY(passes.Made());
        struct Pass { int row, rowStep, column, columnStep; };
        for (const Pass pass : {Pass{0, 8, 0, 8}, Pass{0, 8, 4, 8}, Pass{4, 8, 0, 4}, Pass{0, 4, 2, 4}, Pass{2, 4, 0, 2},
                                Pass{0, 2, 1, 2}, Pass{1, 2, 0, 1}}) {
            for (int y = pass.row; y < picture.height(); y += pass.rowStep) {
                const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                const qint64 count = (picture.width() - pass.column + pass.columnStep - 1) / pass.columnStep;
                passes.Add(y, pass.column, pass.columnStep, count,
                           [&](qint64 i) { return OfRgb(line[pass.column + i * pass.columnStep]); });
            }
        }
        const QString difference = DifferenceFromAverage(passes.Result(), picture, 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The small picture is turned after the fold: for every orientation, the same as folding
    // the turned picture at the size it is seen.
    void turnsCommuteWithTheAverage()
    {
        const QImage stored = TestPattern(false, 1, false, QSize(90, 50));
        const QSize seen(20, 30);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QImage turnedAfter = Oriented(AreaAveraged(stored, StoredTarget(stored.size(), seen, orientation)), orientation);
            const QImage turnedFirst = Oriented(stored, orientation);
            QCOMPARE(turnedAfter.size(), turnedFirst.size().boundedTo(seen));
            const QString difference = DifferenceFromAverage(turnedAfter, turnedFirst, 1);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("orientation %1: ").arg(orientation) + difference));
        }
    }
};

} // namespace surabe

QTEST_MAIN(surabe::FoldTest)
#include "fold_test.moc"
