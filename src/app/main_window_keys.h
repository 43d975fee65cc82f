#pragma once
// The main window's keys as one table, one row per key, and what each command does in words: the frame looks keys
// up here whichever control has the focus, the buttons' tooltips and the key overlay are written from the same rows.
#include <functional>
#include <string>
#include <vector>

#include "app/main_window_commands.h"

namespace tarvix {

// Modifier keys a row asks for, as bits.
enum KeyModifier : int { kNoModifier = 0, kShift = 1, kCtrl = 2, kOtherModifier = 4 };  // Alt, Meta: no row asks for them

struct KeyRow {
  int key = 0;                  // a wx key code (WXK_...) or a character ('M', ',', '?')
  int modifiers = kNoModifier;  // exactly these, except that Shift is free for characters (see FindKey)
  MainCommand command = MainCommand::kNone;
  const char* shown = "";       // the key as the overlay and the tooltips name it
  // Of a pair of buttons in one place (mute and sound on), the other: the key presses whichever of the two shows.
  MainCommand paired = MainCommand::kNone;
};

// The rows in the order the overlay lists them.
const std::vector<KeyRow>& MainWindowKeys();

// The command of a key press; kNone when no row has it. `key` is the toolkit's key code, `character` the character
// the press typed (0 when none). A character row matches the character typed with or without Shift (which many
// layouts need for '?' or '+'); other rows match the key code and the modifiers exactly.
// `shown` tells whether a command's button shows; a row with a pair gives the other command when its own is hidden.
MainCommand FindKey(int key, int character, int modifiers,
                    const std::function<bool(MainCommand)>& shown = [](MainCommand) { return true; });

// What a command does, as its button's tooltip says it ("Play or pause"); empty for none.
std::string CommandDescription(MainCommand command);
// The keys of a command joined by " or " ("F or Enter"); empty when it has none.
std::string KeysOf(MainCommand command);
// A button's tooltip: the description, with its keys in brackets when it has any.
std::string ToolTipOf(MainCommand command);

}  // namespace tarvix
