#!/usr/bin/env bash
# scripts/check-play-build against a game-only configuration and against builds it must refuse:
# one holding a test program, and the full configuration with its tests.
#   check_play_build_test.sh <source folder> <full build folder> <scratch folder>
set -uo pipefail
src=$1
full=$2
scratch=$3
check="$src/scripts/check-play-build"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$scratch"
cmake -S "$src" -B "$scratch" -DEXB_BUILD_TESTS=OFF -DEXB_BUILD_BENCH=OFF >"$scratch.configure.log" 2>&1 ||
  { cat "$scratch.configure.log" >&2; exit 1; }
# The listing is what is checked here, not the compiling: stand-ins for what scripts/play builds.
for exe in game/Brisel game/BriselSub tools/datagen/datagen; do
  mkdir -p "$scratch/$(dirname "$exe")"
  printf '#!/bin/sh\n' >"$scratch/$exe"
  chmod +x "$scratch/$exe"
done

out=$("$check" "$scratch" 2>&1) || fail "the game-only build was refused: $out"
grep -q "Built programs: .*game/Brisel game/BriselSub" <<<"$out" || fail "no listing of what was built: $out"

rm "$scratch/game/BriselSub"
out=$("$check" "$scratch" 2>&1) && fail "a build without BriselSub passed"
grep -q "BriselSub was not built" <<<"$out" || fail "the missing executable is not named: $out"
printf '#!/bin/sh\n' >"$scratch/game/BriselSub"
chmod +x "$scratch/game/BriselSub"

mkdir -p "$scratch/tests"
cp "$scratch/game/Brisel" "$scratch/tests/platform_tests"
out=$("$check" "$scratch" 2>&1) && fail "a build holding a test program passed"
grep -q "not part of the game: tests/platform_tests" <<<"$out" || fail "the test program is not named: $out"
rm "$scratch/tests/platform_tests"

out=$("$check" "$full" 2>&1) && fail "the full build with its tests passed"
grep -q "test or benchmark targets configured" <<<"$out" || fail "the test targets are not named: $out"
grep -q "looked for GoogleTest" <<<"$out" || fail "the search for GoogleTest is not named: $out"

rm -rf "$scratch" "$scratch.configure.log"
exit $((failures > 0))
