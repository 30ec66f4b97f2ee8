#!/usr/bin/env bash
# Runs the tests of the threaded code under ThreadSanitizer: the running balance reading ahead
# on a second thread and written beside the save, the ID search beside the save, the safe
# write syncing on a second thread, undo and redo saving beside the balance, and the start's
# loading and sorting threads.
# Configures build-tsan beside build (-fsanitize=thread), builds only those tests and runs
# them; any report fails the run. What lies outside our code is suppressed in
# scripts/tsan.supp, each entry with its reason.
# Usage: scripts/tsan.sh [ctest arguments, e.g. -R tst_runningbalance]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tsan"
tests=(tst_runningbalance tst_tablefile tst_safefilewriter tst_bookingcommands tst_bookingedits
       tst_ledgersession tst_mainwindow tst_undoredo tst_filesafety)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZW_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
nice cmake --build "$build" -j2 --target "${tests[@]}"

# exitcode: a report fails the test even where the test itself passed. The tests run one at a
# time and get more time: the sanitizer makes them several times slower.
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1 history_size=4 ${TSAN_OPTIONS:-}"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
cd "$build"
ctest -R "$regex" --output-on-failure --timeout 900 "$@"
