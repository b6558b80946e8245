#!/usr/bin/env bash
# Builds the Debian package from debian/ as a distribution would
# (dpkg-buildpackage -us -uc -b on a copy of the source tree) and checks it as
# a user and Debian's tools would: its fields and layout, lintian without
# errors or warnings, the files it carries under their own validators, and
# the programs run from the unpacked tree.
set -euo pipefail
: "${PELLEX_SOURCE_DIR:?PELLEX_SOURCE_DIR must name the source directory}"
: "${PELLEX_VERSION:?PELLEX_VERSION must give the project version}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- the package itself ------------------------------------------------------
# The checkout's files as they stand (committed or not), without build trees.
mkdir "$work/src"
if git -C "$PELLEX_SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$PELLEX_SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$work/src"
else
    (cd "$PELLEX_SOURCE_DIR" && tar --exclude=./build --exclude='./build-*' -cf - .) | tar -xf - -C "$work/src"
fi
# Nothing in debian/ may ask for what the build tools of setup.sh lack.
build_list=$(sed -n '/^build_packages=(/,/^)/p' "$PELLEX_SOURCE_DIR/scripts/setup.sh")
for dependency in $(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$work/src/debian/control" |
                    sed 's/^Build-Depends://; /^[A-Z]/d' | tr ',' '\n' | sed 's/(.*//; s/ //g' | grep .); do
    [ "$dependency" = debhelper-compat ] && dependency=debhelper
    grep -qw -- "$dependency" <<<"$build_list" || fail "Build-Depends has $dependency, which setup.sh build does not install"
done
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1
fi
(cd "$work/src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage" >&2; exit 1; }
grep -q "^pellexsaver: tests skipped in the package build" "$work/build.log" ||
    fail "dh_auto_test did not say why it skips the tests"
deb="$work/pellexsaver_${PELLEX_VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pellexsaver ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$PELLEX_VERSION" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = x11 ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is no name and address"
# Found by the library scan, and the display plugins that no scan can find.
for dependency in libqt6core6 libqt6widgets6 libxcb-shm0 libc6 qt6-qpa-plugins; do
    field Depends | grep -qE "(^|, )$dependency( |,|$)" || fail "Depends lacks $dependency: $(field Depends)"
done
[ "$(field Description | wc -l)" -ge 4 ] || fail "the description has no extended part"

# --- what it installs ----------------------------------------------------------
# Exactly these files, so that nothing strays in from elsewhere in the build.
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' >"$work/contents"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
cat >"$work/expected" <<LIST
-rwxr-xr-x ./usr/bin/pellexsaver
-rwxr-xr-x ./usr/bin/pellexsaver-sim
-rw-r--r-- ./usr/lib/$multiarch/pellexsaver/libpellexsaver-dialog.so
lrwxrwxrwx ./usr/libexec/xscreensaver/pellexsaver -> ../../bin/pellexsaver
-rwxr-xr-x ./usr/libexec/xsecurelock/saver_pellexsaver
-rw-r--r-- ./usr/share/applications/io.github.pellexsaver.PellexSaver.desktop
-rw-r--r-- ./usr/share/applications/screensavers/pellexsaver.desktop
-rw-r--r-- ./usr/share/doc/pellexsaver/changelog.gz
-rw-r--r-- ./usr/share/doc/pellexsaver/copyright
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/pellexsaver.svg
-rw-r--r-- ./usr/share/man/man6/pellexsaver-sim.6.gz
-rw-r--r-- ./usr/share/man/man6/pellexsaver.6.gz
-rw-r--r-- ./usr/share/metainfo/io.github.pellexsaver.PellexSaver.metainfo.xml
-rw-r--r-- ./usr/share/xscreensaver/config/pellexsaver.xml
LIST
awk '$1 !~ /^d/' "$work/contents" | sed 's/ *$//' | sort >"$work/files"
if ! diff <(sort "$work/expected") "$work/files" >"$work/layout.diff"; then
    fail "the package's files differ from the layout (< missing, > unexpected):
$(cat "$work/layout.diff")"
fi
odd_folders=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $2 }' "$work/contents")
[ -z "$odd_folders" ] || fail "folders not 0755: $odd_folders"

# --- Debian's checker ----------------------------------------------------------
# Errors and warnings both fail the package.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"

# --- the unpacked tree ---------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"

for program in pellexsaver pellexsaver-sim; do
    if readelf -d "$usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
        fail "$program keeps a run path: $(readelf -d "$usr/bin/$program" | grep -E 'RPATH|RUNPATH')"
    fi
done
[ "$(readlink -f "$usr/libexec/xscreensaver/pellexsaver")" = "$(readlink -f "$usr/bin/pellexsaver")" ] ||
    fail "the hack link does not reach the program"

# Runs from the unpacked tree with the system's libraries alone.
"$usr/bin/pellexsaver-sim" --set Init=Initialized --set Rule=Explosion --screen 64x48 --seed 3 --ticks 3 \
    --png "$work/run.png" --trace "$work/run.jsonl" || fail "pellexsaver-sim from the package ended with $?"
if [ -f "$work/run.png" ]; then
    [ "$(file -b "$work/run.png" | grep -o '64 x 48')" = "64 x 48" ] || fail "the picture is $(file -b "$work/run.png")"
else
    fail "pellexsaver-sim wrote no picture"
fi
[ "$(wc -l <"$work/run.jsonl")" -eq 4 ] || fail "the trace has $(wc -l <"$work/run.jsonl") lines, not 4"
# The daemons start the hack through its link; words it does not know end it at once.
( export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  timeout 10 "$usr/libexec/xscreensaver/pellexsaver" /p 1234 ) || fail "the hack link did not run the program"

# Manual pages: groff finds nothing to warn about, and they carry this version.
for page in pellexsaver pellexsaver-sim; do
    file="$usr/share/man/man6/$page.6.gz"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    zcat "$file" >"$work/$page.6"
    grep -q "^\.TH [^ ]* 6 [^ ]* \"pellexsaver $PELLEX_VERSION\"" "$work/$page.6" || fail "$page.6 is not for version $PELLEX_VERSION"
done
# Every option the simulator's --help lists has its place in the manual page.
sim_help=$("$usr/bin/pellexsaver-sim" --help) || fail "pellexsaver-sim --help ended with $?"
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$sim_help" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$work/pellexsaver-sim.6" ||
        fail "pellexsaver-sim.6 does not describe $option"
done
newest=$(zcat "$usr/share/doc/pellexsaver/changelog.gz" | sed -n 1p)
"$usr/libexec/xsecurelock/saver_pellexsaver" </dev/null >/dev/null 2>"$work/module.err" && fail "the module ran without a display"
grep -q "cannot open display" "$work/module.err" || fail "the xsecurelock module did not reach the program: $(cat "$work/module.err")"
[[ "$newest" == "pellexsaver ($PELLEX_VERSION) "* ]] || fail "the changelog's newest entry is not $PELLEX_VERSION: $newest"

# Desktop entries: valid, and each starts what it claims to.
apps="$usr/share/applications"
desktop-file-validate "$apps/io.github.pellexsaver.PellexSaver.desktop" "$apps/screensavers/pellexsaver.desktop" \
    >"$work/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.log")"
entry_has() { grep -qxF "$2" "$1" || fail "$(basename "$1") lacks '$2'"; }
entry_has "$apps/io.github.pellexsaver.PellexSaver.desktop" 'Exec=pellexsaver /c'
entry_has "$apps/io.github.pellexsaver.PellexSaver.desktop" 'Icon=pellexsaver'
for line in 'Exec=pellexsaver -root' 'TryExec=pellexsaver' 'Categories=Screensaver;' 'Icon=pellexsaver'; do
    entry_has "$apps/screensavers/pellexsaver.desktop" "$line"
done

# The hack's description: well formed, named as the program the daemon runs.
xml="$usr/share/xscreensaver/config/pellexsaver.xml"
xmllint --noout "$xml" || fail "pellexsaver.xml is not well formed"
[ "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" = pellexsaver ] || fail "the hack's name is not pellexsaver"
[ "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$xml")" = --root ] || fail "the hack is not run with --root"
xmllint --noout "$usr/share/icons/hicolor/scalable/apps/pellexsaver.svg" || fail "the icon is not well formed"

# AppStream: the file alone, then the tree, which also finds its desktop entry.
metainfo="$usr/share/metainfo/io.github.pellexsaver.PellexSaver.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/as.log")"
appstreamcli validate-tree --no-net "$root" >"$work/as-tree.log" 2>&1 || fail "appstreamcli validate-tree: $(cat "$work/as-tree.log")"
[ "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")" = "$PELLEX_VERSION" ] ||
    fail "the metainfo's newest release is not $PELLEX_VERSION"

[ "$failures" -eq 0 ] || exit 1
echo "ok: $(basename "$deb") builds, passes lintian and its validators, and runs from its unpacked tree"
