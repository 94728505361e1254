// Linked into every program of a sanitizer build (the game, the tests, the benchmarks).
//
// The leak checker of this compiler's sanitizer runtime misreads the thread-local blocks of
// libraries loaded at run time (the GL driver's): it takes a block that happens to start 16 bytes
// into a page for an old C library's header and crashes reading it, at exit, after every test has
// passed. Thread-local storage is therefore left out of the leak checker's roots. Leaving roots out
// can only add reports, never hide one; the reports it adds are the system libraries' own
// thread-local allocations, which are suppressed by library here. Our own code keeps nothing in
// thread-local storage, so a leak of ours is still reported.

extern "C" {

const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}

const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libGLdispatch\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:_dl_map_object_deps\n"
           "leak:add_to_global_resize\n"
           "leak:dl_open_worker\n";
}
}
