# What the package tests share; sourced by them.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Builds the packages of the build folder BUILD into the folder OUT with cpack.
build_package() {
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >"$2.cpack.log" 2>&1 \
    || { cat "$2.cpack.log" >&2; fail "cpack could not build the package"; }
}
