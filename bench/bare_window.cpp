// The floors of the game's start-up: a program of the same static Qt that shows one empty window,
// or, with --japanese, one that shows a line of Japanese in the Japanese Windows' UI face, which
// costs what finding and opening a Japanese face costs on that system.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool japanese = QApplication::arguments().contains(QStringLiteral("--japanese"));
    QWidget window;
    window.setWindowTitle(japanese ? QStringLiteral("bare Japanese window") : QStringLiteral("bare window"));
    window.resize(640, 480);
    if (japanese) {
        auto *label = new QLabel(QStringLiteral("ゲーム開始"), &window);
        label->setFont(QFont(QStringLiteral("MS UI Gothic")));
        label->adjustSize(); // laid out before the window shows, as a window of menus and captions is
    }
    window.show();
    return app.exec();
}
