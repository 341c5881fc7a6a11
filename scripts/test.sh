#!/usr/bin/env bash
# Builds everything and runs every test: a release build with warnings as errors, clang-tidy over
# the engine, the game and the hosts, the browser build played in headless Chromium, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the thread tests under ThreadSanitizer,
# the engine built for arm64 and tested under qemu-user, the arm64 package played under qemu, and a
# short run of every fuzzer. Installs what is missing first.
#
#   scripts/test.sh            everything
#   LUMI_QUICK=1 scripts/test.sh   the release build, its tests and clang-tidy only
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh

jobs="${LUMI_JOBS:-$(nproc)}"
fuzz_seconds="${LUMI_FUZZ_SECONDS:-15}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_VIDEODRIVER_FALLBACK=1
summary="$(mktemp)"
skips="$(mktemp)"
trap 'rm -f "$summary" "$skips"' EXIT

# Each part's heading says how far into the run it starts, so a slow part shows in CI's log.
heading() {
    printf '== %s (at %d:%02d)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60))
}

configure() { # dir, extra cmake args...
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DLUMI_WERROR=ON "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
}

configure_and_build() { # dir, extra cmake args...
    heading "build $1"
    configure "$@"
    cmake --build "$1" -j "$jobs"
}

# "  label: test: reason" for each test ctest reports skipped (names on standard input), the reason
# being what the test printed after gtest's "Skipped" line in the run's log.
skip_reasons() { # dir, label
    awk -v label="$2" '
        NR == FNR { wanted[$0] = 1; order[++count] = $0; next }
        /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); inside = 0; next }
        name in wanted && /: Skipped$/ { inside = 1; reason[name] = ""; next }
        inside && /^\[  SKIPPED \]/ { inside = 0; next }
        inside { reason[name] = reason[name] (reason[name] == "" ? "" : " ") $0 }
        END {
            for (i = 1; i <= count; ++i) {
                why = reason[order[i]]
                shown = order[i]
                sub(/  # GetParam\(\) = .*/, "", shown)
                printf "  %s: %s: %s\n", label, shown, why == "" ? "(no reason printed)" : why
            }
        }' - "$1/Testing/Temporary/LastTest.log"
}

run_ctest() { # dir, label, extra ctest args...
    local dir="$1" label="$2"
    shift 2
    heading "$label"
    local out
    set +e
    out="$(cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600 "$@" 2>&1)"
    local status=$?
    set -e
    local line
    line="$(echo "$out" | grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' | tail -n 1)"
    if [ $status -ne 0 ]; then
        # The failures in full (ctest's own output and the failing tests' output).
        echo "$out" | grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed ' | tail -n 400
    else
        echo "$out" | tail -n 5
    fi
    echo "$line"
    if [ -n "$line" ]; then
        local failed total skipped_names skipped=0
        failed="$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')"
        total="$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')"
        # ctest counts a skipped test as passed; it names them under "did not run".
        skipped_names="$(echo "$out" | sed -n -E 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p')"
        if [ -n "$skipped_names" ]; then
            skipped="$(echo "$skipped_names" | wc -l)"
            echo "$skipped of them skipped (listed at the end)"
            echo "$skipped_names" | skip_reasons "$dir" "$label" >>"$skips"
        fi
        echo "$((total - failed - skipped)) $failed $skipped" >>"$summary"
    fi
    return $status
}

mkdir -p build
status=0

# The code is formatted with Debian's clang-format 14 and the repository's .clang-format; another
# version formats some lines differently, so only that one is asked.
check_format() {
    heading "formatting"
    local formatter
    formatter="$(command -v clang-format-14 || true)"
    if [ -z "$formatter" ] || ! "$formatter" --version | grep -q 'version 14\.'; then
        echo "clang-format 14 is not installed (scripts/install-deps.sh installs it)"
        return 1
    fi
    local files
    files="$(git -C "$root" ls-files '*.cpp' '*.hpp' '*.h' 2>/dev/null ||
        find "$root" -path "$root/build" -prune -o \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print)"
    local drift
    drift="$(cd "$root" && echo "$files" | xargs "$formatter" --dry-run --Werror 2>&1 |
        sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error:.*/\1/p' | sort -u)"
    if [ -n "$drift" ]; then
        echo "not formatted (run $formatter -i on them):"
        echo "$drift" | sed 's/^/  /'
        return 1
    fi
    echo "every C++ file is formatted"
}
if check_format; then
    echo "1 0 0" >>"$summary"
else
    echo "0 1 0" >>"$summary"
    status=1
fi

configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
run_ctest build/release "release" || status=1

# The repository's .clang-tidy over every source of the engine, the game and the hosts (the tests,
# the asset generator, the benchmarks and the fuzzers are left out), read through the release
# build's compile commands. The checks and their reasons are in .clang-tidy; like the formatter, only
# Debian's clang-tidy 14 is asked, as another version finds other things. scripts/tidy.py remembers,
# outside the clone, which sources it found clean (keyed by everything clang-tidy reads of them),
# so only what changed is read again.
check_tidy() {
    heading "clang-tidy"
    local tidy
    tidy="$(command -v clang-tidy-14 || true)"
    if [ -z "$tidy" ] || ! "$tidy" --version | grep -q 'version 14\.'; then
        echo "clang-tidy 14 is not installed (scripts/install-deps.sh installs it)"
        return 1
    fi
    local quoted_root
    quoted_root="$(printf '%s' "$root" | sed 's/[][\\.*^$+?(){}|]/\\&/g')"
    python3 "$root/scripts/tidy.py" --tidy "$tidy" --clang "$(command -v clang++-14 || command -v clang++)" \
        --build build/release --config "$root/.clang-tidy" --root "$root" -j "$jobs" \
        --files "^$quoted_root/(engine|app|bridge|screens|panel|activities|platform)/" | tail -n 400
    return "${PIPESTATUS[0]}"
}
if check_tidy; then
    echo "1 0 0" >>"$summary"
else
    echo "0 1 0" >>"$summary"
    status=1
fi

# The browser build played in headless Chromium and Firefox ESR (tests/web, node --test):
# scripts/web.sh builds the browser's libraries once into a cache outside the clone (keyed by their
# versions), packages the release build's pictures and sounds, builds build/web and runs the tests
# against its own server.
run_browser_tests() {
    heading "browser (headless chromium and firefox-esr)"
    local out result
    set +e
    out="$(LUMI_WEB_SKIP_KERNEL_TESTS=1 "$root/scripts/web.sh" --test --assets build/release/resources 2>&1)"
    result=$?
    set -e
    local pass fail skip
    pass="$(echo "$out" | sed -n -E 's/^# pass ([0-9]+)$/\1/p' | tail -n 1)"
    fail="$(echo "$out" | sed -n -E 's/^# fail ([0-9]+)$/\1/p' | tail -n 1)"
    skip="$(echo "$out" | sed -n -E 's/^# skipped ([0-9]+)$/\1/p' | tail -n 1)"
    if [ -z "$pass" ]; then
        # Not one test ran: the build or the set-up failed.
        echo "$out" | tail -n 200
        echo "0 1 0" >>"$summary"
        return 1
    fi
    if [ $result -ne 0 ]; then
        # node's TAP report of the failing tests, with their diagnostics.
        echo "$out" | grep -v -E '^web: ' | tail -n 400
    else
        echo "$out" | grep -E '^(web: built|# (tests|pass|fail|skipped|duration_ms) )'
    fi
    # A file that failed to load counts as a failure even with no test inside it failing.
    if [ $result -ne 0 ] && [ "${fail:-0}" -eq 0 ]; then
        fail=1
    fi
    echo "$pass ${fail:-0} ${skip:-0}" >>"$summary"
    return $result
}

# The engine built for 64-bit ARM with Debian's cross toolchain (cmake/toolchains) and its tests
# run under qemu-user: the NEON kernels held to the scalar reference as every set is, and the rest
# of the engine on that processor. The engine alone (LUMI_ENGINE_ONLY): the game's SDL libraries
# are not needed to test it, and their arm64 halves are many. Left to the native runs are the tests
# that fork (a writer killed or waited for, a death test, a picture loaded in a child to weigh its
# memory), those that feed a FIFO from a thread, and the one that waits on threads posting work:
# under qemu-user they hang until ctest's timeout, and what they check (files, processes, threads)
# is the operating system's, the same on either processor.
arm64_unemulated='DataFolderLeftovers|PicturesFolderLeftovers|DirectorCapture\.|HeadlessDriverStart\.ADriverWithout'
arm64_unemulated+='|DirectorStart\.(GetInstanceBefore|AMissingBackend|ClearsTheDataFolder)|WorkPostedFromOtherThreads'
arm64_unemulated+='|PictureSizeLimit\.|PictureSizeLimitBeyondTheScreen|SettingsFlushTest|SettingsHostilePathTest'
arm64_unemulated+='|AtomicFileTargets\.(MoreThanAPipe|AReaderThatGoesAway)|ForeignLeftovers|HostilePictureMemory\.'
arm64_unemulated+='|DecodeLimits\.TheCodecRefusesWhatItsLibraryReadsAsLarger'
run_arm64_tests() {
    heading "arm64 set-up"
    # A set-up or build that fails runs no test: it counts as one failure.
    if ! scripts/arm64-deps.sh || ! configure_and_build build/arm64 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLUMI_ENGINE_ONLY=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"; then
        echo "0 1 0" >>"$summary"
        return 1
    fi
    run_ctest build/arm64 "engine on arm64 (qemu-user)" -E "$arm64_unemulated"
}

# The arm64 package: the program cross-compiled, packaged beside the release build's data package,
# judged by lintian and played under qemu-aarch64 to the home screen (scripts/arm64-package.sh;
# about two and a half minutes on two cores, most of it the arm64 build).
run_arm64_package() {
    heading "arm64 package (qemu-aarch64)"
    local out
    if out="$(LUMI_JOBS="$jobs" LUMI_RELEASE_BUILD="$root/build/release" "$root/scripts/arm64-package.sh" 2>&1)"; then
        echo "$out" | grep -E '^(== |lintian: |the arm64 program)' | tail -n 4
        echo "1 0 0" >>"$summary"
    else
        echo "$out" | tail -n 80
        echo "0 1 0" >>"$summary"
        return 1
    fi
}

if [ -z "${LUMI_QUICK:-}" ]; then
    run_arm64_tests || status=1
    run_arm64_package || status=1
    run_browser_tests || status=1
    # The compositor's kernel sets and frames as the page runs them: WebAssembly (SIMD), under node,
    # built in the browser build's tree beside the page.
    if [ -f build/web/build.ninja ]; then
        run_ctest build/web "compositor in WebAssembly (node)" -L web/ || status=1
    fi

    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DLUMI_SANITIZE=address,undefined -DLUMI_BENCH=OFF ||
        exit 1
    # tests/sanitizers/lsan.supp names the C library's own leaks, with the reason for each.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp" \
        run_ctest build/asan "address and undefined-behaviour sanitizers" || status=1

    # Only the programs that hold a test named for threads are built with ThreadSanitizer: a test
    # program is tests/<area>/<module>/, named test_<area>_<module>.
    configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DLUMI_SANITIZE=thread -DLUMI_BENCH=OFF || exit 1
    thread_targets=()
    while read -r folder; do
        thread_targets+=("test_$(basename "$(dirname "$folder")")_$(basename "$folder")")
    done < <(grep -rlE '^(TEST|TEST_F|TEST_P)\([^)]*Thread' "$root/tests" --include='*.cpp' | xargs -n1 dirname | sort -u)
    heading "build build/tsan (the thread tests)"
    cmake --build build/tsan -j "$jobs" --target "${thread_targets[@]}" || exit 1
    TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan "thread sanitizer (thread tests)" -R 'Thread' || status=1

    # The fuzzers need clang's libFuzzer; only they and the engine are built with it.
    CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=Debug -DLUMI_FUZZ=ON \
        -DLUMI_SANITIZE=address,undefined -DLUMI_TESTS=OFF -DLUMI_BENCH=OFF || exit 1
    fuzz_targets=()
    for source in "$root"/fuzz/fuzz_*.cpp; do
        fuzz_targets+=("$(basename "$source" .cpp)")
    done
    heading "build build/fuzz"
    cmake --build build/fuzz -j "$jobs" --target "${fuzz_targets[@]}" || exit 1
    for fuzzer in build/fuzz/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] || continue
        name="$(basename "$fuzzer")"
        corpus_src="$root/fuzz/corpus/${name#fuzz_}"
        corpus="build/fuzz/corpus-$name"
        mkdir -p "$corpus"
        [ -d "$corpus_src" ] && cp -r "$corpus_src"/. "$corpus"/
        heading "fuzz $name for ${fuzz_seconds}s"
        if "$fuzzer" -max_total_time="$fuzz_seconds" -seed=1 -print_final_stats=0 "$corpus" >"build/fuzz/$name.log" 2>&1; then
            echo "1 0 0" >>"$summary"
        else
            tail -n 60 "build/fuzz/$name.log"
            echo "0 1 0" >>"$summary"
            status=1
        fi
    done
fi

passed=0
failed=0
skipped=0
while read -r p f s; do
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
done <"$summary"
echo "summary: $passed passed, $failed failed, $skipped skipped ($((SECONDS / 60)) min $((SECONDS % 60)) s)"
if [ -s "$skips" ]; then
    echo "skipped:"
    cat "$skips"
fi
exit $status
