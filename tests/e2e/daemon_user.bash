# Sourced after x11_session.bash by the tests that run real screen-saver
# daemons: a user for them to run as (XScreenSaver refuses to run as root, so
# under root a temporary unprivileged user is made and removed again), with
# its own home and a copy of the program it can reach.
#   as_user COMMAND...   runs COMMAND as that user, with a clean environment
#   USER_HOME            its home; USER_BIN holds pellexsaver
#   user_saver_pids      the user's running copies of the program (and
#                        user_saver_running, user_saver_gone)
#   marked_pids [NAME]   the processes started through as_user and their
#                        descendants (named NAME), by a mark in their
#                        environment: the clean-up ends those and no others,
#                        whatever else runs under the same user id.

USER_DIR=$(mktemp -d)
chmod 755 "$USER_DIR"
USER_HOME="$USER_DIR/home"
USER_BIN="$USER_DIR/bin"
mkdir -p "$USER_HOME" "$USER_BIN"
cp "$SAVER" "$USER_BIN/pellexsaver"
RUN_MARK="PELLEX_TEST_RUN=$$-$(basename "$USER_DIR")"
chmod 755 "$USER_BIN/pellexsaver"

if [ "$(id -u)" -eq 0 ]; then
    DAEMON_USER="pxs$$"
    useradd --no-create-home --home-dir "$USER_HOME" --shell /bin/sh "$DAEMON_USER" ||
        fail "cannot create the test user $DAEMON_USER"
    chown -R "$DAEMON_USER:" "$USER_HOME"
    as_user() {
        runuser -u "$DAEMON_USER" -- env -i HOME="$USER_HOME" USER="$DAEMON_USER" LOGNAME="$DAEMON_USER" \
            PATH="$USER_BIN:/usr/bin:/bin" DISPLAY="$DISPLAY" "$RUN_MARK" "$@"
    }
else
    DAEMON_USER=$(id -un)
    as_user() {
        env -i HOME="$USER_HOME" USER="$DAEMON_USER" LOGNAME="$DAEMON_USER" PATH="$USER_BIN:/usr/bin:/bin" \
            DISPLAY="$DISPLAY" "$RUN_MARK" "$@"
    }
fi

user_saver_pids() { pgrep -f "^$USER_BIN/pellexsaver" || true; }
user_saver_running() { [ -n "$(user_saver_pids)" ]; }
user_saver_gone() { [ -z "$(user_saver_pids)" ]; }

marked_pids() {
    local file pid
    for file in $(grep -lzxF "$RUN_MARK" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ -z "${1:-}" ] || [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] || continue
        echo "$pid"
    done
}

# What this test started as the user goes before the user does; nothing
# else of that user id is touched.
remove_daemon_user() {
    local pids
    pids=$(marked_pids)
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    sleep 0.2
    pids=$(marked_pids)
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    [ "$(id -u)" -ne 0 ] || userdel "$DAEMON_USER" 2>/dev/null || true
    rm -rf "$USER_DIR"
}
trap 'remove_daemon_user; cleanup' EXIT

# user_store KEY=VALUE...: the user's settings file with these keys.
user_store() {
    local store="$USER_HOME/.config/PellexSaver/PellexSaver.ini"
    mkdir -p "$(dirname "$store")"
    { echo "[Setting]"; printf '%s\n' "$@"; } >"$store"
    [ "$(id -u)" -ne 0 ] || chown -R "$DAEMON_USER:" "$USER_HOME"
}

# let_user_in: the X server takes the user's connections.
let_user_in() { xhost "+SI:localuser:$DAEMON_USER" >/dev/null; }

# animation_on_screen NAME: two screenshots a second apart differ and show
# coloured outlines.
animation_on_screen() {
    screenshot "$WORK/$1-a.ppm"
    sleep 1
    screenshot "$WORK/$1-b.ppm"
    (($(python3 "$E2E_DIR/screen.py" diff "$WORK/$1-a.ppm" "$WORK/$1-b.ppm") > 50)) || fail "$1: the screen did not change"
    (($(screen_stat "$WORK/$1-b.ppm" colored) > 100)) || fail "$1: no coloured outlines on the screen"
}
