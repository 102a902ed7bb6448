#!/usr/bin/env bash
# Builds the program and its modules on Debian 12.
#   ./build.sh run    installs what the build needs, builds and starts the program
#   ./build.sh test   installs what the build needs, builds and runs every test
#   ./build.sh bench  builds and runs the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}

# Debian packages the build, the tests and the program need.
PACKAGES=(
    cmake ninja-build g++ pkg-config binutils
    qt6-base-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev sqlite3
    libcrypt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core python3-fontforge
    libzxing-dev
    xvfb xauth
    libreoffice-writer libreoffice-calc libreoffice-dev
    libzip-dev libpugixml-dev poppler-utils
    fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea
    mdbtools-dev mdbtools pxlib-dev
    fontconfig desktop-file-utils
    openbox xdotool imagemagick
)

install_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Qt's moc step does not notice a unit added since the last build: when the set of
# source files changed, make it scan again.
refresh_moc_step() {
    local sources
    sources=$(find . \( -path ./.git -o -name 'build*' -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -print | sort | md5sum)
    if [ -d "$BUILD_DIR" ] && [ "$(cat "$BUILD_DIR/.source-list" 2>/dev/null)" != "$sources" ]; then
        find "$BUILD_DIR" -path '*_autogen/timestamp' -delete
    fi
    mkdir -p "$BUILD_DIR"
    echo "$sources" >"$BUILD_DIR/.source-list"
}

build() {
    refresh_moc_step
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD_DIR"
}

# Puts the built data files into the user's data folder, as the set-up does: the help is
# replaced every time, as the set-up replaces it; the goods database only when there is
# none yet, so that an existing one is never touched.
install_data_files() {
    local data_folder="${XDG_DATA_HOME:-${HOME:?}/.local/share}/Belmarsk/Ornavik - kivo(USER)"
    # Owner-only, as the program makes its folders.
    (umask 077 && mkdir -p "$data_folder/db")
    rm -rf "$data_folder/ornavik-tresk"
    cp -R "$BUILD_DIR/bin/data/ornavik-tresk" "$data_folder/ornavik-tresk"
    if [ ! -e "$data_folder/db/ov.mdb" ]; then
        install -m 600 "$BUILD_DIR/bin/data/db/ov.mdb" "$data_folder/db/ov.mdb"
        echo "Installed the goods database: $data_folder/db/ov.mdb"
    fi
}

run_program() {
    local program="$BUILD_DIR/bin/OrnavikKivo"
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec "$program" "$@"
    fi
    echo "No display found: starting the program under Xvfb."
    exec xvfb-run -a "$program" "$@"
}

case "${1:-}" in
    run)
        shift
        install_packages
        build
        install_data_files
        run_program "$@"
        ;;
    test)
        install_packages
        build
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
        ;;
    bench)
        install_packages
        build
        for bench in "$BUILD_DIR"/bench/bench_*; do
            [ -x "$bench" ] && QT_QPA_PLATFORM=offscreen "$bench"
        done
        ;;
    *)
        echo "usage: $0 run | test | bench" >&2
        exit 2
        ;;
esac
