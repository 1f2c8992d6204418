#!/bin/sh
# Installs the build into a fresh prefix, checks the layout, then builds the
# installed example against that prefix through pkg-config and through the
# CMake package and runs each build from a working directory that holds a
# decoy template.pdf: the document must come from the installed template.
# Arguments: cmake, build dir, scratch dir, this folder, libdir, docdir,
# datadir, C compiler, C++ compiler, sanitizer flags (may be empty).
set -eu

fail() { echo "FAIL: $*" >&2; exit 1; }

[ $# -eq 10 ] || fail "usage: $0 cmake build scratch here libdir docdir datadir cc cxx flags"
cmake=$1 build=$2 work=$3 here=$4 libdir=$5 docdir=$6 datadir=$7 cc=$8 cxx=$9
shift 9
flags=$1

# Only what this script made is removed again.
mkdir -p "$work"
rm -rf "$work/prefix" "$work/pkgconfig" "$work/cmake" "$work/pkgconfig.log" "$work/cmake.log"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install (see $work/install.log)"

for f in "$libdir/libzorvanta9.so" "$libdir/libzorvanta9.so.9" include/zorvanta.h \
         "$libdir/pkgconfig/zorvanta9.pc" "$libdir/cmake/zorvanta9/zorvanta9Config.cmake" \
         "$libdir/cmake/zorvanta9/zorvanta9ConfigVersion.cmake" "$datadir/template.pdf" \
         "$docdir/example.c" bin/zorvanta bin/zorvanta.conf; do
    [ -e "$prefix/$f" ] || fail "$f not installed"
done
[ ! -e "$prefix/$libdir/template.pdf" ] || fail "a template in the library directory"
grep -q "^prefix=$prefix\$" "$prefix/$libdir/pkgconfig/zorvanta9.pc" || fail "pkg-config prefix"

link_cxx=OFF
[ -z "$flags" ] || link_cxx=ON
for way in pkgconfig cmake; do
    out=$work/$way
    if [ "$way" = pkgconfig ]; then
        env="PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig"
        find=""
    else
        env="PKG_CONFIG_PATH="
        find="-DCMAKE_PREFIX_PATH=$prefix"
    fi
    # shellcheck disable=SC2086
    env $env "$cmake" -S "$here" -B "$out/build" -G Ninja -DZV_FIND=$way $find \
        -DZV_EXAMPLE="$prefix/$docdir/example.c" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DZV_LINK_CXX=$link_cxx \
        >"$out.log" 2>&1 || fail "$way: configure (see $out.log)"
    "$cmake" --build "$out/build" >>"$out.log" 2>&1 || fail "$way: build (see $out.log)"

    # Another working directory, with a file where a template might be looked for.
    mkdir -p "$out/run"
    echo "not a PDF template" >"$out/run/template.pdf"
    (cd "$out/run" && ../build/example barcode.pdf) >>"$out.log" 2>&1 || fail "$way: run (see $out.log)"
    qpdf --check "$out/run/barcode.pdf" >>"$out.log" 2>&1 || fail "$way: qpdf --check (see $out.log)"
    # The installed library, not the one of the build tree.
    ldd "$out/build/example" | grep -q "$prefix/$libdir/libzorvanta9.so.9" || fail "$way: linked to another library"
    echo "$way: ok"
done
