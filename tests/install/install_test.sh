#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the result.
# Usage: install_test.sh CMAKE BUILD_DIR GUI(1|0) APP_ID VERSION
# Exits 77 (skipped) after every other check passed when a validator the GUI
# files need is missing; 1 on the first failure.
set -uo pipefail
CMAKE="$1" BUILD="$2" GUI="$3" ID="$4" VERSION="$5"

fail() { echo "FAIL: $*" >&2; exit 1; }
missing_tools=()
have() { command -v "$1" >/dev/null 2>&1; }

P="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-install.XXXXXX")" || fail "no temporary folder"
trap 'rm -rf "$P"' EXIT
"$CMAKE" --install "$BUILD" --prefix "$P/usr" >"$P/install.log" 2>&1 \
  || { cat "$P/install.log" >&2; fail "cmake --install failed"; }
U="$P/usr"

# --- The command-line tool and its manual page, installed by every build.
[ -x "$U/bin/zorvane-cli" ] || fail "bin/zorvane-cli is not installed as an executable"
version="$("$U/bin/zorvane-cli" --version)" || fail "the installed zorvane-cli --version failed"
[ "$version" = "zorvane-cli $VERSION" ] || fail "installed zorvane-cli --version says '$version', not 'zorvane-cli $VERSION'"

# The licence and the notices of the libraries linked in, with every build.
for f in LICENSE NOTICES; do
  [ -n "$(find "$U/share/doc" -name "$f" -size +0 2>/dev/null)" ] || fail "no $f under share/doc"
done

MAN="$U/share/man/man1/zorvane-cli.1"
[ -f "$MAN" ] || fail "share/man/man1/zorvane-cli.1 is not installed"
grep -q "^\.TH ZORVANE-CLI 1 .*\"Zorvane Formula $VERSION\"" "$MAN" \
  || fail "the manual page's .TH line does not name version $VERSION"

# The page renders without warnings, where a formatter is there to say so.
if have groff; then
  warnings="$(groff -man -Tutf8 -ww -z "$MAN" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
elif have man; then
  warnings="$(MANWIDTH=80 man -l "$MAN" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
else
  echo "note: neither groff nor man is installed; the page's rendering is not checked"
fi

# Every command, option and table format that the installed program's --help
# names appears in the page (read as text: \- is -, font changes dropped).
help="$("$U/bin/zorvane-cli" --help)" || fail "zorvane-cli --help failed"
page="$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$MAN")"
commands="$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/p' | grep -oE '^  [a-z]+' | tr -d ' ')"
[ -n "$commands" ] || fail "found no commands in zorvane-cli --help"
# The first word of each .TP tag line: the page's commands and options.
tags="$(printf '%s\n' "$page" | awk 'prev == ".TP" { l = $0; sub(/^\.B[IR]? /, "", l); gsub(/"/, "", l); split(l, w, " "); print w[1] } { prev = $0 }')"
for c in $commands; do
  grep -qxF -- "$c" <<<"$tags" \
    || fail "the manual page has no entry for the command '$c' of zorvane-cli --help"
done
options="$(printf '%s\n' "$help" | grep -oE '(^|[][ (|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)"
[ -n "$options" ] || fail "found no options in zorvane-cli --help"
for o in $options; do
  grep -qwF -- "$o" <<<"$page" \
    || fail "the manual page does not mention the option '$o' of zorvane-cli --help"
done
# The table formats, listed either as "--format a|b|c" or as "format F: a, b or c".
flat="$(tr -s ' \n' '  ' <<<"$help")"
formats="$( { grep -oE -- '--format [a-z]+(\|[a-z]+)+' <<<"$flat" | cut -d' ' -f2 | tr '|' '\n'
              grep -oE 'format [A-Z]+: [a-z]+(, [a-z]+)*( or [a-z]+)?' <<<"$flat" | cut -d: -f2 | tr ', ' '\n\n' | grep -vx 'or'
            } | grep -v '^$' | sort -u)"
if grep -qF -- '--format' <<<"$help"; then
  [ -n "$formats" ] || fail "zorvane-cli --help has --format, but this test finds no list of formats in it"
fi
for f in $formats; do
  grep -qwF -- "$f" <<<"$page" || fail "the manual page does not mention the table format '$f'"
done

gui_files=(
  "bin/zorvane"
  "share/applications/$ID.desktop"
  "share/mime/packages/$ID.xml"
  "share/metainfo/$ID.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$ID.svg"
)
sizes=(16 32 48 64 128 256)
for s in "${sizes[@]}"; do gui_files+=("share/icons/hicolor/${s}x${s}/apps/$ID.png"); done

if [ "$GUI" != 1 ]; then
  # Without the GUI nothing of the window program is installed.
  for f in "${gui_files[@]}"; do
    [ ! -e "$U/$f" ] || fail "$f is installed by a build without the GUI"
  done
  echo "ok: zorvane-cli and its manual page, and nothing of the GUI"
  exit 0
fi

for f in "${gui_files[@]}"; do
  [ -s "$U/$f" ] || fail "$f is not installed"
done
[ -x "$U/bin/zorvane" ] || fail "bin/zorvane is not executable"

# --- Icons: each PNG is the size its folder says (width and height from the
# IHDR chunk, bytes 16 to 23), and the SVG parses.
for s in "${sizes[@]}"; do
  png="$U/share/icons/hicolor/${s}x${s}/apps/$ID.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
  [ "$dims" = "${s}x${s}" ] || fail "$png is $dims pixels, not ${s}x${s}"
done

# --- The desktop entry: valid, and its keys tie to the other installed files.
D="$U/share/applications/$ID.desktop"
if have desktop-file-validate; then
  desktop-file-validate "$D" || fail "desktop-file-validate rejects $ID.desktop"
else
  missing_tools+=(desktop-file-validate)
fi
key() { sed -n "s/^$1=//p" "$D"; }
[ "$(key Exec)" = "zorvane %f" ] || fail "Exec is '$(key Exec)', not 'zorvane %f'"
[ "$(key Name)" = "Zorvane Formula" ] || fail "Name is '$(key Name)'"
[ -n "$(key Comment)" ] || fail "the desktop entry has no Comment"
[ "$(key Categories)" = "Education;Science;Math;" ] || fail "Categories is '$(key Categories)'"
[ "$(key Icon)" = "$ID" ] || fail "Icon is '$(key Icon)', not the application id $ID"
mimetype="$(key MimeType)"
[ "$mimetype" = "application/x-zorvane-formula;" ] || fail "MimeType is '$mimetype'"

# --- The file type: well-formed, and once compiled into a MIME database
# *.zvf names the desktop entry's type, by its name alone (no magic).
M="$U/share/mime/packages/$ID.xml"
if have xmllint; then
  xmllint --noout "$M" || fail "$ID.xml is not well-formed XML"
else
  echo "note: xmllint is not installed; the MIME XML's form is checked only by update-mime-database"
fi
grep -q '<magic' "$M" && fail "the MIME type has a magic rule; a .zvf file is known by its name"
if have update-mime-database; then
  cp -r "$U/share/mime" "$P/mime"
  update-mime-database "$P/mime" >/dev/null 2>&1 || fail "update-mime-database rejects $ID.xml"
  grep -qxF "50:${mimetype%;}:*.zvf" "$P/mime/globs2" \
    || fail "the compiled MIME database does not map *.zvf to ${mimetype%;}"
else
  echo "note: update-mime-database is not installed; the glob is not compiled"
fi

# --- The metainfo: valid offline, launches the installed desktop entry, and
# its newest release is the program's version.
A="$U/share/metainfo/$ID.metainfo.xml"
if have appstreamcli; then
  appstreamcli validate --no-net "$A" || fail "appstreamcli rejects $ID.metainfo.xml"
else
  missing_tools+=(appstreamcli)
fi
grep -qF "<id>$ID</id>" "$A" || fail "the metainfo's id is not $ID"
grep -qF "<project_license>MIT</project_license>" "$A" || fail "the metainfo does not name the MIT licence"
grep -qF "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$A" \
  || fail "the metainfo does not launch $ID.desktop"
grep -qF "<mediatype>${mimetype%;}</mediatype>" "$A" || fail "the metainfo does not provide ${mimetype%;}"
newest="$(grep -oE '<release [^>]*version="[^"]+"' "$A" | head -n1 | sed 's/.*version="//; s/"$//')"
[ "$newest" = "$VERSION" ] || fail "the metainfo's newest release is '$newest', not $VERSION"

if [ ${#missing_tools[@]} -gt 0 ]; then
  echo "SKIP: not installed: ${missing_tools[*]} (Debian: desktop-file-utils, appstream)"
  exit 77
fi
echo "ok: every installed file checked"
