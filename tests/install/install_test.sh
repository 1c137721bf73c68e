#!/bin/sh
# Installs the built program into a temporary prefix and uses the installation from
# another directory: the program finds its catalogues and editions in the installed data
# folder, and the man pages render.
#   usage: install_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $1"
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for f in bin/starcodexarium bin/sxcatalog share/starcodexarium/catalogs/STAR1.CAT \
  share/starcodexarium/catalogs/RADIO1.CAT share/starcodexarium/catalogs/MESSIER.CAT \
  share/starcodexarium/editions/DE405.SXE share/man/man1/starcodexarium.1 share/man/man1/sxcatalog.1 \
  share/doc/starcodexarium/README.md share/doc/starcodexarium/DATA_SOURCES.md lib/starcodexarium/libsxdraw.so; do
  [ -f "$work/prefix/$f" ] || fail "the installation lacks $f"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "no working directory"
program="$work/prefix/bin/starcodexarium"
# Catalogue 2 (STAR1.CAT) from the installed data folder, then the almanac of 2027.
printf '\033[20~2\n\n\033[21~' | LC_ALL=C "$program" >out.txt 2>err.txt || fail "the installed program failed"
grep -q "Data for 200 objects now in memory." out.txt || fail "the installed program did not find STAR1.CAT"
printf '\033[21~' | LC_ALL=C "$program" --year 2027 >out.txt 2>err.txt || { cat err.txt; fail "--year 2027 failed"; }
grep -q "Starcodexarium for the year 2027" out.txt || fail "the installed program did not load the 2027 edition"
"$program" --editions | grep -q "^2058  DE405" || fail "--editions does not list 2058"
# The drawing module is found in the installed library folder: the pages as PDF.
"$program" almanac --start 2027-01-01 --format pdf --output pages.pdf 2>err.txt || { cat err.txt; fail "the installed program cannot draw"; }
head -c 5 pages.pdf | grep -q "%PDF-" || fail "the installed program wrote no PDF"
"$work/prefix/bin/sxcatalog" list "$work/prefix/share/starcodexarium/catalogs/MESSIER.CAT" | grep -q "^M 31" ||
  fail "the installed sxcatalog cannot list MESSIER.CAT"

if command -v man >/dev/null 2>&1; then
  for page in starcodexarium sxcatalog; do
    man -l "$work/prefix/share/man/man1/$page.1" >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page.1 failed"
    [ -s "$work/$page.err" ] && { cat "$work/$page.err"; fail "man -l $page.1 warned"; }
  done
  grep -q "EXIT STATUS" "$work/starcodexarium.txt" || fail "the man page lacks its exit statuses"
  grep -q "SX.DFT" "$work/starcodexarium.txt" || fail "the man page lacks the settings file"
else
  echo "man is not installed: the pages were installed but not rendered"
fi
echo PASS
