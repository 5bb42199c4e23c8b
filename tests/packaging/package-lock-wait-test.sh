#!/usr/bin/env bash
# scripts/install-deps.sh waits while another package manager holds one of its locks, saying
# so, and gives up with a message once its time is over, rather than failing at once as apt
# does. The locks are stood in for by files of a temporary folder, held by a process as dpkg
# and apt hold theirs (a POSIX record lock).
#
# Usage: package-lock-wait-test.sh PATH/TO/install-deps.sh
set -uo pipefail
script=${1:?usage: package-lock-wait-test.sh INSTALL_DEPS_SCRIPT}
failures=0
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
touch "$dir/lock-frontend" "$dir/lists-lock"

# Holds the lock on FILE until the file "$dir/release" appears; "$dir/held" once it holds it,
# "$dir/releasing" just before it lets go.
hold() {
  rm -f "$dir/held" "$dir/release" "$dir/releasing"
  perl -e 'use Fcntl; open(my $f, "+<", $ARGV[0]) or die "$ARGV[0]: $!";
           my $lock = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
           fcntl($f, F_SETLK, $lock) or die "lock: $!";
           open(my $h, ">", $ARGV[1]) or die; close $h;
           sleep 1 until -e $ARGV[2];
           open(my $r, ">", $ARGV[3]) or die; close $r;
           close $f;' "$1" "$dir/held" "$dir/release" "$dir/releasing" &
  holder=$!
  while [ ! -e "$dir/held" ]; do
    kill -0 "$holder" 2>/dev/null || { echo "FAIL: could not hold $1"; exit 1; }
    sleep 0.1
  done
}

# Runs the wait as an installation would with LOCK_WAIT_SECONDS=$1, in the background.
wait_for_locks() {
  PACKAGE_LOCKS="$dir/lock-frontend $dir/lists-lock" LOCK_WAIT_SECONDS=$1 \
    bash "$script" --wait-only >"$dir/out" 2>&1 &
  waiter=$!
}

check() {  # NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else
    echo "FAIL: $name"
    sed 's/^/  | /' "$dir/out"
    failures=$((failures + 1))
  fi
}

# Nothing held: no wait and no message.
wait_for_locks 60
wait "$waiter"
check "free locks: it goes on at once" [ $? -eq 0 ]
check "free locks: it says nothing" [ ! -s "$dir/out" ]

# Each lock in turn held, then let go: it says it waits, and goes on only once the lock is free.
for lock in lock-frontend lists-lock; do
  hold "$dir/$lock"
  wait_for_locks 600
  until grep -q "Waiting for another package manager" "$dir/out"; do
    kill -0 "$waiter" 2>/dev/null || break
    sleep 0.2
  done
  check "$lock held: it names the process waited for" grep -q "process $holder, perl" "$dir/out"
  check "$lock held: it is still waiting" kill -0 "$waiter"
  touch "$dir/release"
  wait "$waiter"
  check "$lock let go: it goes on" [ $? -eq 0 ]
  # Not whether the holder is gone: under load the shell may not have reaped it yet.
  check "$lock let go: only once the holder let go" [ -e "$dir/releasing" ]
  wait "$holder" 2>/dev/null
done

# Held past the time given: it ends with an error and says why.
hold "$dir/lists-lock"
wait_for_locks 2
wait "$waiter"
check "held too long: it fails" [ $? -ne 0 ]
check "held too long: it says the package manager is busy" grep -q "still busy" "$dir/out"
touch "$dir/release"
wait "$holder" 2>/dev/null

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
