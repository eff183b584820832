#!/usr/bin/env bash
# TALMO: ./talmo.sh run [FOLDER]   installs what is missing, builds and starts TALMO
#        ./talmo.sh test           installs what is missing, builds and runs every test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev qt6-base-dev
          qt6-translations-l10n
          fonts-ipafont-gothic fonts-ipafont-mincho fonts-mplus fonts-reggae fonts-kouzan-mouhitsu
          fonts-motoya-l-maruberi libx11-dev xvfb xauth xdotool x11-apps imagemagick
          libjpeg-turbo-progs libvips-tools libimage-exiftool-perl poppler-utils libjpeg62-turbo-dev
          libexif-dev zlib1g-dev pkgconf libheif-dev qt6-image-formats-plugins libheif-examples heif-thumbnailer
          webp time openbox
          desktop-file-utils appstream libglib2.0-bin libxml2-utils man-db dpkg-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

step() { # NAME COMMAND...: runs the command and says how long it took
  local name=$1 start=$SECONDS; shift
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

build() { # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  run)
    install_missing
    build "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DTALMO_TESTS=OFF -DTALMO_BENCH=OFF
    folder=""
    [ $# -ge 2 ] && folder=$(cd "$2" && pwd)
    # Started from its own folder, as a desktop launcher would: it finds bsize01.INI there.
    cd "$here/build/release/bin"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      # No display: a virtual one, and where to look at it.
      exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
        echo "TALMO starts on the virtual display $DISPLAY (Xvfb, 1024 x 768); to see it:" >&2
        echo "  XAUTHORITY=$XAUTHORITY import -window root -display $DISPLAY shot.png" >&2
        exec ./talmo "$@"' talmo ${folder:+"$folder"}
    fi
    exec ./talmo ${folder:+"$folder"}
    ;;
  test)
    install_missing
    # The house rules first: every file formatted, no warning from clang or gcc, no clang-tidy
    # finding in our sources. Then the tests, once under AddressSanitizer (leak detection on) and
    # UBSan, built with clang so that the libFuzzer targets build in the same tree.
    step "format" "$here/tools/check-format.sh"
    step "clang build (ASan, UBSan)" build "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER=clang++ -DTALMO_SANITIZE=ON -DTALMO_FUZZ=ON -DTALMO_WERROR=ON
    step "gcc build" build "$here/build/gcc" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
         -DTALMO_WERROR=ON
    step "clang-tidy" "$here/tools/run-tidy.sh" "$here/build/test"
    cd "$here/build/test"
    step "tests" ctest --output-on-failure -j "$jobs" --timeout 900
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2
    exit 2
    ;;
esac
