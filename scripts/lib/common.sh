# Shared by scripts/play and scripts/test: install what is missing, configure, build.
# Sourced, not run.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian packages the build needs on every machine. GoogleTest and Google
# Benchmark are among them: the one configuration that scripts/play and
# scripts/test share (build/release) finds them whatever is built.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config
    libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev libsqlite3-dev
    librsvg2-bin python3 libfreetype-dev libstb-dev fonts-dejavu-core fonts-comfortaa
    libsdl2-dev libgl-dev libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev)
# Only the test run needs these (the window tests run on a virtual display).
TEST_PACKAGES=(xvfb xauth xdotool)

# The build tree of the game, shared by scripts/play (which builds the game
# alone) and scripts/test (which builds everything in it): what one built,
# the other reuses.
GAME_BUILD="$ROOT/build/release"
GAME_BUILD_TYPE=Release
# Only scripts/fuzz needs these: libFuzzer and the sanitizers come with clang.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs the named packages that are not installed yet; silent when none is missing.
ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # Waits for another install to finish rather than failing on dpkg's lock.
    local lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Extra cmake options for the next configure (scripts/test --sanitize sets one).
CONFIGURE_OPTIONS=()

# configure_and_build BUILD_DIR BUILD_TYPE [TARGET...]
# Shows the build's progress (one line that counts up on a terminal, a line
# each tenth otherwise); on failure prints the compiler's output.
configure_and_build() {
    local dir="$1" type="$2"
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        echo "Configuring a $type build in $dir (the first build takes a minute or two)"
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${CONFIGURE_OPTIONS[@]}" >/dev/null
    fi
    local targets=() log status
    for t in "$@"; do targets+=(--target "$t"); done
    log="$(mktemp)"
    set +e
    cmake --build "$dir" "${targets[@]}" 2>&1 | tee "$log" | show_build_progress "${dir#"$ROOT"/}"
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        cat "$log"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

# run_ctest NAME CTEST_ARGS...: runs ctest and prints one line for the whole
# run; a failing test's output, ctest's list of the failed ones and its
# summary are printed as they come, the passing tests' lines are not.
run_ctest() {
    local name="$1" status
    shift
    echo "Testing $name"
    set +e
    ctest --output-on-failure "$@" 2>&1 |
        grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^$|^Internal ctest changing|^Test project '
    status=${PIPESTATUS[0]}
    set -e
    return "$status"
}

# Reads ninja's "[n/N] ..." lines and tells how far the build is.
show_build_progress() {
    local name="$1"
    if [ -t 1 ]; then
        awk -v name="$name" '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2), n, "/"); printf "\rBuilding %s: %d of %d steps ", name, n[1], n[2]; shown = 1; fflush() }
                              END { if (shown) printf "\n" }'
    else
        awk -v name="$name" '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2), n, "/"); tenth = int(10 * n[1] / n[2]);
                              if (tenth > last) { printf "Building %s: %d of %d steps\n", name, n[1], n[2]; last = tenth; fflush() } }'
    fi
}
