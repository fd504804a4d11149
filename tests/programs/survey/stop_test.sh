#!/usr/bin/env bash
# tandem-survey stopped and starved as a cluster or a user would: SIGTERM inside the N-body
# check and SIGINT while it waits on an idle pipe or for a FIFO's writer end the run within
# a second with status 1, the finished bodies in .partial and no temporary; a thread the
# system refuses, a
# directory as the bodies (named or on standard input), standard input that is the output,
# and a device as a part or a sharded bodies file are each one line and status 2, the file
# untouched.
# Usage: stop_test.sh TANDEM_SURVEY EXAMPLE_DIR SCRATCH_DIR
set -u
set -m # job control: background jobs keep SIGINT, as a program started from a terminal does
survey=$1 example=$2 scratch=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch" || fail "cannot make $scratch"
cd "$scratch" || fail "cannot enter $scratch"
excerpt=$example/distant-excerpt.txt

# Waits at most 2 s for process $1 to end after signal $2; prints its status.
stopped_within() {
  local pid=$1 signal=$2 tenths=0
  kill -"$signal" "$pid"
  while kill -0 "$pid" 2>/dev/null && [ $tenths -lt 20 ]; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  kill -0 "$pid" 2>/dev/null && {
    kill -KILL "$pid"
    fail "SIGTERM/SIGINT not seen within 2 s"
  }
  wait "$pid"
}

"$survey" "$excerpt" --length 5e6 --output nb.csv 2>err.txt &
sleep 2
stopped_within $! TERM
[ $? -eq 1 ] || fail "SIGTERM in the N-body check: status not 1: $(cat err.txt)"
grep -q "interrupted; 0 of 15 bodies read were finished and are kept in nb.csv.partial" err.txt ||
  fail "SIGTERM in the N-body check: $(cat err.txt)"
[ -e nb.csv ] && fail "a whole catalogue after SIGTERM"
[ -s nb.csv.partial ] || fail "no partial catalogue"

# A FIFO held open for writing that never carries a line: input that does not come.
mkfifo idle
exec 3<>idle
"$survey" - --no-nbody --output idle.csv <idle 2>err.txt &
sleep 1
stopped_within $! INT
[ $? -eq 1 ] && grep -q "interrupted" err.txt || fail "SIGINT on an idle pipe: $(cat err.txt)"
exec 3>&-
# A named FIFO that no writer ever opens: the wait for a writer is cut short too.
mkfifo lonely
"$survey" lonely --no-nbody --output lonely.csv 2>err.txt &
sleep 1
stopped_within $! INT
[ $? -eq 1 ] && grep -q "interrupted" err.txt || fail "SIGINT before a FIFO's writer: $(cat err.txt)"

# (A build with AddressSanitizer cannot even load under such a limit: that case is left
# to the plain builds.)
if ! ldd "$survey" 2>/dev/null | grep -q libasan; then
  (
    ulimit -v 20000
    "$survey" "$excerpt" --no-nbody --max-k2 4 --output v.csv 2>err.txt
    echo $? >status.txt
  )
  [ "$(cat status.txt)" = 2 ] && [ "$(wc -l <err.txt)" = 1 ] ||
    fail "ulimit -v: status $(cat status.txt): $(cat err.txt)"
fi
mkdir adir
"$survey" adir --no-nbody --strict 2>err.txt
[ $? -eq 2 ] && grep -qx "tandem-survey: adir: cannot read: Is a directory" err.txt ||
  fail "a directory as the bodies: $(cat err.txt)"
"$survey" - --no-nbody <adir 2>err.txt
[ $? -eq 2 ] && grep -q "standard input: cannot read: Is a directory" err.txt ||
  fail "a directory on standard input: $(cat err.txt)"
cp "$excerpt" same.txt
"$survey" - --no-nbody --output same.txt <same.txt 2>err.txt
[ $? -eq 2 ] && cmp -s same.txt "$excerpt" || fail "standard input as the output: $(cat err.txt)"
# Parts and shards read whole files: a device is refused before a byte is read.
timeout 10 "$survey" merge /dev/zero 2>err.txt
[ $? -eq 2 ] && grep -q "/dev/zero: is not a regular file" err.txt || fail "merge /dev/zero: $(cat err.txt)"
timeout 10 "$survey" /dev/urandom --shard 1/2 --no-nbody 2>err.txt
[ $? -eq 2 ] && grep -q "needs a regular bodies file" err.txt || fail "--shard on a device: $(cat err.txt)"
ls -a | grep -q '\.tmp$' && fail "a temporary was left: $(ls -a)"
echo "tandem-survey: stops and refusals as expected"
