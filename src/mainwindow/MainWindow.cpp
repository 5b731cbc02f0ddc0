// Form1: the board, the preview, the clock and the menus; the screen the puzzle engine talks to.
#include "MainWindow.h"

#include "AccessKeys.h"
#include "AppIcon.h"
#include "BestTimeEntryDialog.h"
#include "BestTimesDialog.h"
#include "BoardGeometry.h"
#include "ClearBestTimesDialog.h"
#include "Colours.h"
#include "ImageControl.h"
#include "PictureDialog.h"
#include "SettingsDialog.h"
#include "SettingsFile.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace surabe {

namespace {

constexpr int kClientLeft = 348, kClientTop = 912, kClientWidth = 11400, kClientHeight = 7788;
constexpr int kClockLabelWidth = 4215, kClockLabelHeight = 495;

} // namespace

MainWindow::MainWindow(GameState &state, RandomSource *random, DriveSource drives, QWidget *parent)
    : QMainWindow(parent), state_(state), engine_(state, *this, random ? *random : clockRandom_),
      drives_(std::move(drives))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Surabe    For Windows"));
    setWindowIcon(AppIcon());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    PaintColours(client, Qt::black, palette().color(QPalette::WindowText));
    setCentralWidget(client);

    for (int tile = 0; tile < kTileBoxCount; ++tile) {
        auto *box = new QWidget(client);
        box->setObjectName(QStringLiteral("Picture1"));
        box->setProperty("index", tile);
        PaintColours(box, palette().color(QPalette::Base), palette().color(QPalette::Text));
        auto *image = new ImageControl("Image2", tile, box);
        connect(image, &ImageControl::pressed, this, [this](int index) { engine_.TilePressed(index); });
        connect(image, &ImageControl::released, this, [this](int) { engine_.TileReleased(); });
        tileBoxes_[tile] = box;
        tileImages_[tile] = image;
    }
    preview_ = new ImageControl("Image1", 0, client);
    clockLabel_ = new QLabel(client);
    clockLabel_->setObjectName(QStringLiteral("Label1"));
    PaintColours(clockLabel_, Qt::black, Qt::white);
    clockLabel_->setGeometry(TwipsRectToPixels(0, 0, kClockLabelWidth, kClockLabelHeight));
    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    clockTimer_->setInterval(1000);
    clockTimer_->setTimerType(Qt::PreciseTimer); // a clock of seconds must not run slow
    connect(clockTimer_, &QTimer::timeout, this, [this] { engine_.ClockTick(); });

    BuildMenus();
    const QRect clientArea = TwipsRectToPixels(kClientLeft, kClientTop, kClientWidth, kClientHeight);
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(clientArea.adjusted(0, -menuHeight, 0, 0));
    setFixedSize(clientArea.width(), clientArea.height() + menuHeight);

    Startup();
}

void MainWindow::BuildMenus()
{
    auto action = [](QWidget *owner, const char *name, const QString &caption) {
        auto *item = new QAction(caption, owner);
        item->setObjectName(QString::fromLatin1(name));
        owner->addAction(item);
        return item;
    };
    QMenu *game = NewMenuWithKanaKeys(QStringLiteral("ゲーム(&G&ｹ)"), this);
    game->setObjectName(QStringLiteral("GAMEP"));
    menuBar()->addMenu(game);
    connect(action(game, "GAMES", QStringLiteral("ゲーム開始(&S&ｽ)")), &QAction::triggered, this,
            &MainWindow::StartNewGame);
    connect(action(game, "HISCO", QStringLiteral("ハイスコア(&H&ﾊ)")), &QAction::triggered, this,
            [this] { BestTimesDialog(state_, this).exec(); });
    connect(action(game, "HISCLR", QStringLiteral("ハイスコアのクリア(&C&ｸ)")), &QAction::triggered, this,
            [this] { ClearBestTimesDialog(state_, this).exec(); });
    connect(action(game, "GAMEE", QStringLiteral("終了(&E&ｴ)")), &QAction::triggered, this, &MainWindow::ExitGame);
    QAction *settings = action(menuBar(), "SETTEI", QStringLiteral("設定(&S&ｾ)"));
    connect(settings, &QAction::triggered, this, [this] { SettingsDialog(state_, this).exec(); });
    QAction *picture = action(menuBar(), "FSET", QStringLiteral("ファイル(&F&ﾌ)"));
    connect(picture, &QAction::triggered, this, [this] { PictureDialog(state_, this, drives_).exec(); });

    // The menu bar's kana keys; Qt itself knows the Latin letters.
    connect(new QShortcut(AltKana(KanaAccessKey(game->title())), this), &QShortcut::activated, this,
            [this, game] { menuBar()->setActiveAction(game->menuAction()); });
    for (QAction *command : {settings, picture})
        connect(new QShortcut(AltKana(KanaAccessKey(command->text())), this), &QShortcut::activated, command,
                &QAction::trigger);
}

void MainWindow::Startup()
{
    for (QWidget *box : tileBoxes_)
        box->hide();
    preview_->hide();
    clockLabel_->hide();
    state_.PictureFile = "auto.bmp";
    // What the file lacks or cannot hold takes its default, as at the first start: the player
    // can do nothing about it here, and the next save writes the file whole again.
    LoadSettings(state_);
}

void MainWindow::ExitGame()
{
    const SaveResult result = SaveSettings(state_);
    if (!result.saved) {
        // The previous file is still whole; the player may try again or close without saving.
        QMessageBox::warning(this, QStringLiteral("終了"),
                             QStringLiteral("「%1」を保存できませんでした。\n%2\n前のファイルはそのまま残っています。")
                                 .arg(QString::fromLatin1(kSettingsFileName), result.error));
        return;
    }
    emit exitChosen();
}

PixelGrid MainWindow::BoardGrid() const
{
    return BoardGrid(state_);
}

PixelGrid MainWindow::BoardGrid(const GameState &state) const
{
    // A block so large that the board leaves the 16-bit range is cut to fit it, as the board's
    // twips are; no picture is ever scaled beyond that.
    const int n = state.BoardSize;
    const int span = BoardSpan(state);
    const int block = n > 0 && span < n * state.BlockSize ? span / n : state.BlockSize;
    return PixelGrid(state.LeftMargin, state.TopMargin, block);
}

// A new game: its picture is read first, on a thread of its own, while the window goes on; the
// game starts once it is in. Where the player cancels the read, or closes the window, the game
// in progress and its picture stay as they were.
void MainWindow::StartNewGame()
{
    if (nextRead_.UnderWay())
        return;
    GameState next = state_;
    next.BoardSize = engine_.NextBoardSize();
    const QSize picturePixels = BoardGrid(next).Span(next.BoardSize);
    SetClockRunning(false); // no second of the wait counts for either game
    if (!picturePixels.isEmpty() && !ReadNextPicture(QString::fromStdString(state_.PictureFile), picturePixels)) {
        if (state_.InProgress && isVisible())
            SetClockRunning(true);
        return;
    }
    engine_.NewGame();
}

bool MainWindow::ReadNextPicture(const QString &path, QSize size)
{
    nextPicture_ = nextRead_.Take(path, pictures_.StartRead(size, devicePixelRatioF()));
    return nextPicture_.has_value();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    nextRead_.Stop();
    QMainWindow::closeEvent(event);
}

void MainWindow::PlaceTileBox(int tile, int cell)
{
    // A move places a box by its cell alone; its size and its piece stay as the layout made them.
    const int n = state_.BoardSize;
    tileBoxes_[tile]->move(n > 0 ? BoardGrid().CellCorner((cell - 1) % n, (cell - 1) / n) : QPoint());
}

void MainWindow::SetTileBoxVisible(int tile, bool visible)
{
    tileBoxes_[tile]->setVisible(visible);
}

void MainWindow::SetPreviewVisible(bool visible)
{
    preview_->setVisible(visible);
}

void MainWindow::SetClockLabelVisible(bool visible)
{
    clockLabel_->setVisible(visible);
}

void MainWindow::SetClockText(const char *utf8Text)
{
    clockLabel_->setText(QString::fromUtf8(utf8Text));
}

void MainWindow::SetClockRunning(bool running)
{
    if (running)
        clockTimer_->start();
    else
        clockTimer_->stop();
}

void MainWindow::LayoutBoard()
{
    const int n = state_.BoardSize;
    const int cells = n * n;
    const PixelGrid grid = BoardGrid();
    // The picture is scaled once to the board's extent on screen; the preview and every tile
    // image take that size, so all of them show the very same pixels.
    const QSize picturePixels = grid.Span(n);

    preview_->setGeometry(QRect(QPoint(TwipsToPixels(PreviewLeft(state_)), TwipsToPixels(PreviewTop(state_))),
                                picturePixels));
    preview_->SetPiece(QPoint(0, 0), centralWidget(), preview_->pos());
    clockLabel_->move(TwipsToPixels(ClockLabelLeft(state_)), TwipsToPixels(ClockLabelTop(state_)));

    // Each image is as large as the board and shifted so that only its own piece shows; the
    // piece depends on the tile number alone, so it is set before any box is placed.
    for (int tile = 0; tile < cells; ++tile) {
        const QPoint piece(tile % n * grid.Side(), tile / n * grid.Side());
        tileBoxes_[tile]->resize(grid.Side(), grid.Side());
        tileImages_[tile]->setGeometry(QRect(-piece, picturePixels));
        tileImages_[tile]->SetPiece(piece, centralWidget(), grid.Origin());
    }
    for (int cell = 1; cell <= cells; ++cell)
        PlaceTileBox(state_.Board[cell], cell);
    if (n != kMaxBoardSize) {
        for (int tile = cells; tile < kTileBoxCount; ++tile)
            tileBoxes_[tile]->move(TwipsToPixels(ParkedLeft(state_)), TwipsToPixels(ParkedTop(state_)));
    }

    QPixmap picture;
    if (!picturePixels.isEmpty()) {
        const QString path = QString::fromStdString(state_.PictureFile);
        // The picture read for this game as it started (a new game always reads it first).
        if (nextPicture_)
            pictures_.Keep(*std::exchange(nextPicture_, std::nullopt));
        const BoardPictureCache::Picture shown = pictures_.Rescale(n, picturePixels, devicePixelRatioF());
        picture = shown.pixmap;
        if (!shown.problem.isEmpty())
            QMessageBox::warning(this, QStringLiteral("画像の読み込み"),
                                 QStringLiteral("画像ファイル「%1」を読み込めませんでした。\n%2\nタイルには番号を表示します。")
                                     .arg(path, shown.problem));
    }
    ShowBoardPicture(picture);
}

void MainWindow::ShowBoardPicture(const QPixmap &picture)
{
    preview_->SetPicture(picture);
    for (int tile = 0; tile < state_.BoardSize * state_.BoardSize; ++tile)
        tileImages_[tile]->SetPicture(picture);
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    const bool scaleMayHaveChanged = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                                     || event->type() == QEvent::DevicePixelRatioChange
#endif
        ;
    if (scaleMayHaveChanged)
        RescaleBoardPicture();
    return handled;
}

void MainWindow::RescaleBoardPicture()
{
    // On a screen of another scale the picture, scaled in device pixels, would show at the wrong
    // size: the board of the game in progress is made again for the new scale, from the picture
    // the game started with.
    const qreal ratio = devicePixelRatioF();
    if (!preview_->isVisible() || preview_->Picture().isNull() || qFuzzyCompare(preview_->Picture().devicePixelRatio(), ratio))
        return;
    ShowBoardPicture(pictures_.Rescale(state_.BoardSize, preview_->size(), ratio).pixmap);
}

void MainWindow::OpenBestTimeEntry()
{
    BestTimeEntryDialog dialog(state_, this);
    dialog.exec();
}

} // namespace surabe
