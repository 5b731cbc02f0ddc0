// The small interface through which the engine reaches the main window, its clock and the record dialog.
#pragma once

namespace surabe {

class Screen {
public:
    virtual ~Screen() = default;

    // Puts tile box t on the window position of cell c (left first, then top).
    virtual void PlaceTileBox(int tile, int cell) = 0;
    virtual void SetTileBoxVisible(int tile, bool visible) = 0;
    virtual void SetPreviewVisible(bool visible) = 0;
    virtual void SetClockLabelVisible(bool visible) = 0;
    virtual void SetClockText(const char *utf8Text) = 0;

    // The clock's ticks: they come while a game is in progress.
    virtual void SetClockRunning(bool running) = 0;

    // Sizes and places every box, each on the cell that Board gives it, and loads the picture.
    virtual void LayoutBoard() = 0;

    // Opens the best-time entry dialog modally; returns when it has closed.
    virtual void OpenBestTimeEntry() = 0;
};

} // namespace surabe
