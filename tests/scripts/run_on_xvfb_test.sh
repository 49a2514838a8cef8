#!/bin/sh
# scripts/run-on-xvfb: runs started at the same moment each get a display of their own, which
# takes the run's cookie and no other client; the command's status comes back, and no server
# is left once a run ends.
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/client" <<'CLIENT'
#!/bin/sh
xdpyinfo >/dev/null 2>&1 || { echo "no display $DISPLAY" >"$1.error"; exit 1; }
XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && { echo "$DISPLAY let a client in without its cookie" >"$1.error"; exit 1; }
echo "$XAUTHORITY" >"$1.auth"
echo "$DISPLAY" >"$1"
# the others are still starting while this one holds its display
sleep 2
exit 7
CLIENT
chmod +x "$work/client"

runs=8
i=0
while [ $i -lt $runs ]; do
  ( status=0; "$src/scripts/run-on-xvfb" -s "-screen 0 640x480x24 -noreset" "$work/client" "$work/run.$i" || status=$?
    echo $status >"$work/status.$i" ) &
  i=$((i + 1))
done
wait

i=0
while [ $i -lt $runs ]; do
  [ ! -e "$work/run.$i.error" ] || fail "run $i: $(cat "$work/run.$i.error")"
  [ -s "$work/run.$i" ] || fail "run $i had no display"
  [ "$(cat "$work/status.$i")" = 7 ] || fail "run $i returned $(cat "$work/status.$i"), its command 7"
  i=$((i + 1))
done
shared=$(cat "$work"/run.? | sort | uniq -d)
[ -z "$shared" ] || fail "runs shared a display: $shared"
i=0
while [ $i -lt $runs ]; do
  auth=$(cat "$work/run.$i.auth")
  ! pgrep -f "$auth" >/dev/null || fail "run $i's server runs on after the run ended"
  [ ! -e "$auth" ] || fail "run $i left its files"
  i=$((i + 1))
done
echo "$runs runs on $(cat "$work"/run.? | tr '\n' ' ')"
