// What the record and settings dialogs change in the game.
#include "Records.h"

namespace surabe {

void StoreRecord(GameState &state, const std::string &name)
{
    // Before the first game the size is 0, which would index slot -2.
    if (!IsPlayableSize(state.BoardSize))
        return;
    const int slot = BestSlotFor(state.BoardSize);
    state.BestName[slot] = name;
    state.BestTime[slot] = state.ElapsedSec;
}

void ClearTable(GameState &state)
{
    for (int slot = 1; slot <= kBestSlots; ++slot) {
        // CheckSolved tests with a strict less-than, so 29998 seconds still beats an empty slot.
        state.BestTime[slot] = kEmptyBestTime;
        state.BestName[slot] = kEmptyBestName;
    }
}

Settings SettingsOf(const GameState &state)
{
    // Filled by position: swapped Int16 fields would still compile.
    return {state.LeftMargin, state.TopMargin, state.BlockSize, state.Level};
}

void StoreSettings(GameState &state, const Settings &settings)
{
    state.LeftMargin = settings.LeftMargin;
    state.TopMargin = settings.TopMargin;
    state.BlockSize = settings.BlockSize;
    // BoardSize stays unchanged until NewGame derives it from Level, so a running game keeps its
    // board.
    state.Level = settings.Level;
}

} // namespace surabe
