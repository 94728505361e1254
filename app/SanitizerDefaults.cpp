// Linked into every program of a sanitizer build (the game, the tests, the benchmarks).
//
// The leak checker of this compiler's sanitizer runtime keeps its own record of the thread-local
// blocks that libraries loaded at run time (the GL driver) get through __tls_get_addr, and misreads
// some of them: a block that happens to start 16 bytes into a page is taken for an old C library's
// header, and the checker crashes reading it, at exit, after every test has passed. Without that
// record the blocks are still found as the heap allocations they are, reached from the threads'
// own storage, so nothing is hidden from the leak check.

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
