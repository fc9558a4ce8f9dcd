#!/usr/bin/env bash
# The Windows check. Builds the Linux tools and the Windows plugin and test host, checks the DLL's
# export and import lists, then runs the plugin in the test host under Wine on a virtual X display
# (Wine's opengl32 reaches Mesa's llvmpipe through GLX) as a strict OpenGL 4.1 driver, and
# compares its render of the shipped photograph with the Linux render of the same settings. Any
# wrong export or import, GL error, host GL state left changed by a call, or picture difference
# beyond the tolerance fails it, and so does a test host that keeps the plugin's instance after a
# bad setting or replaces an existing output without -y. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

build=build-windows
# Another build of the plugin, such as a released one, may be checked instead.
dll=${WINDOWS_CHECK_PLUGIN:-$build/plugins/KorvoiVura.dll}
host=$build/tools/ffglhost/ffglhost.exe
probe=$build/tests/plugins/KorvoTestProbe.dll
work=$build/check
photograph=media/astronaut.png
# Grain follows the wall clock and Inertia moves the picture by the unbound physics field, so
# both are 0: the two renders must then be the same picture whenever they run.
settings=(Lines=110 Angle=35 Contrast=0.6 Volume_3D=0.4 Grain=0 Inertia=0)
frames=3
# The GL tests' rule for the engraving: float differences across a soft line edge may move a
# value over an 8-bit rounding boundary by one step, on a few percent of the pixels.
tolerance=1,0.05

started=$SECONDS
stage() {
    echo "== $* ($((SECONDS - started)) s)"
}
fail() {
    echo "windows-check: $*" >&2
    exit 1
}

stage "packages"
install_packages wine wine64 xvfb
stage "Linux build"
bash scripts/setup.sh
stage "Windows build"
bash scripts/windows-build.sh

stage "export and import lists of $dll"
objdump=x86_64-w64-mingw32-objdump
exports=$("$objdump" -p "$dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | LC_ALL=C sort)
echo "exports: $(echo $exports)"
[[ $exports == $'SetLogCallback\nplugMain' ]] ||
    fail "the DLL must export exactly plugMain and SetLogCallback, undecorated"
imports=$("$objdump" -p "$dll" | awk '/DLL Name:/ { print $3 }')
echo "imports: $(echo $imports)"
# System DLLs only. The shell library may be used, but loaded at run time, never imported.
for import in $imports; do
    case ${import,,} in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | opengl32.dll) ;;
    *) fail "the DLL imports $import; it may import only KERNEL32, the C runtime and OPENGL32" ;;
    esac
done

rm -rf "$work"
mkdir -p "$work"
set_options=()
for setting in "${settings[@]}"; do
    set_options+=(--set "$setting")
done

stage "Linux render"
export MESA_SHADER_CACHE_DISABLE=true
build/tools/ffglrender/ffglrender --frames "$frames" "${set_options[@]}" "$photograph" \
    "$work/linux.png"
reference=$(printf '%s/linux_%04d.png' "$work" "$frames")

stage "Wine prefix and virtual display"
export WINEPREFIX=$PWD/$build/wine-prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
display_file=$work/display
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
    [[ -s $display_file ]] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
export DISPLAY=:$(cat "$display_file")
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    timeout 300 wineboot --init
    wineserver -w
fi

# A strict 4.1 driver: a 4.2+ call or GLSL 4.20 feature fails here as it would on one.
export MESA_GL_VERSION_OVERRIDE=4.1 MESA_GLSL_VERSION_OVERRIDE=410

stage "the host's checks catch a plugin that leaves GL state changed"
status=0
timeout 300 wine "$host" --frames 1 --set Leak_Blend=on "$probe" "$photograph" \
    "$work/probe.png" >"$work/probe.log" 2>&1 || status=$?
cat "$work/probe.log"
[[ $status == 1 ]] && grep -q 'code 17: blend: off -> on' "$work/probe.log" ||
    fail "ffglhost did not report the probe's leaked blend state (exit status $status)"

stage "a bad setting is refused, with the plugin's instance released"
status=0
timeout 300 wine "$host" --set Linez=3 "$dll" "$photograph" "$work/refused.png" \
    >"$work/refused.log" 2>&1 || status=$?
cat "$work/refused.log"
[[ $status == 2 ]] || fail "ffglhost took the setting Linez=3 (exit status $status)"
! grep -q 'dropped without Release' "$work/refused.log" ||
    fail "ffglhost left the plugin's instance or GL objects behind after a bad setting"
[[ ! -e $work/refused.png ]] || fail "ffglhost wrote an output after a bad setting"

stage "an existing output is kept without -y"
cp "$photograph" "$work/windows.png"
status=0
timeout 300 wine "$host" --frames 1 "$dll" "$photograph" "$work/windows.png" \
    >"$work/existing.log" 2>&1 || status=$?
cat "$work/existing.log"
[[ $status == 2 ]] && grep -q 'already exists; add -y' "$work/existing.log" &&
    cmp -s "$photograph" "$work/windows.png" ||
    fail "ffglhost replaced an existing output without -y (exit status $status)"

stage "Windows render under Wine, replacing that output as -y asks"
timeout 600 wine "$host" -y --frames "$frames" "${set_options[@]}" --expect "$reference" \
    --tolerance "$tolerance" "$dll" "$photograph" "$work/windows.png"

stage "done"
# Export list, import list, the probe caught, the bad setting released, the existing output
# kept, the render matched with every call clean.
echo "windows-check: 6 passed, 0 failed"
