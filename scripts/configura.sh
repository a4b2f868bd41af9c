# Sourced by the build scripts: configures a build folder with Ninja. A folder configured
# earlier with another generator is configured afresh (its objects are rebuilt, from the
# compiler cache where it holds them).
configura() {
    local pasta=$1
    shift
    if [ -f "$pasta/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$pasta/CMakeCache.txt"; then
        rm -rf "$pasta/CMakeCache.txt" "$pasta/CMakeFiles"
    fi
    cmake -S . -B "$pasta" -G Ninja "$@" >/dev/null
}
