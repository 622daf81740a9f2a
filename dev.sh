#!/usr/bin/env bash
# Set-up, build and run on a Debian machine:  ./dev.sh run   builds and starts the program (build/)
#                                            ./dev.sh test  builds the checked build (build-check/) and
#                                                           runs every test in it headless
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libsqlite3-dev freetds-dev fonts-noto-cjk
    fonts-arphic-uming poppler-utils qt6-translations-l10n)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)"
}

# The tests run with Qt's assertions (a Debug build) and under AddressSanitizer, its leak detection on, and
# UndefinedBehaviorSanitizer (their runtimes come with g++); the build stops a test at its first fault.
check_build() {
    export UBSAN_OPTIONS=print_stacktrace=1
    cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DSTOCKROOM_SANITIZE=ON >/dev/null
    cmake --build build-check -j "$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build
    exec build/stockroom
    ;;
test)
    install_missing
    check_build
    cd build-check
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
