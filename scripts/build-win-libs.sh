#!/usr/bin/env bash
# Cross-builds libxml2, curl and libjpeg-turbo for i686 Windows from Debian's source
# packages, as static libraries. The result is cached under
# ${SONVIRA_CACHE:-~/.cache/sonvira}/win32-libs/<key>, the key made of the source versions
# and of this script, so a second run on the same machine only prints the folder.
# Prints the install folder as its last line.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cache=${SONVIRA_CACHE:-$HOME/.cache/sonvira}
toolchain="$root/cmake/mingw-i686.cmake"

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
v_xml=$(version_of libxml2)
v_curl=$(version_of curl)
v_jpeg=$(version_of libjpeg-turbo)
script_sum=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
key="libxml2-${v_xml}_curl-${v_curl}_jpeg-${v_jpeg}_${script_sum}"
key=${key//[^A-Za-z0-9._-]/_}
prefix="$cache/win32-libs/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/sonvira-winlibs.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"

fetch() { # package version -> prints the unpacked source folder
  (cd "$work" && apt-get source -qq --download-only "$1=$2" >/dev/null 2>&1 &&
     dpkg-source -q --no-check -x ./*"$1"_*.dsc "src-$1" >/dev/null 2>&1)
  echo "$work/src-$1"
}

configure_build() { # name source-folder cmake-args...
  local name=$1 src=$2; shift 2
  echo "== building $name for Windows" >&2
  cmake -S "$src" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSONVIRA_WIN_LIBS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -40 "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" >"$work/$name-build.log" 2>&1 ||
    { tail -40 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

configure_build libxml2 "$(fetch libxml2 "$v_xml")" \
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_HTTP=OFF \
  -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_TESTS=OFF \
  -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_VALID=ON

configure_build curl "$(fetch curl "$v_curl")" \
  -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_STATICLIB=ON \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON \
  -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DCURL_DISABLE_TELNET=ON \
  -DCURL_DISABLE_DICT=ON -DCURL_DISABLE_FILE=ON -DCURL_DISABLE_TFTP=ON \
  -DCURL_DISABLE_RTSP=ON -DCURL_DISABLE_POP3=ON -DCURL_DISABLE_IMAP=ON \
  -DCURL_DISABLE_SMTP=ON -DCURL_DISABLE_GOPHER=ON -DCURL_DISABLE_MQTT=ON \
  -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF \
  -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF \
  -DUSE_NGHTTP2=OFF -DENABLE_UNIX_SOCKETS=OFF

configure_build libjpeg-turbo "$(fetch libjpeg-turbo "$v_jpeg")" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DCMAKE_ASM_NASM_COMPILER=nasm

touch "$prefix/.complete"
echo "$prefix"
