# Sourced by the build scripts: fetches Debian's source package of a library at the very
# version of its native binary package, unpacked into a folder of the caller's.
#
#   debian_source SOURCE BINARY DIR [TAG]
#
# prints the unpacked source folder (DIR/SOURCE-UPSTREAMVERSION/). SOURCE is the source
# package (freetype, libpng1.6), BINARY the installed binary package whose version is
# taken (libfreetype6, libpng16-16). A folder already there from the same version is
# reused (DIR/SOURCE.version records it). TAG names the caller in messages. Where apt's
# sources name binary packages only, the same archives are added as source entries.
# When the archive no longer has that very version (a security update replaced it), the
# newest source of the same upstream version is taken, and a line says so. One fetch at
# a time on the machine (a lock in /tmp): builds that run side by side share the apt
# sources and may share DIR.

debian_source() {
  (
    flock 9
    debian_source_fetch "$@"
  ) 9>/tmp/bgi-debian-source.lock
}

debian_source_fetch() {
  local source="$1" binary="$2" dir="$3" tag="${4:-debian-source}"
  local as_root=()
  ((EUID == 0)) || as_root=(sudo)
  local version installed
  installed="$(dpkg-query -W -f='${Version}' "$binary")"
  version="$installed"
  local found
  found="$(find "$dir" -maxdepth 1 -type d -name "$source-[0-9]*" 2>/dev/null | head -n 1)"
  if [[ -n "$found" && -f "$dir/$source.version" && "$(cat "$dir/$source.version")" == "$version" ]]; then
    echo "$found"
    return
  fi
  local list=/etc/apt/sources.list.d/bgi-web-deb-src.sources
  if ! apt-cache showsrc "$source" 2>/dev/null | grep '^Version: ' >/dev/null; then
    local added=0 f entries=""
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" && "$f" != "$list" ]] || continue
      grep -q '^Types: deb$' "$f" || continue
      entries+="$(sed 's/^Types: deb$/Types: deb-src/' "$f")"$'\n\n'
      added=1
    done
    [[ -n "$entries" ]] && printf '%s' "$entries" | "${as_root[@]}" tee "$list" >/dev/null
    if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
        "${as_root[@]}" tee /etc/apt/sources.list.d/bgi-web-deb-src.list >/dev/null
      added=1
    fi
    ((added)) || { echo "$tag: no apt sources to take a deb-src entry from" >&2; return 1; }
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update >/dev/null
  fi
  # The installed version first, then the others of the same upstream version, newest
  # first, until one downloads.
  local upstream="${installed%-*}" candidates
  candidates="$(apt-cache showsrc "$source" | sed -n 's/^Version: //p' |
    while read -r v; do [[ "${v%-*}" == "$upstream" && "$v" != "$installed" ]] && echo "$v"; done |
    sort -rV)"
  rm -rf "$dir/$source"-[0-9]* "$dir/${source}"_*
  mkdir -p "$dir"
  local got=0
  for version in "$installed" $candidates; do
    apt-get source --print-uris "$source=$version" >/dev/null 2>&1 || continue
    if (cd "$dir" && apt-get source -q "$source=$version" >&2); then
      got=1
      break
    fi
    rm -rf "$dir/$source"-[0-9]* "$dir/${source}"_*
  done
  ((got)) || { echo "$tag: no source package $source of $upstream could be fetched" >&2; return 1; }
  [[ "$version" == "$installed" ]] ||
    echo "$tag: $source $installed is gone from the archive; took $version (same upstream)" >&2
  echo "$installed" >"$dir/$source.version"
  find "$dir" -maxdepth 1 -type d -name "$source-[0-9]*" | head -n 1
}
