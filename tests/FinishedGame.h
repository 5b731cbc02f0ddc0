// A game just won on a board of the given size in the given seconds, beside a full table of older
// best times, for the tests that open the dialogs on it.
#pragma once

#include "GameState.h"

#include <string>

namespace surabe::testsupport {

inline GameState FinishedGame(int boardSize, int seconds)
{
    GameState state;
    state.BoardSize = static_cast<Int16>(boardSize);
    state.ElapsedSec = static_cast<Int16>(seconds);
    for (int slot = 1; slot <= 5; ++slot) {
        state.BestTime[slot] = static_cast<Int16>(100 + slot);
        state.BestName[slot] = "old " + std::to_string(slot);
    }
    return state;
}

} // namespace surabe::testsupport
