# Debian package helpers for the set-up scripts; source this file.

# Runs a command as root: directly when the script already is, else through sudo.
as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs those of the named packages that are not installed yet.
install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            "${missing[@]}"
    fi
}

# Makes apt-get source work for a package: adds the source entries (deb-src) of the configured
# Debian archive for this release, unless sources are configured already. Third-party
# repositories are left out, since they may publish no sources.
enable_debian_sources() {
    if apt-cache showsrc --only-source "$1" 2>/dev/null | grep -q '^Package:'; then
        return
    fi
    local codename stanzas lines
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    stanzas=$(debian_source_stanzas "$codename")
    lines=$(debian_source_lines "$codename")
    if [[ -z $stanzas && -z $lines ]]; then
        echo "No Debian archive for $codename is configured in /etc/apt; cannot fetch sources" >&2
        return 1
    fi
    echo "Enabling the Debian source entries (deb-src) for $codename"
    if [[ -n $stanzas ]]; then
        printf '%s\n' "$stanzas" | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    fi
    if [[ -n $lines ]]; then
        printf '%s\n' "$lines" | as_root tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    as_root apt-get update
}

# deb-src stanzas for the deb822 entries (*.sources) that serve the release itself and are signed
# by Debian's archive key or not signed at all.
debian_source_stanzas() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -e $file ]] || continue
        awk -v codename="$1" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " codename " ") &&
                    (signed == "" || signed ~ /debian-archive-keyring/)) {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " codename
                    print "Components: " components
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
                types = uris = suites = components = signed = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            {
                key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
                if (key == "Types") types = $0
                else if (key == "URIs") uris = $0
                else if (key == "Suites") suites = $0
                else if (key == "Components") components = $0
                else if (key == "Signed-By") signed = $0
            }
            END { flush() }' "$file"
    done
}

# deb-src lines for the one-line entries (sources.list, *.list) of a Debian archive (a URI ending
# in /debian) that serve the release itself, under the same signing rule.
debian_source_lines() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -e $file ]] || continue
        awk -v codename="$1" '
            $1 == "deb" {
                uri = 2
                options = ""
                if ($2 ~ /^\[/) {
                    do options = options " " $uri; while ($(uri++) !~ /\]$/)
                }
                if ($uri !~ /\/debian\/?$/ || $(uri + 1) != codename) next
                if (options ~ /signed-by=/ && options !~ /debian-archive-keyring/) next
                $1 = "deb-src"
                print
            }' "$file"
    done
}
