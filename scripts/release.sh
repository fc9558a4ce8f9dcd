#!/usr/bin/env bash
# Builds the downloads of the current commit into dist/ (or $KORVO_DIST):
#   KorvoiVura-<version>-linux-x86_64.tar.gz   the Linux plugin and its texts
#   KorvoiVura-<version>-windows-x86_64.zip    the Windows plugin and its texts
#   korvo-tools_<version>_amd64.deb            the tools and the plugin, for Debian 12
#   SHA256SUMS
# The version is the CMake project's. One commit gives the same bytes on every run: file times
# are the commit's (SOURCE_DATE_EPOCH), entries sorted, owners zero, build paths mapped away.
# Builds go to build-dist/ (the Linux plugin, the packaged tools) and build-windows/; a second
# run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/build-packages.sh

export JOBS=${JOBS:-$(nproc)}
dist=$(realpath -m "${KORVO_DIST:-dist}")
builds=build-dist
package_plugin=/usr/lib/korvo-tools/KorvoiVura.so
package_baselines=/usr/lib/korvo-tools/bench
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
prefix_map="-ffile-prefix-map=$PWD=."

install_packages "${build_packages[@]}" dpkg-dev zip

version=$(sed -n 's/^project(KorvoiVura VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "release: no project version in CMakeLists.txt" >&2; exit 1; }
grep -m1 '^## ' CHANGELOG.md | grep -qx "## $version" ||
    { echo "release: CHANGELOG.md does not begin with version $version" >&2; exit 1; }

cmake -S . -B "$builds/plugin" -DCMAKE_BUILD_TYPE=Release -DKORVO_RELEASE_PLUGIN=ON
cmake --build "$builds/plugin" -j"$JOBS"
cmake -S . -B "$builds/tools" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$prefix_map" \
    -DKORVO_DEFAULT_PLUGIN="$package_plugin" -DKORVO_BENCH_BASELINE_DIR="$package_baselines"
cmake --build "$builds/tools" -j"$JOBS" --target ffglrender ffglplay ffglcheck ffglbench
bash scripts/windows-build.sh

so=$builds/plugin/plugins/KorvoiVura.so
dll=build-windows/plugins/KorvoiVura.dll
tools=("$builds/tools/tools/ffglrender/ffglrender" "$builds/tools/tools/ffglplay/ffglplay"
    "$builds/tools/tools/ffglcheck/ffglcheck" "$builds/tools/bench/ffglbench")
baselines=("$builds"/tools/bench/plugins/*.so)
for binary in "$so" "$dll" "${tools[@]}" "${baselines[@]}"; do
    ! grep -q -F "$PWD" "$binary" || { echo "release: $binary holds the build path" >&2; exit 1; }
done

stage=$builds/stage
rm -rf "$stage" "$dist"
mkdir -p "$stage" "$dist"

# The texts of a plugin archive and the plugin, as <name>/ in the stage.
stage_plugin() {
    local name=$1 plugin=$2
    mkdir -p "$stage/$name"
    install -m 755 "$plugin" "$stage/$name/"
    sed "s/@VERSION@/$version/g" release/README.txt >"$stage/$name/README.txt"
    install -m 644 LICENSE CHANGELOG.md THIRD_PARTY.md "$stage/$name/"
    chmod 644 "$stage/$name/README.txt"
    find "$stage/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

linux=KorvoiVura-$version-linux-x86_64
stage_plugin "$linux" "$so"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --format=gnu -C "$stage" -cf - "$linux" | gzip -n -9 >"$dist/$linux.tar.gz"

windows=KorvoiVura-$version-windows-x86_64
stage_plugin "$windows" "$dll"
(cd "$stage" && find "$windows" -type f | LC_ALL=C sort |
    TZ=UTC zip -X -D -q "$dist/$windows.zip" -@)

deb=korvo-tools_${version}_amd64
root=$stage/$deb
install -D -m 755 -t "$root/usr/bin" "${tools[@]}"
install -D -m 755 "$so" "$root$package_plugin"
install -D -m 755 -t "$root$package_baselines" "${baselines[@]}"
install -D -m 644 CHANGELOG.md "$root/usr/share/doc/korvo-tools/changelog"
cat LICENSE THIRD_PARTY.md >"$root/usr/share/doc/korvo-tools/copyright"
chmod 644 "$root/usr/share/doc/korvo-tools/copyright"
# dpkg-shlibdeps reads the package's name from a debian/control beside it.
mkdir -p "$stage/shlibs/debian"
printf 'Source: korvo-tools\n\nPackage: korvo-tools\nArchitecture: amd64\n' \
    >"$stage/shlibs/debian/control"
top=$PWD
shlibs=$(cd "$stage/shlibs" && dpkg-shlibdeps -O "${tools[@]/#/$top/}" "${baselines[@]/#/$top/}" "$top/$so" |
    sed -n 's/^shlibs:Depends=//p')
mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: korvo-tools
Version: $version
Architecture: amd64
Maintainer: The Korvoi Vura developers <korvoi-vura@localhost>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $shlibs, ffmpeg
Recommends: libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core
Section: video
Priority: optional
Description: Korvoi Vura engraving effect with its render, play, check and bench tools
 ffglrender renders pictures and videos through an FFGL 2 effect plugin, ffglplay plays a clip
 or camera through it live, ffglcheck checks a plugin as a host calls it and ffglbench measures
 its frame times. The Korvoi Vura plugin is their default, in $package_plugin.
CONTROL
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$dist/$deb.deb" >/dev/null

(cd "$dist" && sha256sum -- *.tar.gz *.zip *.deb >SHA256SUMS)
echo "release $version in $dist:"
cat "$dist/SHA256SUMS"
