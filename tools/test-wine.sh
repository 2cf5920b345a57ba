#!/usr/bin/env bash
# Runs the Windows tests again under a second Wine: the one of the Debian root ROOT (one made with
# `debootstrap --variant=minbase trixie ROOT` gives Debian 13's Wine 10, where this machine may
# have Debian 12's Wine 8). docs/windows-tests.md says what differs between the two.
#
#   bash tools/test-wine.sh ROOT
#
# As root. The committed tree (HEAD) is cloned into ROOT/root/zibel (a clone already there is
# brought to HEAD), which builds there with the root's own compilers; the root installs what it
# lacks with tools/install-deps.sh. /dev, /dev/pts, /proc and /sys are mounted into the root for
# the run and unmounted after it.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/test-wine.sh ROOT" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "tools/test-wine.sh runs as root (it mounts into ROOT and chroots)" >&2; exit 2; }
root=$(cd "$1" && pwd)
[ -x "$root/bin/bash" ] && [ -d "$root/etc/apt" ] || { echo "$root is not a Debian root" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[$i]}" || true; done
}
trap cleanup EXIT
mount_in() { # TYPE-OR-BIND SOURCE TARGET
  if mountpoint -q "$3"; then return 0; fi
  if [ "$1" = bind ]; then mount --bind "$2" "$3"; else mount -t "$1" "$2" "$3"; fi
  mounted+=("$3")
}
mount_in bind /dev "$root/dev"
mount_in bind /dev/pts "$root/dev/pts"
mount_in proc proc "$root/proc"
mount_in sysfs sysfs "$root/sys"

# The root resolves names and trusts certificate authorities as this machine does (some networks
# reach the package archives through a proxy with a local authority).
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  if chroot "$root" sh -c 'command -v update-ca-certificates' >/dev/null; then
    chroot "$root" update-ca-certificates >/dev/null 2>&1 || true
  fi
fi

clone="$root/root/zibel"
if [ -d "$clone/.git" ]; then
  git -C "$clone" fetch -q "$top" HEAD
  git -C "$clone" reset -q --hard FETCH_HEAD
else
  git clone -q "$top" "$clone"
  git -C "$clone" checkout -q "$(git -C "$top" rev-parse HEAD)"
fi

echo "Windows tests in $root ($(chroot "$root" sh -c 'wine --version 2>/dev/null' || echo "Wine not yet installed"))"
chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" \
  bash -c 'cd /root/zibel && bash tools/test.sh windows'
