#!/usr/bin/env bash
# Makes the game's Android package shell with Debian's SDK build tools and
# verifies it: the manifest and resources compiled and linked against the
# framework, the content packed as assets, the native library slot filled,
# zip-aligned and signed with a key made for this run.
#
# This machine has no NDK, so the library in the slot is a STAND-IN: the
# aarch64 Linux build (scripts/cross-aarch64.sh build), stored under the name
# the real NDK build will have, lib/arm64-v8a/libmain.so. docs/android.md says
# what a machine with the NDK adds.
#   scripts/android-shell.sh [STAND_IN_LIBRARY]   (default: build-aarch64/wheelhouse)
set -euo pipefail
cd "$(dirname "$0")/.."
lib=${1:-build-aarch64/wheelhouse}
out=${WH_ANDROID_BUILD_DIR:-build-android}
framework=/usr/share/android-framework-res/framework-res.apk

missing=()
for p in aapt zipalign apksigner android-framework-res openjdk-17-jre-headless; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
[ -f "$lib" ] || { echo "no library for the native slot at $lib: run scripts/cross-aarch64.sh build first" >&2; exit 1; }

rm -rf "$out" && mkdir -p "$out/res/mipmap-xxxhdpi" "$out/assets" "$out/compiled"
cp -r android/res/. "$out/res/"
cp content/pictures/app-icon.png "$out/res/mipmap-xxxhdpi/ic_launcher.png"
cp -r content "$out/assets/content"
# The list the game unpacks its content by at first start (PackedContent.h):
# a stamp that changes with any content file, then every file's path.
files=$(cd "$out/assets/content" && find . -type f -printf '%P\n' | LC_ALL=C sort)
stamp=$(cd "$out/assets/content" && xargs -d '\n' sha256sum <<<"$files" | sha256sum | cut -c1-16)
printf 'wheelhouse content %s\n%s\n' "$stamp" "$files" >"$out/assets/content/files.txt"

aapt2 compile --dir "$out/res" -o "$out/compiled/res.zip"
aapt2 link -o "$out/unaligned.apk" -I "$framework" --manifest android/AndroidManifest.xml \
  -A "$out/assets" "$out/compiled/res.zip" --min-sdk-version 24 --target-sdk-version 29
# Native libraries go in uncompressed, so the system maps them in place.
python3 - "$out/unaligned.apk" "$lib" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a") as apk:
    apk.write(sys.argv[2], "lib/arm64-v8a/libmain.so", compress_type=zipfile.ZIP_STORED)
PY
zipalign -f -p 4 "$out/unaligned.apk" "$out/aligned.apk"

# A key for this run only: its password never leaves the environment of this
# script (set WH_APK_KEY_PASS and WH_APK_KEYSTORE to sign with your own).
keystore=${WH_APK_KEYSTORE:-$out/shell.keystore}
export WH_APK_KEY_PASS=${WH_APK_KEY_PASS:-$(python3 -c 'import secrets; print(secrets.token_hex(16))')}
if [ ! -f "$keystore" ]; then
  keytool -genkeypair -keystore "$keystore" -storepass:env WH_APK_KEY_PASS -keypass:env WH_APK_KEY_PASS \
    -alias shell -keyalg RSA -keysize 2048 -validity 30 -dname "CN=Wheelhouse test shell" >/dev/null 2>&1
fi
apksigner sign --ks "$keystore" --ks-pass env:WH_APK_KEY_PASS --ks-key-alias shell \
  --out "$out/wheelhouse-shell.apk" "$out/aligned.apk"

apksigner verify "$out/wheelhouse-shell.apk"
zipalign -c -p 4 "$out/wheelhouse-shell.apk"
badging=$(aapt dump badging "$out/wheelhouse-shell.apk")
for want in "package: name='game.wheelhouse'" "sdkVersion:'24'" "native-code: 'arm64-v8a'" \
  "application-label:'Wheelhouse'" "launchable-activity: name='android.app.NativeActivity'" "uses-gl-es: '0x30000'"; do
  grep -qF "$want" <<<"$badging" || { echo "the package lacks $want" >&2; exit 1; }
done
python3 - "$out/wheelhouse-shell.apk" <<'PY' || { echo "the content is not packed as its list says" >&2; exit 1; }
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
listed = zipfile.ZipFile(sys.argv[1]).read("assets/content/files.txt").decode().splitlines()[1:]
packed = {n[len("assets/content/"):] for n in names if n.startswith("assets/content/")} - {"files.txt"}
sys.exit(0 if listed and set(listed) == packed and "scenes/GamePlay.json" in packed else 1)
PY
echo "android shell: $out/wheelhouse-shell.apk verified (its native library is a stand-in: $lib)"
