// A loadable module that is not a plugin: it exports no plugMain.
extern "C" __attribute__((visibility("default"))) int NotAPlugin() {
    return 0;
}
