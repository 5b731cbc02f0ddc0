// What the record and settings dialogs change in the game: a best time recorded, the table of
// best times cleared, new settings taken.
#pragma once

#include "GameState.h"

#include <string>

namespace surabe {

// The game just finished takes its board's slot under `name` (UTF-8): its time and the name. A
// board of no playable size has no slot, and nothing is recorded.
void StoreRecord(GameState &state, const std::string &name);

// Every slot back to no record.
void ClearTable(GameState &state);

// The four settings the settings dialog edits: margins and block size in twips, the level.
struct Settings {
    Int16 LeftMargin = 0;
    Int16 TopMargin = 0;
    Int16 BlockSize = 0;
    Int16 Level = 0;
};

Settings SettingsOf(const GameState &state);
// Taken as they are: the next layout and the next new game follow them.
void StoreSettings(GameState &state, const Settings &settings);

} // namespace surabe
