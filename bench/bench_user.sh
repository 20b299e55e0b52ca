# Sourced by the benchmarks that start the program: a user of its own under
# folder $1 (configuration, runtime and data folders) who has seen the splash
# page, which a first start shows and waits on.
bench_user() {
  export TELLMAR_CONFIG_DIR=$1/config XDG_DATA_HOME=$1/data XDG_RUNTIME_DIR=$1/runtime NO_AT_BRIDGE=1
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$TELLMAR_CONFIG_DIR"
  cat >"$TELLMAR_CONFIG_DIR/HKEY_CURRENT_USER.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<hive><key name="Software"><key name="Zorvek"><key name="Tellmar"><key name="News"><value name="ShowNews" type="REG_DWORD">0</value></key></key></key></key></hive>
XML
}
