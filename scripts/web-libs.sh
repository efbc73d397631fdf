#!/usr/bin/env bash
# The C libraries of the browser build, compiled with emcc from Debian's source packages:
# SQLite, nettle (the HMAC, SHA-256 and DES parts), FreeType, HarfBuzz, libunibreak, libthai
# and libdatrie. The sources come through a deb-src list of our own, read into a cache of our
# own: the machine's apt sources and state are never touched. Everything lives in the cache
# (outside the clone), so a second build and a fresh clone reuse it.
#   scripts/web-libs.sh PREFIX-FILE   builds what is missing and writes the prefix's path
#                                     (include/ and lib/ under it) into PREFIX-FILE
#   TILERISE_WEB_CACHE=DIR            the cache (default: $XDG_CACHE_HOME/tilerise-web)
#   JOBS=N                            parallel compiles (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix_file=${1:?usage: web-libs.sh PREFIX-FILE}
cache=${TILERISE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tilerise-web}
jobs=${JOBS:-$(nproc)}

for tool in emcc emar apt-get dpkg-source tclsh cc make; do
    if ! command -v "$tool" >/dev/null; then
        echo "web-libs: $tool is missing (./scripts/deps.sh installs it)" >&2
        exit 1
    fi
done

# Emscripten's own cache: Debian's prebuilt system libraries, linked, never rebuilt into /usr.
em_root=$(em-config EMSCRIPTEN_ROOT)
em_version=$(cat "$em_root/emscripten-version.txt" | tr -d '"')
if [[ -z ${EM_CACHE:-} ]]; then
    export EM_CACHE=$cache/emcache-$em_version
    if [[ ! -f $EM_CACHE/seeded-from ]]; then
        rm -rf "$EM_CACHE"
        mkdir -p "$(dirname "$EM_CACHE")"
        cp -rs "$em_root/cache" "$EM_CACHE.tmp"
        rm -f "$EM_CACHE.tmp/cache.lock"
        touch "$EM_CACHE.tmp/cache.lock"
        echo "$em_version" >"$EM_CACHE.tmp/seeded-from"
        mv "$EM_CACHE.tmp" "$EM_CACHE"
    fi
fi

# The prefix is named after the toolchain and this script, so a change to either builds anew.
recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
prefix=$cache/libs-$em_version-$recipe
if [[ -f $prefix/done ]]; then
    echo "$prefix" >"$prefix_file"
    exit 0
fi

# --- Sources -----------------------------------------------------------------------------
# Debian 12's source packages. The archive drops a bookworm package's files once a newer
# upload replaces them on the mirror; such a package comes from the next release instead
# (same library, newer upstream), and the build says so.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" "$apt_dir/cache"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=$keyring] http://deb.debian.org/debian trixie main
EOF
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Cache::archives=$apt_dir/archives" -o Debug::NoLocking=1
    -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User="$(id -un)" -qq)
# The index is read once a day at most.
if [[ -z $(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null) ]]; then
    echo "web-libs: reading Debian's source index"
    apt-get "${apt_opts[@]}" update
fi

src_root=$cache/src
mkdir -p "$src_root"
# Fetches and unpacks one source package; sets $srcdir to its tree.
fetch() {
    local package=$1 release dsc dir
    for release in bookworm-security bookworm-updates bookworm trixie; do
        dsc=$(apt-get "${apt_opts[@]}" source --print-uris "$package/$release" 2>/dev/null |
            sed -n "s/^'[^']*' \\([^ ]*\\.dsc\\) .*/\\1/p" | head -n 1 || true)
        [[ -n $dsc ]] || continue
        dir=$src_root/${dsc%.dsc}
        if [[ ! -f $dir/.downloaded ]]; then
            rm -rf "$dir"
            mkdir -p "$dir"
            if ! (cd "$dir" && apt-get "${apt_opts[@]}" source --download-only \
                "$package/$release" >/dev/null 2>&1); then
                rm -rf "$dir"
                continue
            fi
            touch "$dir/.downloaded"
        fi
        if [[ ! -f $dir/.unpacked ]]; then
            rm -rf "$dir/tree"
            (cd "$dir" && dpkg-source --no-check -x "$dsc" tree >/dev/null)
            touch "$dir/.unpacked"
        fi
        [[ $release == trixie ]] && echo "web-libs: $package ${dsc%.dsc} (bookworm's files are gone from the mirror)"
        srcdir=$dir/tree
        return 0
    done
    echo "web-libs: cannot fetch the source package $package" >&2
    return 1
}

work=$prefix.tmp
rm -rf "$work"
mkdir -p "$work/include" "$work/lib" "$work/obj"
cflags=(-Oz -DNDEBUG -w)

# Compiles the given C sources (relative to dir) in parallel into lib/libNAME.a.
archive() {
    local name=$1 dir=$2
    shift 2
    local -a flags=() files=()
    while [[ $# -gt 0 && $1 != -- ]]; do flags+=("$1"); shift; done
    shift
    files=("$@")
    mkdir -p "$work/obj/$name"
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
        'f={}; emcc "$@" -c "'"$dir"'/$f" -o "'"$work/obj/$name"'/$(echo "$f" | tr / _).o"' _ \
        "${cflags[@]}" "${flags[@]}"
    emar rcs "$work/lib/lib$name.a" "$work/obj/$name"/*.o
}

start=$SECONDS

# SQLite: the amalgamation is generated from the source tree with the host's compiler and
# tclsh. No threads (the browser build has none), no WAL (its shared-memory index needs a
# real mmap; the journal stays a rollback journal), no extensions.
fetch sqlite3
(
    mkdir -p "$work/sqlite-host" && cd "$work/sqlite-host"
    "$srcdir/configure" --disable-tcl --disable-readline >/dev/null
    make -j"$jobs" sqlite3.c >/dev/null
)
cp "$work/sqlite-host/sqlite3.h" "$work/include/"
archive sqlite3 "$work/sqlite-host" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -- sqlite3.c

# nettle: only the parts the game calls (HMAC-SHA256, DES in CBC mode, the constant-time
# compare), from the plain C sources.
fetch nettle
mkdir -p "$work/nettle-conf" "$work/include/nettle"
: >"$work/nettle-conf/config.h"
sed -e 's/@MAJOR_VERSION@/3/;s/@MINOR_VERSION@/8/;s/@NETTLE_USE_MINI_GMP@/0/;s/@GMP_NUMB_BITS@/0/' \
    "$srcdir/version.h.in" >"$work/include/nettle/version.h"
for header in "$srcdir"/*.h; do
    case $(basename "$header") in *-internal.h | config.h | desCode.h | keymap.h | rotors.h) continue ;; esac
    cp "$header" "$work/include/nettle/"
done
archive nettle "$srcdir" -DHAVE_CONFIG_H -I"$work/nettle-conf" -I"$work/include/nettle" -- \
    hmac.c hmac-sha256.c sha256.c sha256-compress.c sha256-meta.c des.c cbc.c memxor.c memxor3.c \
    memeql-sec.c write-be32.c

# FreeType: the outline formats of our fonts (TrueType, CFF) with the smooth and SDF
# rasterisers; no compressed fonts, PNG glyphs, bitmap formats or hinting modules beyond
# what CFF links.
fetch freetype
mkdir -p "$work/freetype-conf/freetype/config"
cat >"$work/freetype-conf/freetype/config/tilerise-modules.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_sdf_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_bitmap_sdf_renderer_class )
EOF
cp -r "$srcdir/include/." "$work/include/"
# Options: no zlib (WOFF), bzip2, PNG, Brotli or HarfBuzz inside FreeType; the installed
# header says the same, so the game's code sees the library as it was built.
sed -i -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* no zlib */|' \
    -e 's|^#define FT_CONFIG_OPTION_USE_BZIP2|/* no bzip2 */|' \
    -e 's|^#define FT_CONFIG_OPTION_USE_PNG|/* no png */|' \
    -e 's|^#define FT_CONFIG_OPTION_USE_HARFBUZZ|/* no harfbuzz */|' \
    -e 's|^#define FT_CONFIG_OPTION_USE_BROTLI|/* no brotli */|' \
    "$work/include/freetype/config/ftoption.h"
ft_flags=(-DFT2_BUILD_LIBRARY -I"$work/freetype-conf" -I"$work/include"
    '-DFT_CONFIG_MODULES_H=<freetype/config/tilerise-modules.h>')
archive freetype "$srcdir" "${ft_flags[@]}" -- \
    src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c \
    src/base/ftbitmap.c src/base/ftmm.c src/base/ftglyph.c src/base/ftbbox.c \
    src/truetype/truetype.c src/cff/cff.c src/sfnt/sfnt.c src/psaux/psaux.c \
    src/pshinter/pshinter.c src/psnames/psnames.c src/smooth/smooth.c src/sdf/sdf.c
# The game's code sees the modules it was built with, too.
mkdir -p "$work/include/freetype/config"
cp "$work/freetype-conf/freetype/config/tilerise-modules.h" "$work/include/freetype/config/"

# HarfBuzz: its single-file build, on FreeType, without GLib, ICU, Cairo or threads.
fetch harfbuzz
for header in "$srcdir"/src/hb*.h; do cp "$header" "$work/include/"; done
mkdir -p "$work/include/harfbuzz"
cp "$srcdir"/src/hb*.h "$work/include/harfbuzz/"
cflags_cc=(-Oz -DNDEBUG -w -std=c++11 -fno-exceptions -fno-rtti)
mkdir -p "$work/obj/harfbuzz"
emcc "${cflags_cc[@]}" -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$srcdir/include" -I"$work/include" \
    -c "$srcdir/src/harfbuzz.cc" -o "$work/obj/harfbuzz/harfbuzz.o"
emar rcs "$work/lib/libharfbuzz.a" "$work/obj/harfbuzz/harfbuzz.o"

# libunibreak: line breaking.
fetch libunibreak
cp "$srcdir"/src/*.h "$work/include/"
mapfile -t unibreak_sources < <(cd "$srcdir/src" && ls -- *.c | grep -v -e tests -e filter_dup)
archive unibreak "$srcdir/src" -- "${unibreak_sources[@]}"

# libdatrie and libthai: Thai word breaks. The dictionary is Debian's libthai-data file,
# shipped with the game's data (DICT_DIR is where the game puts it).
fetch libdatrie
mkdir -p "$work/include/datrie" "$work/datrie-conf"
cp "$srcdir"/datrie/{alpha-map,trie,typedefs,triedefs}.h "$work/include/datrie/"
: >"$work/datrie-conf/config.h"
archive datrie "$srcdir/datrie" -DHAVE_CONFIG_H -I"$work/datrie-conf" -I"$srcdir" -- \
    alpha-map.c darray.c dstring.c fileutils.c tail.c trie-string.c trie.c
fetch libthai
mkdir -p "$work/include/thai"
cp "$srcdir"/include/thai/*.h "$work/include/thai/"
archive thai "$srcdir/src" -I"$srcdir/include" -I"$srcdir/src" -I"$work/include" \
    '-DDICT_DIR="/usr/share/libthai"' -DHAVE_CONFIG_H -I"$work/datrie-conf" -- \
    libthai.c thbrk/brk-common.c thbrk/brk-ctype.c thbrk/brk-maximal.c thbrk/thbrk.c \
    thctype/thctype.c thctype/wtt.c thstr/thstr.c thwbrk/thwbrk.c thwchar/thwchar.c \
    thwctype/thwctype.c thwstr/thwstr.c thcell/thcell.c

rm -rf "$work/obj" "$work/sqlite-host" "$work/nettle-conf"
touch "$work/done"
rm -rf "$prefix"
mv "$work" "$prefix"
# What an earlier recipe built, and the unpacked trees (the downloads stay for the next one).
for old in "$cache"/libs-*; do
    [[ $old == "$prefix" || $old == "$prefix".tmp ]] || rm -rf "$old"
done
for dir in "$src_root"/*/; do
    rm -rf "$dir/tree" "$dir/.unpacked"
done
echo "web-libs: built the C libraries in $((SECONDS - start))s into $prefix"
echo "$prefix" >"$prefix_file"
