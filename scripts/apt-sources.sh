# The source-package entries setup.sh needs (sourced, not run). `apt-get source` needs deb-src
# entries for bookworm; the machine may keep its entries in /etc/apt/sources.list (one line an
# entry: a root made by debootstrap, an older install) or in deb822 files under
# sources.list.d/ (debian.sources on a newer install), may name its release "bookworm" or
# "stable", and may have deb-src entries already. An entry given twice makes every later
# `apt-get update` warn, so one is added only where none exists, from the machine's own mirror.
# Every function takes the root folder of the machine ("" for this one).

# apt_source_entries ROOT [SKIP]: every entry apt reads under ROOT/etc/apt (but the file SKIP),
# one a line: TYPE<tab>URI<tab>SUITE<tab>COMPONENTS<tab>SIGNED-BY (the last may be empty; a key
# given inline keeps its continuation lines, each after a \036, with \037 for a tab).
apt_source_entries() {
  local etc=$1/etc/apt skip=${2:-} files=() f
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$skip" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function emit(types, uris, suites, components, signedBy,   t, u, s, nt, nu, ns, ta, ua, sa) {
      nt = split(types, ta, " "); nu = split(uris, ua, " "); ns = split(suites, sa, " ")
      for (t = 1; t <= nt; ++t) for (u = 1; u <= nu; ++u) for (s = 1; s <= ns; ++s)
        printf "%s\t%s\t%s\t%s\t%s\n", ta[t], ua[u], sa[s], components, signedBy
    }
    function flush() {
      if (types != "" && enabled != "no") emit(types, uris, suites, components, signedBy)
      types = uris = suites = components = signedBy = enabled = field = ""
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    # One-line entries: TYPE [OPTIONS] URI SUITE COMPONENT...
    !deb822 {
      sub(/#.*/, "")
      if ($1 != "deb" && $1 != "deb-src") next
      options = ""
      if (match($0, /\[[^]]*\]/)) { options = substr($0, RSTART + 1, RLENGTH - 2); $0 = substr($0, 1, RSTART - 1) substr($0, RSTART + RLENGTH) }
      signed = ""
      if (match(options, /signed-by=[^ ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
      comps = $4; for (i = 5; i <= NF; ++i) comps = comps " " $i
      emit($1, $2, $3, comps, signed)
      next
    }
    # deb822 stanzas, separated by blank lines. Continuation lines are kept only for Signed-By (an
    # inline key): apt reads the deb and deb-src entries of a mirror and suite with one key, and
    # refuses every source list when the two give different ones.
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^[ \t]/ {
      if (field == "signed-by:") { line = $0; gsub(/\t/, "\037", line); signedBy = signedBy "\036" line }
      next
    }
    {
      field = tolower($1); value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      if (field == "types:") types = value
      else if (field == "uris:") uris = value
      else if (field == "suites:") suites = value
      else if (field == "components:") components = value
      else if (field == "signed-by:") signedBy = value
      else if (field == "enabled:") enabled = tolower(value)
    }
    END { flush() }
  ' "${files[@]}"
}

# deb_src_stanzas ROOT [SKIP]: deb822 deb-src stanzas for the machine's bookworm mirrors (one a
# mirror and key; Debian's public mirror when the machine names none), or nothing when a deb-src
# entry for bookworm exists already.
#
# A Debian 12 machine may name its release by the alias: "stable" is bookworm there, and
# "stable-updates", "stable-security" its companions. Those entries are the machine's mirror as
# much as "bookworm" ones; the stanzas keep the machine's spelling, so that sources come from the
# release its packages come from, and a deb-src entry for "stable" is one for bookworm. A mirror
# that names one release both ways gets it once, in the spelling it gives first.
deb_src_stanzas() {
  apt_source_entries "$@" | awk -F '\t' '
    function release(suite) {
      if (suite == "stable") return "bookworm"
      if (suite ~ /^stable-/) return "bookworm" substr(suite, 7)
      return suite
    }
    { r = release($3) }
    $1 == "deb-src" && r == "bookworm" { exists = 1 }
    $1 == "deb" && (r == "bookworm" || r ~ /^bookworm-/) {
      key = $2 "\t" $5
      if (!(key in suites)) { order[++n] = key; components[key] = $4 }
      if (!(($2, r) in named)) {
        named[$2, r] = 1
        suites[key] = suites[key] (suites[key] == "" ? "" : " ") $3
      }
    }
    END {
      if (exists) exit
      # No bookworm mirror among the entries: the public one.
      if (n == 0) { order[++n] = "http://deb.debian.org/debian\t/usr/share/keyrings/debian-archive-keyring.gpg"; suites[order[n]] = "bookworm bookworm-updates"; components[order[n]] = "main" }
      for (i = 1; i <= n; ++i) {
        split(order[i], part, "\t")
        printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", (i > 1 ? "\n" : ""), part[1], suites[order[i]], components[order[i]]
        if (part[2] != "") {
          signedBy = part[2]; gsub(/\036/, "\n", signedBy); gsub(/\037/, "\t", signedBy)
          printf "Signed-By:%s%s\n", (signedBy ~ /^\n/ ? "" : " "), signedBy
        }
      }
    }'
}

# sync_deb_src_entries ROOT: makes ROOT/etc/apt/sources.list.d/lumetra-deb-src.sources hold the
# stanzas the machine needs besides its own entries, or removes it when it needs none (a deb-src
# entry of the machine's own came after an earlier run). Prints "changed" when it wrote or removed
# the file, nothing when the file was right already; fails when it could do neither.
sync_deb_src_entries() {
  local file=$1/etc/apt/sources.list.d/lumetra-deb-src.sources stanzas
  stanzas=$(deb_src_stanzas "$1" "$file") || return 1
  if [ -z "$stanzas" ]; then
    [ -e "$file" ] || return 0
    rm -f "$file" || return 1
  else
    [ "$(cat "$file" 2>/dev/null)" != "$stanzas" ] || return 0
    printf '%s\n' "$stanzas" >"$file" || return 1
  fi
  echo changed
}
