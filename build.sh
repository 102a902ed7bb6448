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
    qt6-base-dev libgl-dev
    libsqlite3-dev
    libcrypt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core python3-fontforge
    libzxing-dev
    xvfb xauth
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

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD_DIR"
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
