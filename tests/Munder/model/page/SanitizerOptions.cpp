// The leak check's tracer crashed at this program's exit, after every test had
// passed, while it walked the dynamic TLS of the modules the tool tests load
// and unload again; it leaves dynamic TLS unscanned here. Other programs keep
// scanning it: libraries such as the GL driver hold live blocks only there.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
