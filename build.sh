#!/usr/bin/env bash
# Builds the program and its modules on Debian 12.
#   ./build.sh run    installs what the build needs, builds, installs the program and starts it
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
    fontconfig desktop-file-utils xdg-utils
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

# Installs the built program from the staged distribution folder as a user would, with
# the set-up program run unattended: for this user, or for the whole system as root.
# The set-up keeps an existing goods database, templates and lists.
install_program() {
    local setup="$BUILD_DIR/dist/SETUP_KIVO"
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        "$setup" --unattended
    else
        xvfb-run -a "$setup" --unattended
    fi
}

# Starts the installed program, from the folder the set-up wrote down.
run_program() {
    local config="${XDG_CONFIG_HOME:-}"
    [ "${config#/}" != "$config" ] || config="${HOME:?}/.config"
    local folder
    folder=$(iconv -f CP1251 -t UTF-8 "$config/Belmarsk/Ornavik - kivo.ini" | sed -n 's/^ProgramPath=//p' | tr -d '\r' | tail -n 1)
    local program="${folder%/}/OrnavikKivo"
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
        install_program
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
        # Only the programs: the build keeps folders of the same names beside them.
        for bench in "$BUILD_DIR"/bench/bench_*; do
            if [ -f "$bench" ] && [ -x "$bench" ]; then
                QT_QPA_PLATFORM=offscreen "$bench"
            fi
        done
        ;;
    *)
        echo "usage: $0 run | test | bench" >&2
        exit 2
        ;;
esac
