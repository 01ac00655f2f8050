#!/usr/bin/env bash
# Sets up, in DIR, a wine64 that runs 32-bit Windows programs on a machine that
# runs no 32-bit x86 code, through qemu-i386:
# - for a 32-bit program, wine64 starts the loader named "wine" beside it, so
#   DIR/lib/wine holds a copy of wine64 (not a link: wine finds its files from
#   where its binary is), its wineserver, and a "wine" that runs wine32's loader
#   under qemu-i386, which must not start itself again through the kernel
#   (WINELOADERNOEXEC);
# - DIR/lib/x86_64-linux-gnu/wine and DIR/share/wine stand where wine64 looks
#   for its libraries and data, as in the installed layout;
# - qemu takes MAP_FIXED_NOREPLACE as a mere hint, so the loader gets a library
#   (built from qemu_wine_mmap.c with GCC, an i686 Linux compiler) whose mmap
#   fails, as the kernel does, where the address asked for is taken.
# Usage: tests/qemu_wine.sh DIR GCC QEMU
set -euo pipefail
[ $# = 3 ] || { echo "usage: $0 DIR GCC QEMU" >&2; exit 2; }
dir=$1
gcc=$2
qemu=$3
rm -rf "$dir"
mkdir -p "$dir/lib/wine" "$dir/lib/x86_64-linux-gnu" "$dir/share"
"$gcc" -O2 -shared -fPIC -o "$dir/mmap.so" "$(dirname "$0")/qemu_wine_mmap.c" -ldl
cp /usr/lib/wine/wine64 "$dir/lib/wine/wine64"
ln -s /usr/lib/wine/wineserver "$dir/lib/wine/wineserver"
ln -s /usr/lib/x86_64-linux-gnu/wine "$dir/lib/x86_64-linux-gnu/wine"
ln -s /usr/share/wine "$dir/share/wine"
cat >"$dir/lib/wine/wine" <<LOADER
#!/bin/sh
exec $(printf %q "$qemu") -E WINELOADERNOEXEC=1 -E LD_PRELOAD=$(printf %q "$dir/mmap.so") /usr/lib/wine/wine "\$@"
LOADER
chmod +x "$dir/lib/wine/wine"
