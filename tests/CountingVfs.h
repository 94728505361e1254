#pragma once
#include <atomic>
#include <sqlite3.h>

// Stands in for SQLite's default file layer while it lives: every database opened meanwhile goes
// through it, which counts each file operation they make (opens, reads, writes, syncs, locks, size
// checks, shared-memory calls) and can make their writes fail as a full disk or a failing drive would.
// Close every database opened through it before it goes.
class CountingVfs {
public:
    CountingVfs() {
        instance() = this;
        // Must come before the registration below: afterwards the default would be this object
        // itself, and every forwarded call would come back to it without end.
        real_ = sqlite3_vfs_find(nullptr);
        // Version 2 is the one that adds xCurrentTimeInt64, so the real layer has to provide it as
        // well. SQLite does not look at the system-call members of version 3, which stay null.
        vfs_.iVersion = 2;
        // SQLite allocates this many bytes for each file it opens: room for the header and, right
        // behind it, for the real layer's own file.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "counting";
        vfs_.xOpen = &openFile;
        // The comma runs count first and returns the real call's result. The real VFS is passed on
        // in place of the one received, since its functions expect their own structure.
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            return count(), real()->xDelete(real(), name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return count(), real()->xAccess(real(), name, flags, out);
        };
        // Turning a name into a full path is not counted, nor are the library, random, sleep and
        // clock calls below, so the count stays one of work on files.
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return real()->xFullPathname(real(), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char* name) { return real()->xDlOpen(real(), name); };
        vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { real()->xDlError(real(), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs*, void* lib, const char* name) {
            return real()->xDlSym(real(), lib, name);
        };
        vfs_.xDlClose = [](sqlite3_vfs*, void* lib) { real()->xDlClose(real(), lib); };
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return real()->xRandomness(real(), n, out); };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return real()->xSleep(real(), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return real()->xCurrentTime(real(), out); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return real()->xGetLastError(real(), n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return real()->xCurrentTimeInt64(real(), out);
        };
        // The 1 makes it the default, so databases opened without naming a VFS use it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // When the default is unregistered SQLite may choose any other as the new default, so the
        // former one is set again explicitly.
        sqlite3_vfs_register(real_, 1);
        instance() = nullptr;
    }
    // SQLite keeps the address of vfs_ and links it into its list, so the object must stay where
    // it was built.
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    // File operations made so far.
    long calls() const { return calls_; }
    // Writes fail with this code from now on (SQLITE_FULL, SQLITE_IOERR_WRITE); 0: they work.
    void failWrites(int code) {
        writesLeft_ = 0;
        failWrites_ = code;
    }
    // The first `n` writes from now work and every later one fails with `code`, as when the process
    // dies at that write: the file keeps what was written before it.
    void failWritesAfter(long n, int code) {
        writesLeft_ = n;
        failWrites_ = code;
    }
    // The `n`th read from now (1 for the next one) fails with `code`, once; a read error of the drive
    // comes from the real file layer as SQLITE_IOERR_CORRUPTFS.
    void failRead(long n, int code) {
        readsLeft_ = n;
        failRead_ = code;
    }

private:
    // The base must stay first, because SQLite treats the start of this memory as an sqlite3_file.
    // The real file begins just past the struct: at byte 8 where a pointer takes 8 bytes.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    // A static inside a function lets the header be included in several source files without a
    // separate definition.
    static CountingVfs*& instance() {
        static CountingVfs* current = nullptr;
        return current;
    }
    static sqlite3_vfs* real() { return instance()->real_; }
    static void count() { ++instance()->calls_; }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    static int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        count();
        File* f = reinterpret_cast<File*>(file);
        const int rc = real()->xOpen(real(), name, f->real(), flags, outFlags);
        // SQLite closes a file whose methods are set even when the open failed.
        f->base.pMethods = f->real()->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) { return count(), inner(f)->pMethods->xClose(inner(f)); };
            io.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
                count();
                if (instance()->failRead_ && --instance()->readsLeft_ == 0)
                    return instance()->failRead_.exchange(0);
                return inner(f)->pMethods->xRead(inner(f), out, n, at);
            };
            io.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
                count();
                if (const int code = instance()->failWrites_; code && instance()->writesLeft_-- <= 0)
                    return code;
                return inner(f)->pMethods->xWrite(inner(f), data, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return count(), inner(f)->pMethods->xTruncate(inner(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) {
                return count(), inner(f)->pMethods->xSync(inner(f), flags);
            };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) {
                return count(), inner(f)->pMethods->xFileSize(inner(f), out);
            };
            io.xLock = [](sqlite3_file* f, int level) {
                return count(), inner(f)->pMethods->xLock(inner(f), level);
            };
            io.xUnlock = [](sqlite3_file* f, int level) {
                return count(), inner(f)->pMethods->xUnlock(inner(f), level);
            };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return count(), inner(f)->pMethods->xCheckReservedLock(inner(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return inner(f)->pMethods->xFileControl(inner(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return count(), inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return count(), inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) {
                count();
                inner(f)->pMethods->xShmBarrier(inner(f));
            };
            io.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return count(), inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
            };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return count(), inner(f)->pMethods->xFetch(inner(f), at, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return count(), inner(f)->pMethods->xUnfetch(inner(f), at, p);
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::atomic<long> calls_{0};
    std::atomic<int> failWrites_{0};
    std::atomic<long> writesLeft_{0};
    std::atomic<int> failRead_{0};
    std::atomic<long> readsLeft_{0};
};
