#pragma once

namespace game {

// The stored mark ("GPGSLoad") that this device has taken the account's data from the cloud save. The character
// selection sets it; the device certification clears it when another device has taken the account.
struct CharacterSelectSettings {
    static void GPGSLoadSetting();
};

}  // namespace game
