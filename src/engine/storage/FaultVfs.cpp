// A counting, faulting wrapper of SQLite's default file layer.
#include "engine/storage/FaultVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace engine {

namespace {

std::atomic<int64_t> gWrites{0};
// Counts just the writes that were refused with an error, not the ones that passed.
std::atomic<int64_t> gFailed{0};
// The absolute number of the write the fault starts at; zero or less means that no write is
// faulted.
std::atomic<int64_t> gArmedAt{0};
std::atomic<int> gFault{static_cast<int>(FaultVfs::Fault::None)};

// Install finds this layer once, and every wrapper function below forwards to it or to a file it
// opened.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;

// The wrapper's file: the real layer's file follows it in the same block of memory.
struct File {
    // This has to stay the first member: SQLite hands the block around as a plain sqlite3_file,
    // and RealOf casts that pointer back to File.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }
const sqlite3_io_methods* MethodsOf(sqlite3_file* f) { return RealOf(f)->pMethods; }

// Counts one write and says whether it must fail; ends the process when it must be cut.
bool Faulted() {
    // fetch_add returns the old count, so the first write after a reset is number 1.
    const int64_t n = gWrites.fetch_add(1) + 1;
    const int64_t at = gArmedAt.load();
    const auto fault = static_cast<FaultVfs::Fault>(gFault.load());
    // With the count at 0 and k = 3, writes 1 and 2 pass here and write 3 goes on to the switch.
    // If the count is already past k, FailOnce no longer fires, while FailFromOn and Cut act on
    // the very next write.
    if (fault == FaultVfs::Fault::None || at <= 0 || n < at) return false;
    switch (fault) {
        case FaultVfs::Fault::Cut:
            // No destructors, no buffered output, no atexit handlers: as abrupt as a kill.
            _exit(FaultVfs::kCutStatus);
        case FaultVfs::Fault::FailOnce:
            if (n != at) return false;
            break;
        case FaultVfs::Fault::FailFromOn:
        // None has already returned above; it is listed so that the switch names each kind of
        // fault.
        case FaultVfs::Fault::None:
            break;
    }
    gFailed.fetch_add(1);
    return true;
}

int Close(sqlite3_file* f) { return MethodsOf(f)->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return MethodsOf(f)->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The check comes before the real call, so a failed write leaves the file's bytes as they
    // were.
    if (Faulted()) return SQLITE_IOERR_WRITE;
    return MethodsOf(f)->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Truncations share the counter with Write, so k counts both in the order SQLite makes them.
    if (Faulted()) return SQLITE_IOERR_TRUNCATE;
    return MethodsOf(f)->xTruncate(RealOf(f), size);
}
// Syncs are not counted, so they do not shift the number of a later write.
int Sync(sqlite3_file* f, int flags) { return MethodsOf(f)->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return MethodsOf(f)->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) { return MethodsOf(f)->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return MethodsOf(f)->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return MethodsOf(f)->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return MethodsOf(f)->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return MethodsOf(f)->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
    return MethodsOf(f)->xDeviceCharacteristics(RealOf(f));
}
// The log's index and memory-mapped reads exist from versions 2 and 3 of the methods on.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // kMethods announces version 3 whatever the real layer has, so the real version must be
    // checked before calling a method that an older table does not hold.
    if (MethodsOf(f)->iVersion < 2) return SQLITE_IOERR_SHMMAP;
    return MethodsOf(f)->xShmMap(RealOf(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (MethodsOf(f)->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    return MethodsOf(f)->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    if (MethodsOf(f)->iVersion >= 2) MethodsOf(f)->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    // Without shared memory nothing was mapped, so there is nothing to undo and success is the
    // right answer.
    if (MethodsOf(f)->iVersion < 2) return SQLITE_OK;
    return MethodsOf(f)->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // A null page with SQLITE_OK tells SQLite that no mapping is available, and it then reads
    // through xRead instead.
    if (MethodsOf(f)->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return MethodsOf(f)->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    if (MethodsOf(f)->iVersion < 3) return SQLITE_OK;
    return MethodsOf(f)->xUnfetch(RealOf(f), offset, page);
}

// The entries are positional and must keep the order of SQLite's struct; the leading 3 is the
// interface version, which makes SQLite look at the entries up to Unfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // Cleared first, so that a failed open leaves the wrapper's file without methods too.
    file->base.pMethods = nullptr;
    // The real layer gets its own sqlite3_vfs and its own part of the block, so it works as if it
    // were not wrapped.
    const int rc = gReal->xOpen(gReal, name, file->Real(), flags, outFlags);
    // A file the real layer could not open has no methods, and SQLite must not close it.
    if (file->Real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
// Deleting a file is not counted as a write and cannot be faulted.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}

}  // namespace

// The attempt is made once and its outcome kept, so later calls return the same answer, a failure
// included. Databases opened before it keep the layer they were opened with.
bool FaultVfs::Install() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        // Initializing registers SQLite's built-in layers, without which the lookup below could
        // find none.
        if (sqlite3_initialize() != SQLITE_OK) return;
        // This must run before the wrapper is registered as the default, or the lookup would
        // return the wrapper and its calls would forward to themselves.
        gReal = sqlite3_vfs_find(nullptr);
        if (!gReal) return;
        // The rest (libraries, randomness, time, system calls) never looks at the layer it is
        // given, so the real layer's own functions serve.
        gVfs = *gReal;
        // The link belongs to SQLite's own list of layers, which fills it in on registration.
        gVfs.pNext = nullptr;
        gVfs.pAppData = nullptr;
        gVfs.zName = "fault";
        // SQLite allocates this many bytes per open file, so it must hold both parts: with an
        // 8-byte File and a real size of 120, it asks for 128.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        gVfs.xOpen = Open;
        gVfs.xDelete = Delete;
        gVfs.xAccess = Access;
        gVfs.xFullPathname = FullPathname;
        // The 1 makes the wrapper the default, so databases opened without naming a layer go
        // through it. SQLite keeps the pointer, which is why gVfs is a static object.
        installed = sqlite3_vfs_register(&gVfs, 1) == SQLITE_OK;
    });
    return installed;
}

// k is a position in the running count, not a distance from now: to fault the third write from
// here when Writes() is 10, pass 13.
void FaultVfs::Arm(Fault fault, int64_t k) {
    gArmedAt.store(k);
    gFault.store(static_cast<int>(fault));
}

void FaultVfs::Disarm() { Arm(Fault::None, 0); }

int64_t FaultVfs::Writes() { return gWrites.load(); }
int64_t FaultVfs::Failed() { return gFailed.load(); }

// An armed fault stays armed, and its k is then measured against the count that starts again from
// 1.
void FaultVfs::ResetCount() {
    gWrites.store(0);
    gFailed.store(0);
}

}  // namespace engine
