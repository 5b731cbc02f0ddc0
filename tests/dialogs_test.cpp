// The modal dialogs, each tested as an object: geometry, captions, keys, focus, and what "O K" stores.
#include "BestTimeEntryDialog.h"
#include "BestTimesDialog.h"
#include "ClearBestTimesDialog.h"
#include "Drives.h"
#include "FinishedGame.h"
#include "GatedDrives.h"
#include "PictureDialog.h"
#include "SettingsDialog.h"
#include "QtTestSupport.h"
#include "Text.h"
#include "Twips.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace surabe {

using namespace testsupport;

namespace {

// Drives the game's modal dialogs through real key and mouse events and checks what they show and
// what they write to the GameState passed to them. Controls are found by object name, so those
// names are part of what the tests rely on. A typical test builds a state, constructs the dialog
// on it, shows it, waits for the window, acts, and compares the state afterwards. The picture
// chooser tests also depend on the process's current directory, and some replace the real drives
// with gated ones whose answers the test holds back. Tests that expect a message box arrange its
// answer before the action that raises it.
struct Place {
    const char *name;
    int left, top, width, height;
};

// Compares each named control's geometry with its place in twips, relative to the dialog. A failed
// check returns from this helper, so the places after the first wrong one are not looked at.
void ExpectPlaces(QWidget *dialog, std::initializer_list<Place> places)
{
    // A missing control is reported by its name before its geometry is read, so the null pointer
    // is not used.
    for (const Place &place : places) {
        QWidget *control = dialog->findChild<QWidget *>(QString::fromLatin1(place.name));
        QVERIFY2(control, place.name);
        QCOMPARE(control->geometry(), TwipsRectToPixels(place.left, place.top, place.width, place.height));
    }
}

// The window's name and caption, and where its client area stands on the screen.
void ExpectWindow(QWidget *dialog, const char *name, const QString &caption, int left, int top, int width, int height)
{
    // The geometry is that of the client area without the frame, so the window system's title bar
    // and borders do not enter the comparison.
    QCOMPARE(dialog->objectName(), QString::fromLatin1(name));
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->geometry(), TwipsRectToPixels(left, top, width, height));
}

// Walks the focus chain with Tab from the control that has the focus.
QStringList TabWalk(int steps)
{
    // The starting control is not in the result. Walking as many steps as there are controls
    // therefore ends with the starting one, which shows that the chain is closed.
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        // The key goes to whichever widget has the focus at that step, so a window must be active
        // first. Without one, focusWidget() is null here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

// What a drive list shows, in order.
QStringList Texts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// What a list shows from a row on, without the blanks that indent a directory by its depth.
QStringList Texts(const QListWidget *list, int from = 0)
{
    // A starting row at or past the end gives an empty list, which is what a current directory
    // without subdirectories yields.
    QStringList texts;
    for (int i = from; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

// Gives an empty string when nothing has the focus, so a comparison fails with a readable message
// instead of dereferencing null.
QString FocusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields: each test builds its own state and dialogs, so
// only process-wide things such as the focus and the current directory reach from one test to
// another.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // ---- what every dialog with "ｷｬﾝｾﾙ" shares ----

    void cancelEscAndTheCloseBoxStoreNothing()
    {
        using Factory = std::function<QDialog *(GameState &)>;
        // Each factory returns a new dialog as a plain pointer, and the loop takes ownership of it
        // in a unique_ptr. The dialog refers to the state it was given, so the state has to
        // outlive it.
        const std::pair<const char *, Factory> dialogs[] = {
            {"Form2", [](GameState &s) -> QDialog * { return new SettingsDialog(s); }},
            {"Form3", [](GameState &s) -> QDialog * { return new PictureDialog(s); }},
            {"Form5", [](GameState &s) -> QDialog * { return new ClearBestTimesDialog(s); }},
            {"Form6", [](GameState &s) -> QDialog * { return new BestTimeEntryDialog(s); }},
        };
        // The button is found as Command2 in each of the four dialogs. Esc is sent to the focused
        // control, not to the dialog, so it also shows that the control lets the key through.
        const std::pair<const char *, std::function<void(QDialog &)>> ways[] = {
            {"ｷｬﾝｾﾙ", [](QDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton); }},
            {"Esc", [](QDialog &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
            {"close box", [](QDialog &d) { d.close(); }},
        };
        // The folder needs one picture so that the file list of Form3 has a row to select.
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        for (const auto &[name, make] : dialogs) {
            // Four dialogs by three ways out make twelve rounds, each with a fresh state and a
            // fresh dialog, so a value stored in one round cannot hide in the next.
            for (const auto &[way, leave] : ways) {
                GameState state = FinishedGame(5, 40);
                state.LeftMargin = 120;
                state.Level = 2;
                state.PictureFile = "auto.bmp";
                // Compared as a whole after leaving, so a change to a field that the dialog has no
                // box for is caught too.
                const GameState before = state;
                std::unique_ptr<QDialog> dialog(make(state));
                dialog->show();
                // Esc is sent through the application's focus widget, which exists only once the
                // window is active.
                QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
                // Edit everything there is to edit, then leave without "O K".
                for (QLineEdit *box : dialog->findChildren<QLineEdit *>())
                    box->setText(QStringLiteral("77"));
                // Only the picture chooser has this list. Selecting a row puts a path over the 77
                // written above, so this edit too must be dropped on leaving.
                if (auto *files = dialog->findChild<QListWidget *>("File1"))
                    files->setCurrentRow(0);
                leave(*dialog);
                // Names the round in a failure message, for example "Form3 by Esc", since the loop
                // alone would not tell which one failed.
                const QByteArray where = QByteArray(name) + " by " + way;
                QVERIFY2(!dialog->isVisible(), where.constData());
                // Rejected is 0, which is also the result of a dialog that was never finished. The
                // visibility check before it is what shows that the dialog closed.
                QCOMPARE(dialog->result(), int(QDialog::Rejected));
                QVERIFY2(state == before, where.constData());
            }
        }
        GameState state;
        state.LeftMargin = 120;
        SettingsDialog again(state); // reopening shows the values in force, not the abandoned edits
        QCOMPARE(again.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("120"));
    }

    // ---- Form2, settings ----

    void settingsDialogLooksAsDesigned()
    {
        // The values include a negative, a zero and a level of 9, outside the 1 to 5 of its
        // caption. The dialog is to show them as stored, without correcting them.
        GameState state;
        state.LeftMargin = 120;
        state.TopMargin = -15;
        state.BlockSize = 0;
        state.Level = 9;
        SettingsDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ExpectWindow(&dialog, "Form2", QStringLiteral("動作環境設定"), 672, 1296, 5904, 3000);
        ExpectPlaces(&dialog, {{"Command1", 4560, 120, 1092, 492}, {"Command2", 4560, 840, 1092, 492},
                               {"Label1", 240, 120, 1572, 492},    {"Text1", 1920, 120, 2172, 372},
                               {"Label2", 240, 840, 1572, 492},    {"Text2", 1920, 840, 2172, 372},
                               {"Label3", 240, 1560, 1572, 492},   {"Text3", 1920, 1560, 2172, 372},
                               {"Label4", 240, 2280, 1572, 492},   {"Text4", 1920, 2280, 2172, 372}});
        // Each caption carries two access keys, a Latin letter and a half-width kana, each marked
        // by its own ampersand. QLabel by itself handles one mnemonic, so both are tried
        // separately below.
        const QStringList captions = {"左マージン(&L&ﾋ)", "上マージン(&T&ｳ)", "ブロックサイズ(&B&ﾌ)", "レベル [1-5] (&V&ﾚ)"};
        const QStringList texts = {"120", "-15", "0", "9"};
        // Label and box share a number: index 0 is Label1 with Text1, index 3 is Label4 with
        // Text4.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Label%1").arg(i + 1))->text(), captions[i]);
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1))->text(), texts[i]);
        }
        QCOMPARE(FocusName(), QStringLiteral("Command1"));
        // Six Tabs over six controls come back to Command1, so the whole ring is covered.
        QCOMPARE(TabWalk(6), (QStringList{"Command2", "Text1", "Text2", "Text3", "Text4", "Command1"}));
        const std::pair<Qt::Key, const char *> accessKeys[] = {
            {Qt::Key_L, "Text1"}, {Qt::Key_T, "Text2"}, {Qt::Key_B, "Text3"}, {Qt::Key_V, "Text4"}};
        for (const auto &[key, box] : accessKeys) {
            // Each key starts from the button, to which none of these keys leads, so a box has the
            // focus only because of the key just pressed.
            dialog.findChild<QWidget *>("Command1")->setFocus();
            QTest::keyClick(&dialog, key, Qt::AltModifier);
            QCOMPARE(FocusName(), QString::fromLatin1(box));
        }
        const std::pair<QChar, const char *> kanaKeys[] = {
            {u'ﾋ', "Text1"}, {u'ｳ', "Text2"}, {u'ﾌ', "Text3"}, {u'ﾚ', "Text4"}};
        for (const auto &[kana, box] : kanaKeys) {
            dialog.findChild<QWidget *>("Command1")->setFocus();
            // The kana keys go through a helper of their own because they are characters, not
            // members of Qt::Key as the letters above are.
            PressKana(&dialog, kana, Qt::AltModifier);
            QCOMPARE(FocusName(), QString::fromLatin1(box));
        }
    }

    void settingsDialogOkStoresWhatTheBoxesHold()
    {
        GameState state;
        state.LeftMargin = 1;
        state.TopMargin = 2;
        state.BlockSize = 3;
        state.Level = 4;
        {
            // The block destroys this dialog before the second one is built on the same state, so
            // the second starts from what the first stored.
            SettingsDialog dialog(state); // unchanged boxes give the same values back
            dialog.show();
            // The key is sent straight to the button and not through the focus, so there is no
            // need to wait for the window to become active.
            QTest::keyClick(dialog.findChild<QWidget *>("Command1"), Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(state.LeftMargin, Int16{1});
        QCOMPARE(state.Level, Int16{4});

        SettingsDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // One text for each way a box is read: "12abc" gives its leading 12, an empty box gives 0,
        // "2.5e2" is read with its exponent as 250, and "9" is a plain number beyond the caption's
        // range.
        const QStringList typed = {"12abc", "", "2.5e2", "9"};
        for (int i = 0; i < 4; ++i)
            dialog.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1))->setText(typed[i]);
        QTest::keyClick(dialog.findChild<QLineEdit *>("Text3"), Qt::Key_Return); // Enter in a box is "O K"
        QVERIFY(!dialog.isVisible());
        QCOMPARE(state.LeftMargin, Int16{12});
        QCOMPARE(state.TopMargin, Int16{0});
        QCOMPARE(state.BlockSize, Int16{250});
        QCOMPARE(state.Level, Int16{9}); // stored without complaint
    }

    void settingsDialogRefusesAValueOutsideSixteenBits()
    {
        // The four starting values differ from one another and from what is typed below, so a
        // partial store would show in the checks at the end.
        GameState state;
        state.LeftMargin = 120;
        state.TopMargin = 240;
        state.BlockSize = 600;
        state.Level = 1;
        SettingsDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // 300 is a valid change in the first box, and 40000 in the third exceeds 32767, the
        // largest 16-bit signed value. The valid change ahead of the bad one is what tests that
        // nothing is stored piecemeal.
        dialog.findChild<QLineEdit *>("Text1")->setText(QStringLiteral("300"));
        dialog.findChild<QLineEdit *>("Text3")->setText(QStringLiteral("40000"));
        QString message;
        // Must be set up before the click: the message box runs its own event loop inside the
        // click, which does not return until the box is answered. The lambda writes to the local
        // message, which is alive throughout.
        AnswerNextModal([&](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QDialog *>(modal)->accept();
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QVERIFY2(message.contains(QStringLiteral("ブロックサイズ")), qPrintable(message));
        QVERIFY(dialog.isVisible());
        // The focus moves to the box that was refused, not to the first box, so the player can
        // correct it at once.
        QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("Text3"));
        // All values have to be checked before the first is stored. Storing box by box would leave
        // 300 here, although the dialog was not accepted.
        QCOMPARE(state.LeftMargin, Int16{120}); // not even the fields before it
        QCOMPARE(state.TopMargin, Int16{240});
        QCOMPARE(state.BlockSize, Int16{600});
        QCOMPARE(state.Level, Int16{1});
    }

    // ---- Form3, picture chooser ----

    void pictureDialogLooksAsDesignedAndStartsOnTheCurrentDirectory()
    {
        GameFolder folder;
        SavePicture(folder.Path("b.BMP"));
        SavePicture(folder.Path("a.bmp"));
        // Every kind of picture the game reads, by its name's ending in any case; nothing else.
        for (const char *name : {"c.JPG", "d.jpeg", "e.Png", "f.webp", "g.GIF", "c.bmp.txt", "notes.txt", "h.jpe", "i.tif"})
            folder.Write(name, "x");
        // A single subdirectory, so that it has to be the last row of the directory list checked
        // at the end.
        QDir(folder.Path(QString())).mkdir("sub");
        GameState state;
        state.PictureFile = "auto.bmp";
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ExpectWindow(&dialog, "Form3", QStringLiteral("ＢＭＰファイルの読み込み"), 696, 1308, 7656, 4644);
        ExpectPlaces(&dialog, {{"Command1", 6360, 240, 1092, 492}, {"Command2", 6360, 960, 1092, 492},
                               {"Drive1", 360, 240, 2532, 276},     {"Dir1", 360, 840, 2532, 2676},
                               {"File1", 3240, 240, 2532, 3264},    {"Label1", 360, 3960, 1332, 372},
                               {"Text1", 1920, 3960, 5532, 372}});
        QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QStringLiteral("ファイル名(&N&ﾅ)"));
        // The path box starts empty even though the state names a picture. An empty box means that
        // no new picture was chosen, as the test of "O K" with an empty path shows.
        QCOMPARE(dialog.findChild<QLineEdit *>("Text1")->text(), QString());
        QCOMPARE(FocusName(), QStringLiteral("Command1"));
        QCOMPARE(TabWalk(6), (QStringList{"Command2", "Drive1", "Dir1", "File1", "Text1", "Command1"}));
        QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        // The focus is moved away first, because the Latin key has just put it into Text1 and the
        // kana key would otherwise have nothing to show.
        dialog.findChild<QWidget *>("Command1")->setFocus();
        PressKana(&dialog, u'ﾅ', Qt::AltModifier);
        QCOMPARE(FocusName(), QStringLiteral("Text1"));

        // The files of the current directory matching the pattern in any case, names only.
        auto *files = dialog.findChild<QListWidget *>("File1");
        QStringList names;
        for (int i = 0; i < files->count(); ++i)
            names << files->item(i)->text();
        // The endings match whatever their case. "c.bmp.txt" is left out because only the last
        // ending counts, and "h.jpe" and "i.tif" because their endings are not among those read.
        QCOMPARE(names, (QStringList{"a.bmp", "b.BMP", "c.JPG", "d.jpeg", "e.Png", "f.webp", "g.GIF"}));
        // The drive list starts on the volume of the current directory; the root's comes first.
        // Only volumes are drives: never the test's own fresh folder, whatever the system says.
        auto *drives = dialog.findChild<QComboBox *>("Drive1");
        QVERIFY(drives->count() >= 1);
        // The item's data holds the volume's path, while its text is made for display and may
        // carry a label. Code that needs the path has to take the data.
        QCOMPARE(drives->itemData(0).toString(), QDir::rootPath());
        const QString current = drives->currentData().toString();
        // Compares by prefix, since the current directory may lie at any depth below its volume's
        // root.
        QVERIFY2(QDir::currentPath().startsWith(current), qPrintable(current));
        for (int i = 0; i < drives->count(); ++i)
            QVERIFY2(drives->itemData(i).toString() != QDir::currentPath(), qPrintable(drives->itemText(i)));
        // The directory list: its parents down from the root, itself, then "sub".
        auto *folders = dialog.findChild<QListWidget *>("Dir1");
        QCOMPARE(folders->item(0)->text(), QDir::toNativeSeparators(QDir::rootPath()));
        // The row of a directory is indented by its depth, so the text is trimmed before it is
        // compared with the bare name.
        QCOMPARE(folders->currentItem()->text().trimmed(), QDir(folder.Path(QString())).dirName());
        QCOMPARE(folders->item(folders->count() - 1)->text().trimmed(), QStringLiteral("sub"));
    }

    void pictureDialogSelectionFillsThePathAndOkStoresIt()
    {
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        SavePicture(folder.Path("b.bmp"));
        // Taken before the dialog exists, so that a change of directory by its construction would
        // be noticed at the end as well.
        const QString before = QDir::currentPath();
        GameState state;
        state.PictureFile = "auto.bmp";
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *files = dialog.findChild<QListWidget *>("File1");
        auto *path = dialog.findChild<QLineEdit *>("Text1");
        // The path box uses the system's separators while Qt's own paths use a forward slash, so
        // the expected text is converted once here.
        const QString directory = QDir::toNativeSeparators(QDir::currentPath());

        path->setText(QStringLiteral("typed by hand"));
        // The rectangle is measured once and used for three clicks. That holds only while the list
        // is neither refilled nor scrolled, and selecting a file does neither.
        const QRect first = files->visualItemRect(files->item(0));
        // Mouse events go to the viewport, the child widget on which an item view draws its rows.
        // The row's rectangle is in the viewport's coordinates too.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(path->text(), directory + QDir::separator() + "a.bmp"); // replaces what was typed
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(path->text(), directory + QDir::separator() + "b.bmp");
        // A click comes before the double click, as in real use, and moves the selection back from
        // the second file to the first.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(dialog.isVisible()); // a double click only selects
        QCOMPARE(path->text(), directory + QDir::separator() + "a.bmp");
        // Moves to the second file before Enter, so the stored path can only come from this last
        // selection and not from the double click.
        QTest::keyClick(files, Qt::Key_Down);
        QTest::keyClick(files, Qt::Key_Return); // Enter is "O K"
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QString::fromStdString(state.PictureFile), directory + QDir::separator() + "b.bmp");
        QCOMPARE(QDir::currentPath(), before); // browsing never moves the current directory
    }

    // Tabbing through the file list chooses nothing: a path typed by hand stays, and "O K" stores it.
    void pictureDialogTabbingPastTheFilesKeepsATypedPath()
    {
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        SavePicture(folder.Path("b.bmp"));
        GameState state;
        state.PictureFile = "auto.bmp";
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *path = dialog.findChild<QLineEdit *>("Text1");
        // The typed path lies in the folder but names no file there, so it cannot be mistaken for
        // a path taken from the list.
        const QString typed = QDir::toNativeSeparators(folder.Path("elsewhere.bmp"));
        path->setFocus();
        TypeText(path, typed);
        // Starts one stop before the file list so that a real Tab carries the focus into it.
        // Setting the focus directly would give a different focus reason.
        dialog.findChild<QWidget *>("Dir1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("File1"));
        // An item view without a current row takes its first one as current when it gets the
        // focus. The path box must not be filled from that change alone, or a typed path would be
        // lost by tabbing past.
        QCOMPARE(path->text(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        QCOMPARE(path->text(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QString::fromStdString(state.PictureFile), typed);

        // The arrow keys in the list do choose.
        PictureDialog again(state);
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        again.findChild<QWidget *>("Dir1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // A new dialog's path box starts empty, so any path ending in ".bmp" came from the key.
        // Either of the two files will do, as this does not depend on the row from which Down
        // starts.
        QVERIFY2(again.findChild<QLineEdit *>("Text1")->text().endsWith(QStringLiteral(".bmp")),
                 qPrintable(again.findChild<QLineEdit *>("Text1")->text()));
    }

    // Twips become pixels as the nearest pixel of each edge; written out in pixels, so that a
    // change of the rounding shows here.
    void dialogsStandWhereTheirTwipsSayInPixels()
    {
        GameState state;
        SettingsDialog settings(state);
        // At 15 twips to a pixel the left edge is 672 / 15 = 44.8, so 45, and the right edge is
        // 6576 / 15 = 438.4, so 438. The width is their difference, 393, whereas rounding the
        // width alone, 393.6, would give 394.
        QCOMPARE(settings.geometry(), QRect(45, 86, 393, 200));
        PictureDialog picture(state);
        // Here the edges go the other way: 46.4 becomes 46 and 556.8 becomes 557, a width of 511,
        // while 7656 / 15 = 510.4 alone would give 510.
        QCOMPARE(picture.geometry(), QRect(46, 87, 511, 310));
        QCOMPARE(picture.findChild<QWidget *>("Text1")->geometry(), QRect(128, 264, 369, 25));
        BestTimesDialog bestTimes(state);
        QCOMPARE(bestTimes.geometry(), QRect(49, 88, 581, 313));
    }

    void pictureDialogJoinsARootWithoutADoubleSeparator()
    {
        GameState state;
        PictureDialog dialog(state);
        // Opens the root directly and without showing the dialog, as the lists and the path box
        // work before it is visible.
        QVERIFY(dialog.OpenDirectory(QDir::rootPath()));
        auto *files = dialog.findChild<QListWidget *>("File1");
        if (files->count() == 0) {
            // No picture at the root of this machine: put a stand-in name in the list.
            files->addItem(QStringLiteral("cat.bmp"));
        }
        files->setCurrentRow(0);
        const QString text = dialog.findChild<QLineEdit *>("Text1")->text();
        // The root's path already ends in a separator, unlike other directories, so the name has
        // to follow it directly: "/" and "cat.bmp" give "/cat.bmp", not "//cat.bmp".
        QCOMPARE(text, QDir::toNativeSeparators(QDir::rootPath()) + files->item(0)->text());
        QVERIFY(!text.contains(QString(2, QDir::separator())));
    }

    void pictureDialogOkWithEmptyPathKeepsThePicture()
    {
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        GameState state;
        state.PictureFile = "auto.bmp";
        PictureDialog dialog(state);
        dialog.show();
        // Selects a file and then empties the box it filled. The box alone decides what "O K"
        // stores, so the row still selected in the list must not bring its path back.
        dialog.findChild<QListWidget *>("File1")->setCurrentRow(0);
        dialog.findChild<QLineEdit *>("Text1")->clear();
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(state.PictureFile, std::string("auto.bmp"));

        PictureDialog typed(state); // a bare name is stored as typed
        typed.show();
        // The leading blank is deliberate test data: it must reach the state untrimmed.
        typed.findChild<QLineEdit *>("Text1")->setText(QStringLiteral(" my.bmp"));
        QTest::mouseClick(typed.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QCOMPARE(state.PictureFile, std::string(" my.bmp"));

        PictureDialog cancelled(state);
        cancelled.show();
        // The selection has filled the path box by the time Esc is pressed, so there is something
        // to discard, and the name stored by the dialog before must remain.
        cancelled.findChild<QListWidget *>("File1")->setCurrentRow(0);
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        QVERIFY(!cancelled.isVisible());
        QCOMPARE(state.PictureFile, std::string(" my.bmp"));
    }

    void pictureDialogOpensDirectoriesAndKeepsTheListsWhenOneCannotBeRead()
    {
        GameFolder folder;
        QDir(folder.Path(QString())).mkdir("pics");
        QDir(folder.Path(QString())).mkdir("gone");
        // The folder itself holds no picture and "pics" holds one, so the number of files alone
        // tells which directory is listed.
        SavePicture(folder.Path("pics/cat.bmp"));
        GameState state;
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *folders = dialog.findChild<QListWidget *>("Dir1");
        auto *files = dialog.findChild<QListWidget *>("File1");
        auto *path = dialog.findChild<QLineEdit *>("Text1");
        path->setText(QStringLiteral("kept"));
        // Finds a row by its name without the indent, or gives null. Callers that go on to use the
        // row check for that first.
        auto itemNamed = [folders](const QString &name) {
            for (int i = 0; i < folders->count(); ++i)
                if (folders->item(i)->text().trimmed() == name)
                    return folders->item(i);
            // The cast gives this return the same type as the one in the loop, which a lambda with
            // a deduced return type requires.
            return static_cast<QListWidgetItem *>(nullptr);
        };

        // A single click only highlights; a double click opens.
        QListWidgetItem *pics = itemNamed("pics");
        QVERIFY(pics);
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(pics).center());
        QCOMPARE(files->count(), 0);
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(pics).center());
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->item(0)->text(), QStringLiteral("cat.bmp"));
        QCOMPARE(path->text(), QStringLiteral("kept")); // opening a directory does not clear the path

        // Back up one level with Enter on the parent, then a directory that vanished meanwhile.
        folders->setCurrentItem(itemNamed(QDir(folder.Path(QString())).dirName()));
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(files->count(), 0);
        // Looked up only after the parent has been opened again, so the row belongs to the list
        // now shown. The directory is removed after that, which leaves a row pointing at nothing.
        QListWidgetItem *gone = itemNamed("gone");
        QVERIFY(gone);
        QDir(folder.Path(QString())).rmdir("gone");
        // Counted after the directory was removed but before it is opened, because the list is
        // expected to keep its stale row when the opening fails.
        const int rows = folders->count();
        QString message;
        AnswerNextModal([&](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QDialog *>(modal)->accept();
        });
        // Making the row current opens nothing. Enter does, and it returns only after the message
        // box has been answered by the function set up above.
        folders->setCurrentItem(gone);
        QTest::keyClick(folders, Qt::Key_Return);
        QVERIFY2(message.contains(QStringLiteral("gone")), qPrintable(message));
        QCOMPARE(folders->count(), rows); // the lists keep the previous directory
        QVERIFY(itemNamed("pics"));
        QVERIFY(dialog.isVisible());
    }

    void pictureDialogKeepsTheDriveWhenAnotherCannotBeRead()
    {
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        GameState state;
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *drives = dialog.findChild<QComboBox *>("Drive1");
        auto *files = dialog.findChild<QListWidget *>("File1");
        // Kept so that the drive list can be compared with it after the refusal: the choice has to
        // go back to the drive whose files are still shown.
        const int before = drives->currentIndex();
        QVERIFY(before >= 0); // the current drive is always listed
        // A removable drive whose medium was taken out after the list was made.
        QString message;
        AnswerNextModal([&](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QDialog *>(modal)->accept();
        });
        // The path in the item's data is what gets opened, and no such directory exists. The text
        // "gone" is for display only.
        drives->addItem(QStringLiteral("gone"), folder.Path("no-such-volume"));
        // Choosing the drive by program runs the same handler as the player's choice, and at once,
        // so the message has been shown and answered when this line returns.
        drives->setCurrentIndex(drives->count() - 1);
        QVERIFY2(message.contains(QStringLiteral("no-such-volume")), qPrintable(message));
        QCOMPARE(drives->currentIndex(), before);
        QCOMPARE(files->count(), 1); // still the files of the previous directory
        QVERIFY(dialog.isVisible());

        // A drive that can be read refills both lists from its root, and keeps the path box.
        QDir(folder.Path(QString())).mkdir("volume");
        SavePicture(folder.Path("volume/b.bmp"));
        SavePicture(folder.Path("volume/c.bmp"));
        dialog.findChild<QLineEdit *>("Text1")->setText(QStringLiteral("kept"));
        // An ordinary folder serves as a readable drive here, since the handler opens whatever
        // path the item carries. It holds two pictures against the one shown before, so the count
        // tells that the list was refilled.
        drives->addItem(QStringLiteral("volume"), folder.Path("volume"));
        drives->setCurrentIndex(drives->count() - 1);
        auto *folders = dialog.findChild<QListWidget *>("Dir1");
        QCOMPARE(folders->currentItem()->text().trimmed(), QStringLiteral("volume"));
        QCOMPARE(files->count(), 2);
        QCOMPARE(dialog.findChild<QLineEdit *>("Text1")->text(), QStringLiteral("kept"));
    }

    // A volume that keeps silent (a share whose server is gone) holds the chooser for a deadline
    // at most: the dialog opens within a second, shows what answers, and "ｷｬﾝｾﾙ" closes it.
    void pictureDialogOpensWhateverKeepsSilent_data()
    {
        // The flags are passed as a plain int, which allows a row to combine several with a
        // bitwise or.
        QTest::addColumn<int>("silence");
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        // A drive that has answered shows its name with its label in brackets, and one that has
        // not shows its name alone.
        const QStringList all{"root [ラベル]", "quick [ラベル]", "silent [ラベル]"};
        const QStringList listed{"quick", "silent"};
        QTest::newRow("every volume answers") << int(kNoSilence) << all << listed << QStringList{"a.bmp"};
        QTest::newRow("a volume keeps silent: by its name alone")
            << int(kVolume) << QStringList{"root [ラベル]", "quick [ラベル]", "silent"} << listed << QStringList{"a.bmp"};
        QTest::newRow("the listing keeps silent: the root alone")
            << int(kListing) << QStringList{RootDrive().text} << listed << QStringList{"a.bmp"};
        // An asterisk stands for a directory list holding just the current path. It cannot be an
        // empty list, which would mean a directory that answered and has no subdirectories.
        QTest::newRow("no directory answers: the current one by its path")
            << int(kDirectories) << all << QStringList{"*"} << QStringList{};
        QTest::newRow("nothing answers")
            << int(kListing | kVolume | kDirectories) << QStringList{RootDrive().text} << QStringList{"*"} << QStringList{};
    }

    void pictureDialogOpensWhateverKeepsSilent()
    {
        QFETCH(int, silence);
        QFETCH(QStringList, drives);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        QDir(folder.Path(QString())).mkdir("quick");
        QDir(folder.Path(QString())).mkdir("silent");
        GameState state;
        state.PictureFile = "auto.bmp";
        // Started before the dialog is constructed, because any waiting for volumes in the
        // constructor counts towards the second as well.
        QElapsedTimer opening;
        opening.start();
        // The gate is not kept by the test and so is never opened: whatever the flags silence
        // stays silent until the end. The folders "quick" and "silent" take the place of volumes.
        PictureDialog dialog(state, nullptr, GatedDrives(folder.Path(QString()), silence, std::make_shared<Gate>()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));

        // What answers may come in a moment after the dialog shows, on a machine busy enough to
        // start its readers late; what keeps silent never does.
        auto *driveList = dialog.findChild<QComboBox *>("Drive1");
        // Retries until the texts match or the time runs out, so a label that arrives shortly
        // after the dialog is shown does not fail the test.
        QTRY_COMPARE(Texts(driveList), drives);
        QCOMPARE(driveList->currentIndex(), 0); // the root holds the current directory
        // The directories below the current one, or "*": the current directory by its path alone.
        auto *folderList = dialog.findChild<QListWidget *>("Dir1");
        if (folders == QStringList{"*"}) {
            QCOMPARE(Texts(folderList), QStringList{QDir::toNativeSeparators(QDir::currentPath())});
            QCOMPARE(folderList->currentRow(), 0);
        } else {
            // Both the list and its current row are read again at each try, so the starting row
            // follows the list if it is refilled while waiting.
            QTRY_COMPARE(Texts(folderList, folderList->currentRow() + 1), folders);
        }
        QTRY_COMPARE(Texts(dialog.findChild<QListWidget *>("File1")), files);

        QTest::mouseClick(dialog.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state.PictureFile, std::string("auto.bmp"));
    }

    // Opening a drive or a directory that keeps silent tells the player so within a second and
    // keeps the lists as they were; the other drives stay usable.
    void pictureDialogKeepsTheListsWhenADriveKeepsSilent()
    {
        GameFolder folder;
        QDir(folder.Path(QString())).mkdir("quick");
        QDir(folder.Path(QString())).mkdir("silent");
        SavePicture(folder.Path("a.bmp"));
        SavePicture(folder.Path("quick/b.bmp"));
        GameState state;
        PictureDialog dialog(state, nullptr, GatedDrives(folder.Path(QString()), kVolume, std::make_shared<Gate>()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *drives = dialog.findChild<QComboBox *>("Drive1");
        auto *folders = dialog.findChild<QListWidget *>("Dir1");
        auto *files = dialog.findChild<QListWidget *>("File1");
        // The message has to name the path in the system's own notation, so the expected text is
        // converted in the same way.
        const QString silent = QDir::toNativeSeparators(folder.Path("silent"));
        const auto rowNamed = [folders](const QString &name) {
            for (int i = 0; i < folders->count(); ++i)
                if (folders->item(i)->text().trimmed() == name)
                    return i;
            return -1;
        };
        // Waits for the first listing before the rows are counted. Counted earlier, the number
        // could grow by that listing and look like a change made by the silent drive.
        QTRY_COMPARE(Texts(files), QStringList{"a.bmp"}); // the current directory, which answers
        const int rows = folders->count();

        // Both ways lead to the same silent directory, once through the drive list and once
        // through the directory list, and must end in the same refusal.
        const std::pair<const char *, std::function<void()>> ways[] = {
            {"the drive chosen", [&] { drives->setCurrentIndex(drives->findText(QStringLiteral("silent"))); }},
            {"its folder opened", [&] {
                 folders->setCurrentRow(rowNamed(QStringLiteral("silent")));
                 QTest::keyClick(folders, Qt::Key_Return);
             }},
        };
        for (const auto &[way, open] : ways) {
            QString message;
            AnswerNextModal([&](QWidget *modal) {
                message = qobject_cast<QMessageBox *>(modal)->text();
                qobject_cast<QDialog *>(modal)->accept();
            });
            // The time includes showing and answering the message, so the deadline for the drive
            // has to be well within the second.
            QElapsedTimer waited;
            waited.start();
            open();
            QVERIFY2(waited.elapsed() < 1000, way);
            QVERIFY2(message.contains(silent) && message.contains(QStringLiteral("応答しません")), qPrintable(message));
            // Index 0 is the root's drive, which holds the current directory. Choosing the silent
            // drive must be undone, and opening its folder must not move the choice at all.
            QCOMPARE(drives->currentIndex(), 0);
            QCOMPARE(folders->count(), rows);
            QCOMPARE(files->count(), 1);
        }

        // Found by its path and not by its text, which changes once the label has arrived.
        drives->setCurrentIndex(drives->findData(folder.Path("quick")));
        QCOMPARE(folders->currentItem()->text().trimmed(), QStringLiteral("quick"));
        QCOMPARE(Texts(files), QStringList{"b.bmp"});
        QVERIFY(dialog.isVisible());
    }

    // What answers after the deadline is shown as it comes: a drive's label, and the listing of
    // the directory the dialog started in, unless the player has opened another meanwhile.
    void pictureDialogShowsWhatAnswersLate_data()
    {
        // Tells whether the player opens "quick" before the silent volume answers. The last two
        // columns give the directory and files to be shown once it has.
        QTest::addColumn<bool>("openQuick");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("the first directory, filled in") << false << "silent" << QStringList{"a.bmp"};
        QTest::newRow("another opened meanwhile, kept") << true << "quick" << QStringList{"b.bmp"};
    }

    void pictureDialogShowsWhatAnswersLate()
    {
        QFETCH(bool, openQuick);
        QFETCH(QString, shown);
        QFETCH(QStringList, files);
        GameFolder folder;
        QDir(folder.Path(QString())).mkdir("quick");
        QDir(folder.Path(QString())).mkdir("silent");
        SavePicture(folder.Path("silent/a.bmp"));
        SavePicture(folder.Path("quick/b.bmp"));
        // Must come before the dialog is constructed, since it starts on whatever the current
        // directory is at that moment.
        QDir::setCurrent(folder.Path("silent")); // the dialog starts on the silent volume
        // Shared with the gated drives, and kept here as well so that the test can release the
        // held answers when it chooses.
        const auto gate = std::make_shared<Gate>();
        GameState state;
        PictureDialog dialog(state, nullptr, GatedDrives(folder.Path(QString()), kVolume, gate));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *drives = dialog.findChild<QComboBox *>("Drive1");
        auto *folders = dialog.findChild<QListWidget *>("Dir1");
        auto *fileList = dialog.findChild<QListWidget *>("File1");
        QTRY_COMPARE(Texts(drives), (QStringList{"root [ラベル]", "quick [ラベル]", "silent"}));
        QCOMPARE(drives->currentIndex(), 2);
        // The directory has not answered, so its path is the only row. With "quick" opened next,
        // the list belongs to another directory by the time the answer comes.
        QCOMPARE(Texts(folders), QStringList{QDir::toNativeSeparators(folder.Path("silent"))});
        QCOMPARE(fileList->count(), 0);
        if (openQuick) {
            drives->setCurrentIndex(1);
            QCOMPARE(Texts(fileList), QStringList{"b.bmp"});
        }

        gate->Open();
        // Waits until both held reads have passed the gate. In the row that opens "quick" the
        // expected files are already shown, so without this wait the checks below could pass
        // before the late answers had even been released.
        QTRY_COMPARE(gate->Through(), 2); // the silent drive's label and its directory
        QTRY_COMPARE(drives->itemText(2), QStringLiteral("silent [ラベル]"));
        QTRY_COMPARE(Texts(fileList), files);
        QCOMPARE(folders->currentItem()->text().trimmed(), shown);
        // A late label changes the text of its item but must not change which drive is chosen.
        QCOMPARE(drives->currentIndex(), openQuick ? 1 : 2);
    }

    // Volumes that answer only after the dialog is gone hand their answers to no one.
    void pictureDialogGoneBeforeItsVolumesAnswer()
    {
        GameFolder folder;
        QDir(folder.Path(QString())).mkdir("silent");
        const auto gate = std::make_shared<Gate>();
        {
            // The block destroys the dialog while its readers still wait at the gate. The gate
            // outlives it, so the answers can be released with the dialog already gone.
            GameState state;
            PictureDialog dialog(state, nullptr, GatedDrives(folder.Path(QString()), kVolume | kDirectories, gate));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(dialog.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        }
        // The silent drive's label and the current directory, asked of readers that a busy
        // system may set going late.
        QTRY_VERIFY(gate->Waiting() > 0);
        // A lower bound only: further readers may reach the gate between this count and its
        // opening, so the final comparison asks for at least this many.
        const int late = gate->Waiting();
        gate->Open();
        // Waits for the readers to leave the gate, so that an answer delivered to the destroyed
        // dialog would happen within this test.
        QTRY_COMPARE(gate->Waiting(), 0);
        QVERIFY(gate->Through() >= late);
    }

    // ---- Form4, best times ----

    void bestTimesWindowShowsTheTableAsStored()
    {
        GameState state;
        // The slots are numbered from 1 to 5, and slot 1 belongs to the first row of the window.
        for (int slot = 1; slot <= 5; ++slot) {
            state.BestTime[slot] = kEmptyBestTime;
            state.BestName[slot] = kEmptyBestName;
        }
        state.BestTime[2] = 87;
        state.BestName[2] = "";
        state.BestTime[4] = -5;
        state.BestName[4] = "  とても長い名前の人、とても長い名前の人、とても長い名前の人  ";
        BestTimesDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ExpectWindow(&dialog, "Form4", QStringLiteral("ハイスコア"), 732, 1320, 8712, 4692);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 0, 255));
        const QStringList levels = {"初心", "初級", "中級", "上級", "特級"};
        for (int row = 0; row < 5; ++row) {
            // The rows are 720 twips apart, so they stand at 240, 960, 1680, 2400 and 3120.
            const int top = 240 + 720 * row;
            // Row r takes Label r+1 for the level, r+6 for the time and r+11 for the name. The
            // name pointers come from temporaries that live until this call ends, so ExpectPlaces
            // may read them but could not keep them.
            ExpectPlaces(&dialog, {{qPrintable(QStringLiteral("Label%1").arg(row + 1)), 120, top, 735, 495},
                                   {qPrintable(QStringLiteral("Label%1").arg(row + 6)), 1080, top, 2055, 495},
                                   {qPrintable(QStringLiteral("Label%1").arg(row + 11)), 3360, top, 5175, 495}});
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Label%1").arg(row + 1))->text(), levels[row]);
            auto *time = dialog.findChild<QLabel *>(QStringLiteral("Label%1").arg(row + 6));
            QCOMPARE(time->palette().color(QPalette::Window), QColor(0, 0, 255));
            QCOMPARE(time->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        }
        ExpectPlaces(&dialog, {{"Command1", 3600, 3960, 1092, 492}});
        // Label6, Label7 and Label9 are the times of slots 1, 2 and 4, that is slot plus 5. Two
        // blanks stand between the number and its unit.
        QCOMPARE(dialog.findChild<QLabel *>("Label6")->text(), QStringLiteral("29999  秒"));
        QCOMPARE(dialog.findChild<QLabel *>("Label7")->text(), QStringLiteral("87  秒"));
        QCOMPARE(dialog.findChild<QLabel *>("Label9")->text(), QStringLiteral("-5  秒"));
        QCOMPARE(dialog.findChild<QLabel *>("Label11")->text(), QStringLiteral("？？？？？？？？"));
        QCOMPARE(dialog.findChild<QLabel *>("Label12")->text(), QString());
        QCOMPARE(dialog.findChild<QLabel *>("Label14")->text().toStdString(), state.BestName[4]);
        QCOMPARE(dialog.findChild<QPushButton *>("Command1")->text(), QStringLiteral("戻る"));
        QCOMPARE(FocusName(), QStringLiteral("Command1"));

        // Differs from the dialogs with two buttons, where Esc cancels. Only its button, Enter on
        // that button and the close box are expected to close this one.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible()); // Esc does nothing here
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());

        BestTimesDialog closing(state);
        closing.show();
        closing.close(); // the close box closes it
        QVERIFY(!closing.isVisible());
    }

    // ---- Form5, clear best times ----

    void clearDialogLooksAsDesignedAndEnterClears()
    {
        GameState state;
        // Each slot gets a time and name other than the empty ones, so a slot left out by the
        // clearing would show.
        for (int slot = 1; slot <= 5; ++slot) {
            state.BestTime[slot] = static_cast<Int16>(slot);
            state.BestName[slot] = "name";
        }
        ClearBestTimesDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ExpectWindow(&dialog, "Form5", QStringLiteral("ハイスコアのクリア"), 720, 1320, 4248, 1668);
        ExpectPlaces(&dialog, {{"Label1", 360, 240, 3615, 495},
                               {"Command1", 600, 960, 1212, 492},
                               {"Command2", 2400, 960, 1212, 492}});
        QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QStringLiteral("よろしいですか？"));
        QCOMPARE(FocusName(), QStringLiteral("Command1"));
        QCOMPARE(TabWalk(2), (QStringList{"Command2", "Command1"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        for (int slot = 1; slot <= 5; ++slot) {
            // The value and the name are written out and not taken from kEmptyBestTime and
            // kEmptyBestName, so a change of those constants shows here.
            QCOMPARE(state.BestTime[slot], Int16{29999});
            QCOMPARE(state.BestName[slot], std::string("？？？？？？？？"));
        }
    }

    // ---- Form6, best-time entry ----

    void bestTimeEntryLooksAsDesigned()
    {
        GameState state = FinishedGame(4, 87);
        BestTimeEntryDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ExpectWindow(&dialog, "Form6", QStringLiteral("ハイスコアの記録"), 732, 1308, 6552, 2640);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
        ExpectPlaces(&dialog, {{"Label1", 240, 240, 6012, 372},
                               {"Label2", 240, 1200, 852, 372},
                               {"Text1", 1320, 1200, 4932, 372},
                               {"Command1", 2280, 1920, 1092, 492},
                               {"Command2", 3720, 1920, 1092, 492}});
        QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QStringLiteral("初級コース      87  秒"));
        QCOMPARE(dialog.findChild<QLabel *>("Label2")->text(), QStringLiteral("名前(&N&ﾅ)"));
        QCOMPARE(dialog.findChild<QPushButton *>("Command1")->text(), QStringLiteral("O K"));
        QCOMPARE(dialog.findChild<QPushButton *>("Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        QVERIFY(dialog.findChild<QPushButton *>("Command1")->isDefault());
        QCOMPARE(dialog.findChild<QLineEdit *>("Text1")->text(), QString());

        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        QCOMPARE(TabWalk(3), (QStringList{"Command1", "Command2", "Text1"}));
        // The walk ended in Text1, so one more Tab moves the focus off it. Otherwise the access
        // key would have nothing to prove.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier); // the access key of 名前
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        PressKana(&dialog, u'ﾅ', Qt::AltModifier); // and its kana key
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
    }

    // A name is drawn as typed: markup in it is text, not formatting.
    void namesAreShownAsTypedNotAsMarkup()
    {
        GameState state;
        // Each name would look different if read as rich text, as an entity or as a mnemonic. The
        // last one, in half-width kana, holds no markup and serves for comparison.
        const char *names[] = {"<b>Bold</b>", "<i>x</i> &amp; y", "A&B", "<img src=x>", "ﾀﾛｳ"};
        for (int slot = 1; slot <= 5; ++slot) {
            state.BestTime[slot] = Int16(10 * slot);
            state.BestName[slot] = names[slot - 1];
        }
        BestTimesDialog dialog(state);
        for (int slot = 1; slot <= 5; ++slot) {
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label%1").arg(slot + 10));
            const QString name = QString::fromUtf8(names[slot - 1]);
            QCOMPARE(label->text(), name);
            // Drawn as markup, "<b>Bold</b>" would take the room of a bold "Bold" only.
            const int written = label->fontMetrics().horizontalAdvance(name);
            QVERIFY2(label->sizeHint().width() >= written, qPrintable(name));
        }
    }

    void bestTimeEntryCourseTextForEveryBoardSize()
    {
        const char *expected[] = {"初心コース      5  秒", "初級コース      5  秒", "中級コース      5  秒",
                                  "上級コース      5  秒", "特級コース      5  秒"};
        // Board sizes 3 to 7 match the five courses in order, so size n is entry n - 3: size 5 is
        // the third.
        for (int n = 3; n <= 7; ++n) {
            GameState state = FinishedGame(n, 5);
            BestTimeEntryDialog dialog(state);
            QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QString::fromUtf8(expected[n - 3]));
        }
        // A size outside that range has no course, and the label stays empty instead of showing
        // the time alone.
        GameState odd = FinishedGame(0, 5);
        BestTimeEntryDialog dialog(odd);
        QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QString());
    }

    void bestTimeEntryOkStoresTheNameAsTypedInItsOwnSlot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << QStringLiteral("山田 太郎");
        QTest::newRow("blanks kept") << QStringLiteral("  ﾀﾛｳ  ");
        QTest::newRow("empty") << QString();
    }

    void bestTimeEntryOkStoresTheNameAsTypedInItsOwnSlot()
    {
        QFETCH(QString, name);
        // The slot is the board size less 2, so size 6 records in slot 4. The other slots start
        // with the times 101, 102, 103 and 105 and with names such as "old 1", which are compared
        // at the end.
        GameState state = FinishedGame(6, 87);
        BestTimeEntryDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        TypeText(dialog.findChild<QLineEdit *>("Text1"), name);
        QTest::keyClick(dialog.findChild<QLineEdit *>("Text1"), Qt::Key_Return); // Enter is "O K"
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QString::fromStdString(state.BestName[4]), name);
        QCOMPARE(state.BestTime[4], Int16{87});
        // Slot 4 is left out because it has just been written. Changes in the neighbouring slots
        // would point to a wrong offset.
        for (int slot : {1, 2, 3, 5}) {
            QCOMPARE(state.BestTime[slot], Int16(100 + slot));
            QCOMPARE(state.BestName[slot], "old " + std::to_string(slot));
        }
    }

    void bestTimeEntryRefusesNamesTheFileCannotCarry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // The second column is a word that the message must contain, so each refusal has to state
        // its own reason and not a general one.
        QTest::newRow("double quote") << QStringLiteral("a\"b") << QStringLiteral("ダブルクォート");
        QTest::newRow("outside code page 932") << QStringLiteral("名前😀") << QStringLiteral("シフトJIS");
    }

    void bestTimeEntryRefusesNamesTheFileCannotCarry()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // A board of size 5 records in slot 3, whose old values 103 and "old 3" must survive the
        // refusal.
        GameState state = FinishedGame(5, 30);
        BestTimeEntryDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>("Text1");
        TypeText(box, name);
        QString message;
        // Set up before the click, as the click does not return until the message box has been
        // closed.
        AnswerNextModal([&](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QDialog *>(modal)->accept();
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(dialog.isVisible());
        // The time is checked as well as the name: storing the new 30 before the name was examined
        // would leave a record under the old name.
        QCOMPARE(state.BestTime[3], Int16{103});
        QCOMPARE(state.BestName[3], std::string("old 3"));

        // Mended, the name goes through.
        box->setText(QStringLiteral("名前"));
        // The same dialog is used again with no modal answer set up, since a name that can be
        // stored raises no message.
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QCOMPARE(state.BestName[3], std::string("名前"));
        QCOMPARE(state.BestTime[3], Int16{30});
    }
};

// Run by its own entry, which makes a mount that never answers and names it.
class DialogsBesideASilentMountTest : public QObject {
    Q_OBJECT

private slots:
    // The system's own drives beside a mount that never answers (the test that makes one names
    // it): listed by its path alone, said not to answer when chosen, and no wait past a second.
    void pictureDialogOpensBesideASilentMount()
    {
        // Read from the environment because the mount has to exist before the test runs. Without
        // the variable the test is skipped and not failed.
        const QString silent = qEnvironmentVariable("SURABE_SILENT_MOUNT");
        if (silent.isEmpty())
            SURABE_SKIP("made by the test that mounts one");
        GameFolder folder;
        SavePicture(folder.Path("a.bmp"));
        GameState state;
        QElapsedTimer waited;
        waited.start();
        // Built without the gated drives that the other silence tests pass in, so the system's own
        // list of volumes is read here.
        PictureDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
        auto *drives = dialog.findChild<QComboBox *>("Drive1");
        // Searched by the bare path: the mount has given no label, so its text is nothing else.
        const int at = drives->findText(QDir::toNativeSeparators(silent));
        QVERIFY(at >= 0);
        const int before = drives->currentIndex();
        QCOMPARE(dialog.findChild<QListWidget *>("File1")->count(), 1);

        QString message;
        AnswerNextModal([&](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QDialog *>(modal)->accept();
        });
        // The clock is started afresh for the choice, which has a second of its own apart from the
        // one for opening.
        waited.restart();
        drives->setCurrentIndex(at);
        QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(message.contains(QStringLiteral("応答しません")), qPrintable(message));
        QCOMPARE(drives->currentIndex(), before);
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
};

} // namespace surabe

// Both classes are declared in this source with Q_OBJECT, so the generated moc file has to be
// included after them. A test class added here must be named in this list too.
SURABE_TEST_MAIN(surabe::DialogsTest, surabe::DialogsBesideASilentMountTest)
#include "dialogs_test.moc"
