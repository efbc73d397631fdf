// A file layer under SQLite that counts writes and can fail one or end the process at it.
#pragma once

#include <cstdint>

namespace engine {

// A store must come back whole however the process ends and whatever the disk says. Tests
// show it the way SQLite's own crash tests do: every database opened after Install goes
// through this wrapper of the system's file layer, which numbers each write (a write or a
// truncation of the database, its log or its journal) from 1 and, once armed, at write k
// either fails it (SQLITE_IOERR), fails it and every write after it, or ends the process
// with _exit before the write happens (what a kill or a crash leaves behind: everything
// written before is in the operating system's hands, nothing after). Reads, locks and the
// log's shared-memory index go straight through.
class FaultVfs {
public:
    enum class Fault {
        None,
        FailOnce,    // write k fails, later writes go through
        FailFromOn,  // write k and every write after it fail
        Cut,         // the process ends before write k, with exit status kCutStatus
    };
    static constexpr int kCutStatus = 86;

    // Makes the wrapper the default file layer (once per process). False when SQLite has
    // no default layer to wrap.
    static bool Install();
    // Arms the fault for write number k of the count (which goes on from where it is).
    static void Arm(Fault fault, int64_t k);
    static void Disarm();
    // Writes counted since Install (or the last ResetCount), and those that were failed.
    static int64_t Writes();
    static int64_t Failed();
    static void ResetCount();
};

}  // namespace engine
