#!/usr/bin/env bash
# The release check. Runs scripts/release.sh into a temporary folder, then checks what a user
# gets: the checksums hold, each archive unpacks, the Linux plugin needs nothing beyond the C
# library and the host's OpenGL and passes ffglcheck --level 2, the Windows plugin renders in the
# Windows test host under Wine, the Debian package installs with dpkg into a scratch root and its
# ffglrender engraves the photograph. Then the Linux plugin is rebuilt from nothing and the
# release made again: every file must have the same bytes. Reuses the builds of the test command
# and the Windows check (build/, build-windows/).
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "release-check: $*" >&2
    exit 1
}
passed=0
pass() {
    echo "PASS  $*"
    passed=$((passed + 1))
}

KORVO_DIST=$work/first bash scripts/release.sh
version=$(sed -n 's/^project(KorvoiVura VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
linux=KorvoiVura-$version-linux-x86_64
windows=KorvoiVura-$version-windows-x86_64
deb=korvo-tools_${version}_amd64.deb

(cd "$work/first" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not hold"
pass "sha256sum -c SHA256SUMS"

mkdir "$work/unpacked"
tar -xzf "$work/first/$linux.tar.gz" -C "$work/unpacked"
unzip -q "$work/first/$windows.zip" -d "$work/unpacked"
for name in "$linux" "$windows"; do
    for text in README.txt LICENSE CHANGELOG.md THIRD_PARTY.md; do
        [[ -s $work/unpacked/$name/$text ]] || fail "$name has no $text"
    done
done
pass "both archives unpack with their plugin and texts"

so=$work/unpacked/$linux/KorvoiVura.so
needed=$(readelf -d "$so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "NEEDED: $(echo $needed)"
for library in $needed; do
    case $library in
    libc.so.6 | libm.so.6 | ld-linux-x86-64.so.2 | libGL.so.1 | libOpenGL.so.0) ;;
    *) fail "the released plugin needs $library" ;;
    esac
done
newest=$(objdump -T "$so" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -1)
[[ $newest == GLIBC_2.34 ]] || fail "the released plugin needs $newest, not glibc 2.34"
pass "the Linux plugin needs only libc, libm, the loader and libGL, glibc 2.34 or later"

export MESA_SHADER_CACHE_DISABLE=true
build/tools/ffglcheck/ffglcheck --level 2 "$so" || fail "ffglcheck --level 2 failed on $so"
pass "ffglcheck --level 2 on the released Linux plugin"

WINDOWS_CHECK_PLUGIN=$work/unpacked/$windows/KorvoiVura.dll bash scripts/windows-check.sh ||
    fail "the released Windows plugin failed the Windows check"
pass "the Windows check on the released Windows plugin"

root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The scratch root has no packages; the dependencies are checked against this machine instead.
dpkg --root="$root" --force-depends --force-not-root -i "$work/first/$deb"
depends=$(dpkg-deb -f "$work/first/$deb" Depends)
dpkg-checkbuilddeps -d "$depends" /dev/null || fail "the package's dependencies are not met here"
"$root/usr/bin/ffglrender" --version | grep -qx "ffglrender $version" ||
    fail "the packaged ffglrender does not say version $version"
"$root/usr/bin/ffglrender" --plugin "$root/usr/lib/korvo-tools/KorvoiVura.so" \
    media/astronaut.png "$work/engraved.png"
[[ -s $work/engraved.png ]] || fail "the packaged ffglrender wrote no picture"
pass "the package installs with dpkg and its ffglrender engraves the photograph"

rm -rf build-dist/plugin
KORVO_DIST=$work/second bash scripts/release.sh
for file in "$work/first"/*; do
    cmp "$file" "$work/second/${file##*/}" || fail "${file##*/} differs between two runs"
done
pass "a second release, its Linux plugin built anew, has the same bytes"

echo "release-check: $passed passed, 0 failed"
