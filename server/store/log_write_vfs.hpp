#pragma once

namespace server::sqlite {

// The file layer the store opens its SQLite connections through: SQLite's own for the system, except that a
// commit's frames reach the write-ahead log in one system call instead of two for each page (a frame's header and
// its page). Frames are held only while SQLite appends them one after another, and the commit's last frame writes
// them all, so a commit returns once every frame of it is written, with the write's own result; every other call
// on the log, or on the database's shared memory, writes what is held first.
// Registered on first use (not as the default); answers its name for sqlite3_open_v2.
const char* LogWriteVfs();

}  // namespace server::sqlite
