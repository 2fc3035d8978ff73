#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/storage_fault.hpp"

namespace engine {

// A file of the game's own in its data folder that could not be read as it was: where it was, where it was set
// aside, why, and what the game did about it. The start screen tells the player; the log holds the details.
struct DamagedFile {
    enum class Outcome {
        // The last good backup took its place.
        RestoredFromBackup,
        // No good backup: what could be read was kept, and the cloud copy is offered.
        CloudOffered,
        // Made again, as a first start would.
        Remade,
        // Only some entries could not be read; they were dropped and the rest kept.
        EntriesDropped,
        // A backup that could not be read; a new one is written at the next save.
        BackupSetAside,
        // It cannot be made again (or could not be set aside): the damaged copy is kept for the player to send.
        CannotRemake,
        // Not damaged: the disk would not let it be read or written (`fault` says why). It was left as it was, and
        // the game does not go on without it.
        LeftAsItWas,
    };

    std::filesystem::path file;
    // The name it now has; empty when it could not be moved (it is then left as it was, never written over).
    std::filesystem::path setAside;
    std::string reason;
    Outcome outcome = Outcome::Remade;
    // The entries dropped (keys of a settings file), for EntriesDropped.
    std::vector<std::string> entries;
    // For LeftAsItWas.
    StorageFault fault = StorageFault::None;
};

// Moves a damaged file to "<name>.damaged-<unix time>" (with "-N" added when that name is taken), together with the
// companions that share its name plus a suffix (a database's "-wal" and "-shm"). Never deletes or overwrites
// anything. Returns the new path, or an empty one when the file could not be moved.
std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file,
                                          std::initializer_list<const char*> companions = {});

}  // namespace engine
