#pragma once

#include <optional>
#include <string>

namespace game {

class Player;
struct ServerCharacterInfo;

// The name a new character takes: the typed name, or the account's nick name when nothing was typed. Nothing when
// the typed name is not a valid name or a character of that name exists.
std::optional<std::string> NewCharacterName(const std::string& typed, const std::string& nickName);

// Makes the device's first character, named `name`: level 1 at the creation point, wearing the first costume, with
// its first monsters, stored in one transaction. False when the device holds a character already, no character
// template can be made, or the store failed (logged).
bool CreateFirstCharacter(const std::string& name);

// The tamer's first two monsters, attached, for a tamer who owns none yet: given to a new character before its first
// save, and at the start of play to a character saved without them.
void GiveFirstSummons(Player& tamer);

// The service's record of the character taken over the one read from this device, as far as the record asks: a
// manager's correction is applied whole (flag 2) or dropped (any other flag), and both clear the session's flag in
// `kept`; a character just read from the cloud copy takes the service's currencies and growth, keeping the smaller
// of the gem and ruby counts.
void TakeServerRecord(Player& p, const ServerCharacterInfo& info, bool fromCloud, ServerCharacterInfo& kept);

}  // namespace game
