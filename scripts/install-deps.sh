#!/bin/sh
# Installs every Debian package that the build, the tests and the test oracles need.
# Idempotent: apt-get runs only when something is missing.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
zlib1g zlib1g-dev
libpng-dev libjpeg-dev libtiff-dev libgif-dev
libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
libzxing-dev zxing-cpp-tools zint libzint-dev
ghostscript qpdf poppler-utils
clang libclang-rt-14-dev
groff-base groff enscript a2ps locales
libqrencode-dev libdmtx-dev barcode libdeflate-dev
"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    echo "Installing:$missing"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi
