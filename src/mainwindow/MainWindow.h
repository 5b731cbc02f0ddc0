// Form1: the board, the preview, the clock and the menus; the screen the puzzle engine talks to.
#pragma once

#include "DriveSource.h"
#include "GameState.h"
#include "NextPictureRead.h"
#include "PictureCache.h"
#include "PuzzleEngine.h"
#include "RandomSource.h"
#include "Screen.h"
#include "Twips.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <utility>

class QLabel;
class QTimer;

namespace surabe {

class ImageControl;

class MainWindow : public QMainWindow, public Screen {
    Q_OBJECT
public:
    // Tests may hand in their own random source and drives; the game uses one seeded from the
    // clock and the system's.
    explicit MainWindow(GameState &state, RandomSource *random = nullptr, DriveSource drives = {},
                        QWidget *parent = nullptr);

    // How a new game reads its picture, on a thread of its own: the file's, unless a test hands
    // in another.
    void SetPictureReader(NextPictureRead::Reader reader) { nextRead_.SetReader(std::move(reader)); }

    // Screen
    void PlaceTileBox(int tile, int cell) override;
    void SetTileBoxVisible(int tile, bool visible) override;
    void SetPreviewVisible(bool visible) override;
    void SetClockLabelVisible(bool visible) override;
    void SetClockText(const char *utf8Text) override;
    void SetClockRunning(bool running) override;
    void LayoutBoard() override;
    void OpenBestTimeEntry() override;

signals:
    // The exit command has saved the settings file; the program ends now.
    void exitChosen();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void Startup();
    void ExitGame();
    void StartNewGame();
    bool ReadNextPicture(const QString &path, QSize size);
    PixelGrid BoardGrid() const;
    PixelGrid BoardGrid(const GameState &state) const;
    void ShowBoardPicture(const QPixmap &picture);
    void RescaleBoardPicture();

    GameState &state_;
    ClockSeededRandom clockRandom_;
    PuzzleEngine engine_;
    DriveSource drives_; // the picture chooser's

    std::array<QWidget *, kTileBoxCount> tileBoxes_{};       // Picture1
    std::array<ImageControl *, kTileBoxCount> tileImages_{}; // Image2
    ImageControl *preview_ = nullptr;                        // Image1
    QLabel *clockLabel_ = nullptr;                           // Label1
    QTimer *clockTimer_ = nullptr;                           // Timer1
    BoardPictureCache pictures_; // the picture of the game in progress
    NextPictureRead nextRead_{this};                     // the read of the next game's picture
    std::optional<BoardPictureCache::Read> nextPicture_; // and what it brought, for the layout
};

} // namespace surabe
