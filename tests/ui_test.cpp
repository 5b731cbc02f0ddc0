// What the dialogs and the main window share: twips become pixels, the text box shows its whole line, and
// the interface is drawn in a sans face with Japanese letter forms, whatever fonts the system has.
#include "BestTimeEntryDialog.h"
#include "FinishedGame.h"
#include "JapaneseFont.h"
#include "PictureDialog.h"
#include "QtTestSupport.h"
#include "SansFaces.h"
#include "SettingsDialog.h"
#include "TextBox.h"
#include "Twips.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>

namespace surabe {

using namespace testsupport;

namespace {

// A copy of a TrueType face, renamed, whose line is four ems tall: one em above the baseline and
// three below, as tall as a math face's line can be. Centred in a box by that line, its letters
// would stand above the box.
QByteArray TallLinedFace(QByteArray face, const QByteArray &family, const QByteArray &renamed)
{
    const auto read16 = [&face](qsizetype at) { return qFromBigEndian<quint16>(face.constData() + at); };
    const auto write16 = [&face](qsizetype at, int value) { qToBigEndian<qint16>(qint16(value), face.data() + at); };
    qsizetype hhea = -1, os2 = -1;
    int unitsPerEm = 0;
    for (int i = 0; i < read16(4); ++i) {
        const qsizetype entry = 12 + 16 * i;
        const QByteArray tag = face.mid(entry, 4);
        const qsizetype offset = qFromBigEndian<quint32>(face.constData() + entry + 8);
        if (tag == "head")
            unitsPerEm = read16(offset + 18);
        else if (tag == "hhea")
            hhea = offset;
        else if (tag == "OS/2")
            os2 = offset;
    }
    if (hhea < 0 || os2 < 0 || unitsPerEm == 0)
        return {};
    const int ascent = unitsPerEm, descent = 3 * unitsPerEm;
    write16(hhea + 4, ascent);
    write16(hhea + 6, -descent);
    write16(hhea + 8, 0);
    write16(os2 + 62, read16(os2 + 62) | 0x80); // the typographic metrics are the ones to use
    write16(os2 + 68, ascent);
    write16(os2 + 70, -descent);
    write16(os2 + 72, 0);
    write16(os2 + 74, ascent);
    write16(os2 + 76, descent);
    // The family's name, as the name table writes it for Macintosh and for Windows.
    face.replace(family, renamed);
    const auto utf16 = [](const QByteArray &name) {
        QByteArray wide;
        for (char c : name)
            wide.append('\0').append(c);
        return wide;
    };
    face.replace(utf16(family), utf16(renamed));
    return face;
}

// Text in the dark: the bounds of the pixels of black text on white.
QRect DarkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qMax(pixel.red(), qMax(pixel.green(), pixel.blue())) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// A text drawn freely, black on a white image of the given pixel ratio.
QImage FreeText(const QString &text, const QFont &font, qreal ratio)
{
    const QFontMetrics metrics(font);
    QImage free((QSizeF(metrics.horizontalAdvance(text) + 4 * metrics.height(), 3 * metrics.height()) * ratio).toSize(),
                QImage::Format_ARGB32);
    free.setDevicePixelRatio(ratio);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2 * metrics.height(), metrics.height() + metrics.ascent()), text);
    painter.end();
    return free;
}

// The bounds of a text drawn freely.
QRect FreeInk(const QString &text, const QFont &font, qreal ratio)
{
    return DarkBounds(FreeText(text, font, ratio));
}

// The pixels of a grab of the box, at its pixel ratio, that lie wholly in its room for the line.
QRect DeviceRoom(const TextBox &box, qreal ratio)
{
    const QRectF room = QRectF(box.TextRect()); // its right and bottom lie past its last pixels
    return QRect(QPoint(qCeil(room.left() * ratio), qCeil(room.top() * ratio)),
                 QPoint(qFloor(room.right() * ratio) - 1, qFloor(room.bottom() * ratio) - 1));
}

// The text of a box is drawn whole inside it: its dark pixels stand inside the room for the
// line, clear of its edges, and take the room that the same text drawn freely takes; and it is
// nearly as large as in the `legible` font.
void ExpectWholeTextInside(QLineEdit *box, const char *where, const QFont &legible)
{
    auto *textBox = dynamic_cast<TextBox *>(box);
    QVERIFY2(textBox, where);
    const QImage shown = box->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect room = DeviceRoom(*textBox, ratio);
    const QRect ink = DarkBounds(shown);
    const QRect wanted = FreeInk(box->text(), box->font(), ratio);
    const QRect large = FreeInk(box->text(), legible, ratio);

    const auto size = [](const QRect &r) { return QByteArray::number(r.width()) + "x" + QByteArray::number(r.height()); };
    const QByteArray message = QByteArray(where) + ": \"" + box->text().toUtf8() + "\" ink " + size(ink) + " at " +
                               QByteArray::number(ink.x()) + "," + QByteArray::number(ink.y()) + " in a room of " +
                               size(room) + " at " + QByteArray::number(room.x()) + "," + QByteArray::number(room.y()) +
                               "; drawn freely " + size(wanted) + ", in the legible font " + size(large);
    QVERIFY2(!wanted.isEmpty() && !ink.isEmpty(), message.constData());
    QVERIFY2(ink.top() >= room.top() && ink.bottom() <= room.bottom(), message.constData());
    // Letters that reach the room's edge must be whole there, not cut by it.
    if (ink.top() == room.top() || ink.bottom() == room.bottom())
        QVERIFY2(ink.height() >= wanted.height(), message.constData());
    QVERIFY2(ink.left() >= room.left() && ink.right() <= room.right(), message.constData());
    QVERIFY2(qAbs(ink.width() - wanted.width()) <= 1 && qAbs(ink.height() - wanted.height()) <= 1, message.constData());
    QVERIFY2(4 * ink.height() >= 3 * large.height(), message.constData());
}

// The darkest value (the largest of red, green and blue) of the pixels inside `area`, 0 black to 255 white.
int Darkest(const QImage &image, const QRect &area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            darkest = qMin(darkest, qMax(pixel.red(), qMax(pixel.green(), pixel.blue())));
        }
    return darkest;
}

// Digits in a box stand at least as tall as the same digits in the labels' font beside it, and
// are as dark.
void ExpectDigitsAsTallAsTheLabels(QLineEdit *box, const char *where, const QFont &labels)
{
    box->setText(QStringLiteral("0123456789"));
    const QImage shown = box->grab().toImage();
    const QImage free = FreeText(box->text(), labels, shown.devicePixelRatio());
    const QRect ink = DarkBounds(shown), wanted = DarkBounds(free);
    QVERIFY2(!wanted.isEmpty(), where);
    const int darkest = ink.isEmpty() ? 255 : Darkest(shown, ink), wantedDarkest = Darkest(free, wanted);
    const QByteArray message = QByteArray(where) + ": digits " + QByteArray::number(ink.height()) +
                               " pixels tall, their darkest pixel " + QByteArray::number(darkest) +
                               "; in the labels' font " + QByteArray::number(wanted.height()) + " tall, " +
                               QByteArray::number(wantedDarkest);
    QVERIFY2(ink.height() >= wanted.height(), message.constData());
    QVERIFY2(darkest <= wantedDarkest + 32, message.constData());
}

// Whether a font's face draws serifs, seen in its small l drawn large: a sans face's is a plain
// bar, hardly wider at its ends than at its middle. (Not the capital I, which Tahoma gives serifs
// to tell it from the l.)
bool DrawsSerifs(QFont font)
{
    font.setPixelSize(64);
    const QImage drawn = FreeText(QStringLiteral("l"), font, 1);
    const QRect ink = DarkBounds(drawn);
    QList<int> widths;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        widths << DarkBounds(drawn.copy(ink.left(), y, ink.width(), 1)).width();
    std::sort(widths.begin(), widths.end());
    return !widths.isEmpty() && widths.last() > widths.at(widths.size() / 2) * 3 / 2 + 1;
}

// A face installed for the test from the tests' resources, made tall-lined where asked under a
// name as long as its own (the name table keeps its lengths): its family.
QString InstallFace(const QString &file, const QByteArray &family, const QByteArray &tallLined = {})
{
    QFile source(QStringLiteral(":/fonts/") + file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray face = tallLined.isEmpty() ? source.readAll() : TallLinedFace(source.readAll(), family, tallLined);
    const QStringList installed = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(face));
    const QString wanted = QString::fromLatin1(tallLined.isEmpty() ? family : tallLined);
    return installed.contains(wanted) ? wanted : QString();
}

// The faces that draw the Han characters and kana of a text.
QStringList FacesDrawing(const QString &text, const QFont &font)
{
    QString japanese;
    for (QChar c : text)
        if (c.script() == QChar::Script_Han || c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Hiragana)
            japanese += c;
    QTextLayout layout(japanese, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

QImage Drawn(const QString &text, const QFont &font, const QFont &other)
{
    // On one canvas and baseline for both fonts: a Latin face's line, which the Japanese falls
    // back from, is not the Japanese face's.
    const QFontMetrics metrics(font), otherMetrics(other);
    const int ascent = qMax(metrics.ascent(), otherMetrics.ascent());
    const int descent = qMax(metrics.descent(), otherMetrics.descent());
    const int width = qMax(metrics.horizontalAdvance(text), otherMetrics.horizontalAdvance(text));
    QImage image(width + 4, ascent + descent + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 2 + ascent), text);
    return image;
}

} // namespace

class UiTest : public QObject {
    Q_OBJECT

private slots:
    // ---- twips ----

    // Twips to pixels, also left of and above the origin, where a tile image starts.
    void twipsBecomeTheNearestPixel_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        const QList<QPair<int, int>> cases{{0, 0},       {7, 0},       {8, 1},       {15, 1},     {22, 1},
                                           {23, 2},      {600, 40},    {613, 41},    {-1, 0},     {-7, 0},
                                           {-8, -1},     {-15, -1},    {-22, -1},    {-23, -2},   {-600, -40},
                                           {-613, -41},  {-4291, -286}, {32767, 2184}, {-32768, -2185}};
        for (const auto &[twips, pixels] : cases)
            QTest::newRow(QByteArray::number(twips)) << twips << pixels;
    }

    void twipsBecomeTheNearestPixel()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
    }

    // ---- what the player reads in every dialog ----

    void textBoxesShowTheirWholeLineWhateverTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("defaultKept");
        QTest::addColumn<bool>("asTallAsTheLabels"); // where the labels' letters would fit the box
        QTest::newRow("the default font") << QString() << 0 << true << true;
        QTest::newRow("a line taller than the box") << QString() << 40 << false << false;
        QTest::newRow("a face whose line is four ems tall") << QStringLiteral("DejaVu Tall") << 0 << false << true;
    }

    void textBoxesShowTheirWholeLineWhateverTheFont()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, defaultKept);
        QFETCH(bool, asTallAsTheLabels);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        QFont font = before;
        if (!family.isEmpty()) {
            QCOMPARE(InstallFace(QStringLiteral("DejaVuSans.ttf"), "DejaVu Sans", family.toLatin1()), family);
            font.setFamilies({family});
        }
        if (pixels > 0)
            font.setPixelSize(pixels);
        QApplication::setFont(font);
        // As at start-up, where the face would have been installed.
        PreferJapaneseFaces();
        PreferSansFaces();
        font = QApplication::font();
        const int room = TwipsToPixels(372);
        QVERIFY2(defaultKept == (QFontMetrics(font).height() < room), "the case does not show what it is for");

        GameState state;
        state.LeftMargin = 600;
        state.TopMargin = 600;
        state.BlockSize = 1200;
        state.Level = 1;
        std::vector<std::pair<std::unique_ptr<QDialog>, QString>> dialogs;
        dialogs.emplace_back(new SettingsDialog(state), QString());
        dialogs.emplace_back(new PictureDialog(state), QStringLiteral("ねこ jpg.bmp"));
        dialogs.emplace_back(new BestTimeEntryDialog(state), QStringLiteral("ﾀﾛｳ 太郎 Jg"));
        for (auto &[dialog, typed] : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            const QList<QLineEdit *> boxes = dialog->findChildren<QLineEdit *>();
            QVERIFY(!boxes.isEmpty());
            if (!typed.isEmpty())
                TypeText(boxes.first(), typed);
            dialog->findChild<QWidget *>("Command2")->setFocus(); // no cursor in the boxes
            for (QLineEdit *box : boxes) {
                const QByteArray where = dialog->objectName().toLatin1() + "." + box->objectName().toLatin1();
                QVERIFY2(!box->text().isEmpty(), where.constData());
                ExpectWholeTextInside(box, where.constData(), before);
                if (QTest::currentTestFailed())
                    return;
                QCOMPARE(box->font() == QApplication::font(), defaultKept);
                if (asTallAsTheLabels)
                    ExpectDigitsAsTallAsTheLabels(box, where.constData(), dialog->findChild<QLabel *>()->font());
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // The dialogs are drawn in a sans face whatever face the system's default is: that face where
    // it is one, else the sans faces the system has.
    void dialogsAreDrawnInASansFace_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("family");
        QTest::addColumn<QByteArray>("tallLined");
        QTest::newRow("the system's default face") << QString() << QByteArray() << QByteArray();
        QTest::newRow("a serif face") << QStringLiteral("DejaVuSerif.ttf") << QByteArray("DejaVu Serif") << QByteArray();
        QTest::newRow("a serif face whose line is four ems tall")
            << QStringLiteral("DejaVuSerif.ttf") << QByteArray("DejaVu Serif") << QByteArray("DejaVu Lofty");
    }

    void dialogsAreDrawnInASansFace()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, family);
        QFETCH(QByteArray, tallLined);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        QFont font = before;
        if (!file.isEmpty()) {
            const QString installed = InstallFace(file, family, tallLined);
            QVERIFY(!installed.isEmpty());
            font.setFamilies({installed});
            QApplication::setFont(font);
            QVERIFY2(DrawsSerifs(font), "the case does not show what it is for");
        }
        PreferJapaneseFaces(); // as at start-up
        PreferSansFaces();
        if (!DrawsSerifs(font))
            QCOMPARE(QApplication::font(), font); // the default where it is a sans face

        GameState state;
        SettingsDialog settings(state);
        PictureDialog picture(state);
        for (QDialog *dialog : std::initializer_list<QDialog *>{&settings, &picture}) {
            for (QWidget *control : dialog->findChildren<QWidget *>()) {
                if (control->objectName().isEmpty())
                    continue; // the parts of a control
                const QByteArray where = dialog->objectName().toLatin1() + "." + control->objectName().toLatin1() +
                                         ": " + QFontInfo(control->font()).family().toUtf8();
                QVERIFY2(!DrawsSerifs(control->font()), where.constData());
            }
        }
    }

    // A box of any height takes a font whose line fits it, or the smallest there is where none
    // does; with a font so small that its line has no height, too.
    void textBoxFitsAnyHeightWithAnyFont_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("a 0-px box") << 0.0 << 0;
        QTest::newRow("a 1-px box") << 0.0 << 1;
        QTest::newRow("a box half as tall as designed") << 0.0 << TwipsToPixels(372) / 2;
        QTest::newRow("the designed box") << 0.0 << TwipsToPixels(372);
        QTest::newRow("a font of a hundredth of a point in a 0-px box") << 0.01 << 0;
        QTest::newRow("a font of 0.3 points in a 1-px box") << 0.3 << 1;
        QTest::newRow("a font of 0.3 points in the designed box") << 0.3 << TwipsToPixels(372);
    }

    void textBoxFitsAnyHeightWithAnyFont()
    {
        QFETCH(qreal, points);
        QFETCH(int, pixels);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        if (points > 0) {
            QFont font = before;
            font.setPointSizeF(points);
            QApplication::setFont(font);
        }
        QWidget window; // a window of no height is never shown
        window.resize(TwipsToPixels(2172), TwipsToPixels(372));
        auto *box = new TextBox(&window);
        box->setText(QStringLiteral("1200"));
        box->setFocusPolicy(Qt::NoFocus); // no cursor in it
        box->setGeometry(0, 0, TwipsToPixels(2172), pixels);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int room = box->TextRect().height();
        const QByteArray message = "a room of " + QByteArray::number(room) + " px, a font of " +
                                   QByteArray::number(QFontInfo(box->font()).pixelSize()) + " px";
        QVERIFY2(LineFits(box->font(), room) || QFontInfo(box->font()).pixelSize() <= 1, message.constData());
        const QImage shown = box->grab().toImage();
        const QRect ink = DarkBounds(shown), inside = DeviceRoom(*box, shown.devicePixelRatio());
        const QByteArray where = message + ", ink from row " + QByteArray::number(ink.top()) + " to " +
                                 QByteArray::number(ink.bottom()) + " of rows " + QByteArray::number(inside.top()) +
                                 " to " + QByteArray::number(inside.bottom()) + " inside";
        QVERIFY2(ink.isEmpty() || inside.contains(ink), where.constData());
    }

    // Han characters are drawn in their Japanese forms, whatever CJK face the system offers first.
    void japaneseTextIsDrawnInAJapaneseFace()
    {
        const QStringList faces = JapaneseFaces();
        if (faces.isEmpty())
            SURABE_SKIP("this system has no Japanese face");
        // Debian's Noto CJK carries the Japanese, Chinese and Korean forms of one character as
        // families of their own.
        if (faces.first().startsWith(QStringLiteral("Noto Sans CJK")))
            QCOMPARE(faces.first(), QStringLiteral("Noto Sans CJK JP"));
        GameState state = FinishedGame(4, 87);
        SettingsDialog settings(state);
        PictureDialog picture(state);
        BestTimeEntryDialog entry(state);
        for (QDialog *dialog : std::initializer_list<QDialog *>{&settings, &picture, &entry}) {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                const QString text = label->text();
                const QStringList drawing = FacesDrawing(text, label->font());
                if (drawing.isEmpty())
                    continue;
                const QByteArray where = dialog->objectName().toLatin1() + "." + label->objectName().toLatin1() + ": " +
                                         drawing.join(u',').toUtf8();
                for (const QString &face : drawing)
                    QVERIFY2(faces.contains(face, Qt::CaseInsensitive), where.constData());
                // And as the player sees them: the label's Japanese as the Japanese face draws it.
                QString japanese;
                for (QChar c : text)
                    if (c.script() == QChar::Script_Han || c.script() == QChar::Script_Katakana)
                        japanese += c;
                QFont alone = label->font();
                alone.setFamilies({faces.first()});
                QVERIFY2(Drawn(japanese, label->font(), alone) == Drawn(japanese, alone, label->font()), where.constData());
            }
        }
    }
};

} // namespace surabe

// No test here needs an entry of its own.
SURABE_TEST_MAIN(surabe::UiTest, QObject)
#include "ui_test.moc"
