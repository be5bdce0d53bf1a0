# What the seeded runs (scripts/frame-run, scripts/room-run) share: their common options, the
# checks on them, and the start of the e2e runner with the run's settings in its environment.
# Sourced by the run's script, which handles its own options before handing the others to
# seeded_run_option.

cd "$(dirname "$0")/.."
root="$PWD"
run_name="${0##*/}"

seeds=1
first=1
steps=50
shrink=300
verbose=1
without=""
replay=""

# One common option from the arguments given ($1 the option): sets `taken` to the number of
# arguments it used; an option no run knows ends the script.
seeded_run_option() {
  taken=2
  case "$1" in
    --seeds) seeds="$2" ;;
    --seed) first="$2" ;;
    --steps) steps="$2" ;;
    --shrink) shrink="$2" ;;
    --without) without="$2" ;;
    --quiet) verbose=0; taken=1 ;;
    --replay) replay="$2" ;;
    -h|--help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    *) echo "$run_name: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
}

# The common numbers, then the run's own ones given, must be whole numbers.
seeded_run_numbers() {
  local number
  for number in "$seeds" "$first" "$steps" "$shrink" "$@"; do
    [[ "$number" =~ ^[0-9]+$ ]] || { echo "$run_name: $number is not a number" >&2; exit 2; }
  done
}

# Starts the runner's by-hand test of the run ($1, e.g. FrameRunByHand) with the settings in
# variables named after $2 (e.g. FRAME_RUN); further arguments are the run's own NAME=value.
seeded_run_start() {
  local test="$1" prefix="$2" setting
  shift 2
  bin="${CLASSROOM_BUILD_DIR:-$root/build/default}"
  runner="$bin/tests/e2e/test_e2e"
  [[ -x "$runner" ]] || { echo "$run_name: $runner is not built" >&2; exit 2; }
  mkdir -p "$bin/pictures"
  export CLASSROOM_SOURCE_DIR="$root" CLASSROOM_PICTURES_DIR="$bin/pictures"
  export "${prefix}_SEEDS=$seeds" "${prefix}_SEED=$first" "${prefix}_STEPS=$steps" "${prefix}_SHRINK_S=$shrink" \
         "${prefix}_VERBOSE=$verbose" "${prefix}_WITHOUT=$without"
  for setting in "$@"; do
    export "${prefix}_$setting"
  done
  if [[ -n "$replay" ]]; then
    export "${prefix}_REPLAY=$replay"
    exec "$runner" --gtest_filter="$test.StepsFromTheEnvironment" --gtest_brief=1
  fi
  exec "$runner" --gtest_filter="$test.SeedsFromTheEnvironment" --gtest_brief=1
}
