#!/usr/bin/env bash
# The installed TALMO: cmake --install of this build into a scratch prefix whose path has a blank
# and Japanese in it, as a user's folder may, and through DESTDIR as a package is made. Checks
# every file installed, the desktop entry and the AppStream metadata with their validators, the
# manual page against --help, and the program run from another folder after the whole prefix
# has moved.
#   check_install.sh BUILD_DIR CORPUS_DIR
set -uo pipefail
build=$1 corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

prefix="$work/アプリ 1"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"

expected=(bin/talmo lib/talmo/talmo lib/talmo/bsize01.INI lib/talmo/colour-chart.png
          share/applications/talmo.desktop share/metainfo/jp.talmo.Talmo.metainfo.xml
          share/man/man1/talmo.1.gz share/icons/hicolor/scalable/apps/talmo.svg)
for i in $(seq 21); do expected+=("lib/talmo/m$i.jpg"); done
for s in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${s}x$s/apps/talmo.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) \
  || fail "the installed files are not the expected ones (< missing, > unexpected)"
link=$(readlink "$prefix/bin/talmo")
[ "$link" = ../lib/talmo/talmo ] || fail "bin/talmo links to '$link'"
for s in 16 32 48 64 128 256; do
  size=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${s}x$s/apps/talmo.png")
  [ "$size" = "${s}x$s" ] || fail "the ${s}x$s icon is $size"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/talmo.svg" || fail "the SVG icon is not well-formed"
ok "every file installed, bin/talmo a relative link, the icons at their sizes"

desktop=$prefix/share/applications/talmo.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qxF "Exec=\"$prefix/bin/talmo\" %f" "$desktop" || fail "$(grep Exec= "$desktop") for prefix $prefix"
grep -qxF "Icon=talmo" "$desktop" || fail "$(grep Icon= "$desktop")"
grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" || fail "no Japanese name or comment"
meta=$prefix/share/metainfo/jp.talmo.Talmo.metainfo.xml
appstreamcli validate --no-net "$meta" >"$work/as.log" 2>&1 || fail "appstreamcli: $(cat "$work/as.log")"
xp() { xmllint --xpath "$1" "$meta"; }
[ "$(xp 'string(/component/launchable[@type="desktop-id"])')" = talmo.desktop ] || fail "launchable"
[ "$(xp 'string(/component/provides/binary)')" = talmo ] || fail "provided binary"
[ -n "$(xp 'string(/component/summary[@xml:lang="ja"])')" ] || fail "no Japanese summary"
ok "the desktop entry and the metadata pass their validators and name the installed program"

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/stage.log" 2>&1 || fail "DESTDIR install: $(cat "$work/stage.log")"
grep -qxF "Exec=/usr/bin/talmo %f" "$stage/usr/share/applications/talmo.desktop" \
  || fail "under DESTDIR: $(grep Exec= "$stage/usr/share/applications/talmo.desktop")"
[ -L "$stage/usr/bin/talmo" ] && [ -x "$stage/usr/lib/talmo/talmo" ] || fail "DESTDIR install incomplete"
ok "a DESTDIR install lands under DESTDIR with Exec= for the prefix itself"

# The manual page as man shows it: no formatter warning, the synopsis that --help prints, every
# option of --help.
man_text=$work/man.txt
MANWIDTH=200 man --warnings -l "$prefix/share/man/man1/talmo.1.gz" >"$man_text" 2>"$work/man.err"
[ -s "$man_text" ] && [ ! -s "$work/man.err" ] || fail "man: $(cat "$work/man.err")"
help=$("$prefix/bin/talmo" --help) || fail "talmo --help"
help_synopsis=$(echo "$help" | awk 'NR == 1 || /^        talmo / { print; next } { exit }' | grep -o 'talmo .*')
man_synopsis=$(sed -n '/^SYNOPSIS/,/^$/p' "$man_text" | grep -o 'talmo .*')
[ -n "$man_synopsis" ] && [ "$help_synopsis" = "$man_synopsis" ] \
  || fail "synopsis: --help says '$help_synopsis', the manual '$man_synopsis'"
for option in $(echo "$help" | grep -o '^  --[a-z][a-z-]*'); do
  grep -qE "^ +$option( |$)" "$man_text" || fail "the manual has no entry for $option"
done
ok "the manual page shows the synopsis and the options of --help"

# Moved elsewhere and started from a folder with no settings file, with an empty configuration
# folder: the program finds its shipped settings and patterns beside itself, and makes the same
# sheet as the build tree's program does.
moved=$work/moved
mv "$prefix" "$moved"
mkdir -p "$work/home/pics" "$work/config"
for f in jpeg/good/pillow-hopper.jpg jpeg/good/mate-LadyBird.jpg bmp/good/bmpsuite-rgb24.bmp; do
  cp "$corpus/$f" "$work/home/pics/" || fail "corpus file $f"
done
cd "$work/home" || fail "no home"
export XDG_CONFIG_HOME=$work/config
version=$(PATH=$moved/bin:$PATH talmo --version) || fail "talmo --version from PATH"
[ "$version" = "$("$build/bin/talmo" --version)" ] || fail "talmo --version: $version"
PATH=$moved/bin:$PATH talmo --sheet pics --pattern 12 --output installed.bmp 2>"$work/sheet.err" \
  || fail "the installed talmo --sheet: $(cat "$work/sheet.err")"
"$build/bin/talmo" --sheet pics --pattern 12 --output built.bmp 2>/dev/null || fail "the build's talmo --sheet"
cmp -s installed.bmp built.bmp || fail "the installed program made another sheet than the build's"
[ -z "$(ls -A "$work/config")" ] || fail "something was written into the configuration folder"
ok "moved and started elsewhere, the program finds its data and makes the build's sheet"
