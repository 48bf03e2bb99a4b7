// A module as another build of the program would have made it: the right file name and entry,
// a build of its own.
extern "C" __attribute__((visibility("default"))) const char* harrowmere_module_build() {
    return "another build";
}

extern "C" __attribute__((visibility("default"))) void* harrowmere_media_module() {
    static int interface = 0;
    return &interface;
}
