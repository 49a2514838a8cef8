#!/usr/bin/env bash
# scripts/run-demo with a stand-in for the app: the stack it starts serves only 127.0.0.1, stops
# when the app ends and on Ctrl-C, and the next start takes the same ports and finds what the last
# one left (the account's session still works, a profile made in it is there).
# usage: run_demo_test.sh <source dir> <build dir>
set -euo pipefail
src=$(realpath "$1"); real_build=$(realpath "$2")
work=$(mktemp -d)
build=$work/build
# a failed check may leave the stack of this test (and only it: its programs run from $work)
cleanup() {
  local p
  for p in $(pgrep -f "$build/bin/tavoro_fake_" || true); do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$build/bin"
for f in tavoro_fake_panel tavoro_fake_backend tavoro_fake_tmdb tavoro_fake_video_site tavoro_fake_tv; do
  [ -x "$real_build/bin/$f" ] || { echo "missing $real_build/bin/$f"; exit 1; }
  ln -s "$real_build/bin/$f" "$build/bin/$f"
done

# The stand-in writes what it was given, signs in or uses the kept session, makes a profile on
# the first run, and then ends or waits to be stopped.
cat >"$work/app" <<'APP'
#!/usr/bin/env bash
set -eu
env | grep -E '^(TAVORO_|XDG_DATA_HOME=)' | sort >"$DEMO_TEST_OUT/env.$DEMO_TEST_RUN"
token_file=$DEMO_TEST_OUT/token
if [ ! -f "$token_file" ]; then
  curl -fsS -H 'Content-Type: application/json' -d '{"email":"demo@tavoro.test","password":"demo-password"}' \
    "$TAVORO_BACKEND_URL/auth/login" | sed -n 's/.*"access_token":"\([^"]*\)".*/\1/p' >"$token_file"
  curl -fsS -H 'Content-Type: application/json' -H "Authorization: Bearer $(cat "$token_file")" \
    -d '{"name":"Noor","avatar":"a03","accent_color":4283215696}' "$TAVORO_BACKEND_URL/profiles" >/dev/null
fi
curl -fsS -H "Authorization: Bearer $(cat "$token_file")" "$TAVORO_BACKEND_URL/profiles" >"$DEMO_TEST_OUT/profiles.$DEMO_TEST_RUN"
if [ "$DEMO_TEST_RUN" = 1 ]; then
  # what the screens show: a cast photo, a club's crest over https, a film's and a channel's tracks
  media=$DEMO_TEST_OUT/media
  mkdir -p "$media"
  curl -fsS -o "$media/person.bmp" "$TAVORO_TMDB_URL/t/p/w185/person-9100.bmp"
  crest=$(curl -fsS -H "Authorization: Bearer $(cat "$token_file")" "$TAVORO_BACKEND_URL/sports/fixtures?country=fr" \
    | grep -o '"home_crest":"[^"]*"' | head -n1 | sed 's/"home_crest":"\(.*\)"/\1/')
  echo "$crest" >"$media/crest.url"
  curl -fsS --cacert "$TAVORO_LOOPBACK_CERTIFICATES" -o "$media/crest.bmp" "$crest"
  panel=http://127.0.0.1:$(sed -n 's/^panel=//p' "$DEMO_TEST_PORTS")
  curl -fsS -o "$media/film.mkv" "$panel/movie/anna.k/s3cret-pass/20000.mkv"
  curl -fsS -o "$media/film.mp4" "$panel/movie/anna.k/s3cret-pass/5000.mp4"
  curl -fsS -o "$media/channel.ts" "$panel/live/anna.k/s3cret-pass/101.ts"
fi
echo "$$ $(ps -o pgid= -p $$ | tr -d ' ')" >"$DEMO_TEST_OUT/app.$DEMO_TEST_RUN"
touch "$DEMO_TEST_OUT/ready.$DEMO_TEST_RUN"
[ "$DEMO_TEST_MODE" = wait ] && exec sleep 60
exit 0
APP
chmod +x "$work/app"
mkdir -p "$work/out"
export TAVORO_DEMO_APP=$work/app DEMO_TEST_OUT=$work/out DEMO_TEST_PORTS=$build/demo/ports DISPLAY=${DISPLAY:-:0}
unset TAVORO_BACKEND_URL
export XDG_CONFIG_HOME=$work/config

fail() { echo "FAIL: $*" >&2; exit 1; }
stack_left() { pgrep -f "$build/bin/tavoro_fake_" || true; }
port_of() { sed -n "s/^$1=//p" "$build/demo/ports"; }

# 1: the app ends by itself
DEMO_TEST_RUN=1 DEMO_TEST_MODE=exit "$src/scripts/run-demo" "$build" >"$work/run1.log" 2>&1 || { cat "$work/run1.log"; fail "first run"; }
[ -z "$(stack_left)" ] || fail "the stack runs on after the app ended: $(stack_left)"
for name in BACKEND TMDB VIDEO_SITE GOOGLE_AUTH GOOGLE_TOKEN APPLE_START; do
  grep -q "^TAVORO_${name}_URL=http://127\.0\.0\.1:" "$work/out/env.1" || fail "TAVORO_${name}_URL is not on 127.0.0.1: $(cat "$work/out/env.1")"
done
grep -q '^TAVORO_CAST_TARGETS=127\.0\.0\.1:[0-9]*:[0-9]*$' "$work/out/env.1" || fail "the demo TV is not searched: $(cat "$work/out/env.1")"
grep -q '^TAVORO_KEYRING=off$' "$work/out/env.1" || fail "the demo's secrets would reach the keyring"
grep -q '^TAVORO_LOOPBACK_ONLY=1$' "$work/out/env.1" || fail "the app may ask hosts off the machine"
grep -q '"Noor"' "$work/out/profiles.1" || fail "the profile was not made: $(cat "$work/out/profiles.1")"
# cast photos and crests are pictures served on this machine, the crests over https with a
# certificate the app is told to trust
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
[ "$(size_of "$work/out/media/person.bmp")" -gt 10000 ] || fail "a cast photo is no picture"
grep -q '^https://127\.0\.0\.1:[0-9]*/crests/' "$work/out/media/crest.url" || fail "crests are not served here: $(cat "$work/out/media/crest.url")"
grep -q '^https://127\.0\.0\.1:9/' "$work/out/media/crest.url" && fail "crests still name the closed port"
[ "$(size_of "$work/out/media/crest.bmp")" -gt 10000 ] || fail "a crest is no picture"
grep -q "^TAVORO_LOOPBACK_CERTIFICATES=$build/demo/" "$work/out/env.1" || fail "the app is not told the crests' certificate"
# films and channels as providers serve them: H.264 and AAC, two audio languages, subtitles
# (a transport stream lists its streams once more under its program)
streams() { ffprobe -v error -show_entries stream=index,codec_name,codec_type -of csv=p=0 "$1" | sort -u | cut -d, -f2- | grep . | sort | tr '\n' ' '; }
for f in film.mkv film.mp4; do
  got=$(streams "$work/out/media/$f")
  [ "$got" = "aac,audio aac,audio h264,video $( [ $f = film.mkv ] && echo subrip || echo mov_text),subtitle $( [ $f = film.mkv ] && echo subrip || echo mov_text),subtitle " ] \
    || fail "$f has $got"
done
[ "$(streams "$work/out/media/channel.ts")" = "aac,audio aac,audio h264,video " ] || fail "the two-language channel has $(streams "$work/out/media/channel.ts")"
ports1=$(cat "$build/demo/ports")

# 2: Ctrl-C while the app runs (the terminal sends SIGINT to the whole foreground process group).
# A background job of this script would start with SIGINT ignored: the wrapper gives run-demo a
# group of its own with SIGINT as a terminal's foreground job has it.
DEMO_TEST_RUN=2 DEMO_TEST_MODE=wait python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execv(sys.argv[1], sys.argv[1:])' "$src/scripts/run-demo" "$build" >"$work/run2.log" 2>&1 &
leader=$!
for _ in $(seq 1 300); do [ -f "$work/out/ready.2" ] && break; sleep 0.1; done
[ -f "$work/out/ready.2" ] || { cat "$work/run2.log"; fail "second run did not start"; }
[ "$(cat "$build/demo/ports")" = "$ports1" ] || fail "ports not taken again: $ports1 / $(cat "$build/demo/ports")"
[ "$(grep -o '"name":"Noor"' "$work/out/profiles.2" | wc -l)" = 1 ] || fail "the kept profile is missing: $(cat "$work/out/profiles.2")"
[ "$(grep -o '"name":"Anna"' "$work/out/profiles.2" | wc -l)" = 1 ] || fail "the demo profiles were made twice: $(cat "$work/out/profiles.2")"
read -r app_pid group <"$work/out/app.2"
kill -INT -- "-$group"
for _ in $(seq 1 100); do kill -0 "$leader" 2>/dev/null || break; sleep 0.1; done
kill -0 "$leader" 2>/dev/null && { kill -TERM -- "-$group"; fail "run-demo did not end on Ctrl-C"; }
wait "$leader" || true
app_left() { kill -0 "$app_pid" 2>/dev/null && echo "$app_pid" || true; }
for _ in $(seq 1 50); do [ -z "$(stack_left)$(app_left)" ] && break; sleep 0.1; done
[ -z "$(stack_left)" ] || fail "the stack runs on after Ctrl-C: $(stack_left)"
[ -z "$(app_left)" ] || fail "the app runs on after Ctrl-C"

# 3: a port taken by another program: that fake takes another one and the rest start as before
busy=$(port_of tmdb)
# SO_REUSEADDR: the last run's connections may keep the port in TIME_WAIT, which a plain bind
# refuses; a listener still keeps the fake (which sets it too) off the port. On a busy machine
# another program's connection may hold the port for a moment: the holder tries again until it
# has it, and says so in a file.
rm -f "$work/held"
python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
for _ in range(200):
    try:
        s.bind(('127.0.0.1', $busy)); break
    except OSError:
        time.sleep(0.05)
else:
    raise SystemExit('the port stayed taken')
s.listen(); open('$work/held', 'w').close(); time.sleep(30)" &
holder=$!
for _ in $(seq 1 150); do [ -e "$work/held" ] && break; kill -0 "$holder" 2>/dev/null || break; sleep 0.1; done
[ -e "$work/held" ] || fail "could not take port $busy for the third run"
DEMO_TEST_RUN=3 DEMO_TEST_MODE=exit "$src/scripts/run-demo" "$build" >"$work/run3.log" 2>&1 || { kill "$holder"; cat "$work/run3.log"; fail "third run"; }
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null || true
[ "$(port_of tmdb)" != "$busy" ] || fail "the taken port was given to the fake TMDB"
[ "$(port_of backend)" = "$(echo "$ports1" | sed -n 's/^backend=//p')" ] || fail "the backend's port changed"
[ -z "$(stack_left)" ] || fail "the stack runs on after the third run"
# 4: each fake started by hand ends on SIGTERM at once, also while it still makes its media
for fake in "tavoro_fake_panel --media-dir $work/fresh-media" tavoro_fake_backend tavoro_fake_tmdb \
            "tavoro_fake_video_site --media-dir $work/fresh-media" tavoro_fake_tv; do
  # shellcheck disable=SC2086
  "$build/bin/"$fake >"$work/fake.out" 2>&1 &
  pid=$!
  sleep 1
  kill -TERM "$pid"
  for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$fake did not end on SIGTERM"; }
  wait "$pid" 2>/dev/null || true
done
# nothing half made is kept under a finished name
for f in "$work"/fresh-media/*.ts "$work"/fresh-media/*.mp4 "$work"/fresh-media/*.mkv "$work"/fresh-media/*.webm; do
  [ -e "$f" ] || continue
  ffprobe -v error "$f" || fail "$f was left half made"
done
pgrep -f "ffmpeg.*$work/fresh-media" >/dev/null && fail "ffmpeg runs on after its fake ended"

# 5: a fake that ended before the stack (a test stops the panel) is left alone at the stack's end:
# its number may belong to another program by then. In a process-number space of its own the
# number is given to another program on purpose.
cat >"$work/reused.sh" <<'REUSED'
set -eu
src=$1 build=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
DEMO_TEST_RUN=5 DEMO_TEST_MODE=wait "$src/scripts/run-demo" "$build" >"$work/run5.log" 2>&1 &
demo=$!
for _ in $(seq 1 300); do [ -f "$work/out/ready.5" ] && break; sleep 0.1; done
[ -f "$work/out/ready.5" ] || { cat "$work/run5.log"; fail "fifth run did not start"; }
panel=$(cat "$build/demo/panel.pid")
kill -TERM "$panel"
for _ in $(seq 1 50); do kill -0 "$panel" 2>/dev/null || break; sleep 0.1; done
kill -0 "$panel" 2>/dev/null && fail "the panel did not end"
other=
for _ in 1 2 3 4 5; do
  echo $((panel - 1)) >/proc/sys/kernel/ns_last_pid
  sleep 60 &
  [ $! = "$panel" ] && { other=$!; break; }
  kill $!
done
[ -n "$other" ] || fail "could not give the panel's number to another program"
kill -TERM "$demo"
wait "$demo" || true
kill -0 "$other" 2>/dev/null || fail "the stack's end stopped another program that had the stopped panel's number"
kill "$other"
REUSED
if unshare --user --map-root-user --pid --fork --mount --mount-proc true 2>/dev/null; then
  unshare --user --map-root-user --pid --fork --mount --mount-proc bash "$work/reused.sh" "$src" "$build" "$work" \
    || fail "fifth run"
else
  echo "note: no private process-number space here, the stopped panel's number is not checked"
fi
echo "ok"
