#!/usr/bin/env bash
# Makes the .deb from a build (cpack) and checks it as a fresh Debian 12 would take it: dpkg installs
# it into a scratch root, the game installed there starts from a folder of its own (no source tree,
# no QUENDRAL_CONTENT) and plays 60 headless frames of the start-up scene, and apt can satisfy its
# dependencies from the system's package lists (a simulated install; skipped without apt or lists).
#   bash scripts/check-package.sh [BUILD=build/clang]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || { echo "package: cpack failed in $build" >&2; exit 1; }
deb=$(ls -t "$build"/quendral_*.deb | head -1)
scratch=$(mktemp -d /tmp/quendral-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/root/var/lib/dpkg/info" "$scratch/root/var/lib/dpkg/updates" "$scratch/home"
touch "$scratch/root/var/lib/dpkg/status"
# The scratch root's own package list is empty, so its dependencies are checked by apt below.
dpkg --root="$scratch/root" --force-depends --force-not-root -i "$deb" >"$scratch/dpkg" 2>&1 || { cat "$scratch/dpkg" >&2; exit 1; }
for f in usr/games/quendral usr/share/games/quendral/scenes/index.json usr/share/applications/quendral.desktop \
         usr/share/icons/hicolor/48x48/apps/quendral.png usr/share/man/man6/quendral.6.gz; do
    [ -e "$scratch/root/$f" ] || { echo "package: $f is missing from $deb" >&2; exit 1; }
done
out=$(cd "$scratch/home" && env -u QUENDRAL_CONTENT HOME="$scratch/home" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
      "$scratch/root/usr/games/quendral" --headless --frames 60 2>"$scratch/stderr") || {
    echo "package: the installed game failed: $out" >&2; cat "$scratch/stderr" >&2; exit 1; }
case "$out" in *"frames=60 outcome=frames"*) ;; *) echo "package: unexpected run: $out" >&2; cat "$scratch/stderr" >&2; exit 1 ;; esac
if grep -q "\[error\]" "$scratch/stderr"; then echo "package: errors from the installed game:" >&2; cat "$scratch/stderr" >&2; exit 1; fi
# And it is the installed content it plays (this machine has the source tree too): a scene only
# the scratch root holds.
echo '{"objects": [{"name": "Marker"}]}' >"$scratch/root/usr/share/games/quendral/scenes/PackageMarker.json"
marker=$(cd "$scratch/home" && env -u QUENDRAL_CONTENT HOME="$scratch/home" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
         "$scratch/root/usr/games/quendral" --headless --scene PackageMarker --frames 2 2>/dev/null) || true
case "$marker" in *"scene=PackageMarker frames=2"*) ;; *) echo "package: the installed game does not read its installed content: $marker" >&2; exit 1 ;; esac
if command -v apt-get >/dev/null && compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
    apt-get install -s -q "$(realpath "$deb")" >"$scratch/apt" 2>&1 || { cat "$scratch/apt" >&2; exit 1; }
else
    echo "package: no apt package lists here, so its dependencies were not resolved"
fi
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs and plays: $out"
