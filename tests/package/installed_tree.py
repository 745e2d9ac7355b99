#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the Debian package and runs what it installs, from an unpacked copy.

    installed_tree.py PACKAGE.deb SOURCE_ROOT

The package is unpacked into a scratch root. The installed programs run from
there with a clean environment (no LD_LIBRARY_PATH, a PATH of the root's
/usr/bin and the system's folders, the scratch folder as working and home
folder), so nothing of the build tree can be found. Checked:

package   lintian finds no error or warning; apt can resolve its dependencies;
          the change log and the AppStream release name the package version
data      the installed desktop entry and AppStream file validate; every
          command and option that the programs' --help lists is in their
          manual pages
          the file types are installed, the PNG icons of 16 to 256 pixels lie
          beside the SVG
libraries ldd resolves every library of every installed binary; the playback
          and timer libraries come from the root's /usr/lib/<triplet>/ondrix,
          through the programs' run path; every other library belongs to a
          package that the package's dependencies bring
run       ondrix-cli new, syx and mid write what they should; ondrix
          --screenshot draws the window offscreen; --version of both programs
          and ondrix --help answer without a display

Prints one line per problem and exits 1 when there is any.
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PRIVATE_LIBS = ["libseqplay.so", "libondrix_mmtimer.so"]
SETUP_FILE_SIZE = 8672
SYX_START, SYX_END = 0xF0, 0xF7
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Checks:
    def __init__(self, deb: Path, source: Path, root: Path, scratch: Path) -> None:
        self.deb, self.source, self.root, self.scratch = deb, source, root, scratch
        self.bin = root / "usr" / "bin"
        private = sorted(root.glob("usr/lib/*/ondrix"))
        self.private = private[0] if private else root / "usr/lib/MISSING/ondrix"
        self.problems: list[str] = []
        self.version = run(["dpkg-deb", "-f", str(deb), "Version"]).stdout.strip()

    def fail(self, text: str) -> None:
        if text not in self.problems:
            self.problems.append(text)

    def env(self, **extra: str) -> dict[str, str]:
        home = self.scratch / "home"
        home.mkdir(exist_ok=True)
        env = {"PATH": f"{self.bin}:/usr/bin:/bin", "HOME": str(home), "LC_ALL": "C.UTF-8",
               "XDG_RUNTIME_DIR": str(self.scratch / "runtime")}
        env.update(extra)
        return env

    def installed(self, *args: str, **extra: str) -> subprocess.CompletedProcess:
        """Runs an installed program, found through PATH, in the scratch folder."""
        return run(list(args), env=self.env(**extra), cwd=self.scratch)


def run(args: list[str], **kw) -> subprocess.CompletedProcess:
    return subprocess.run(args, capture_output=True, text=True, **kw)


# ---- package ----------------------------------------------------------------

def check_package(c: Checks) -> None:
    lint = run(["lintian", "--fail-on", "error,warning", str(c.deb)])
    if lint.returncode != 0:
        c.fail("lintian:\n" + lint.stdout + lint.stderr)
    # As root a simulated install resolves the dependencies against the
    # package lists, without changing the system.
    if os.geteuid() == 0:
        apt = run(["apt-get", "install", "--simulate", "--no-install-recommends", str(c.deb)])
        if apt.returncode != 0 or not re.search(r"^Inst ondrix ", apt.stdout, re.M):
            c.fail("apt cannot install the package:\n" + apt.stdout + apt.stderr)

    doc = c.root / "usr/share/doc/ondrix"
    first = gzip.open(doc / "changelog.gz", "rt").readline()
    m = re.match(r"ondrix \(([^)]+)\)", first)
    if not m or m.group(1) != c.version:
        c.fail(f"changelog: the newest entry is not {c.version}: {first.strip()}")
    metainfo = next((c.root / "usr/share/metainfo").glob("*.metainfo.xml"))
    releases = [r.get("version") for r in ET.parse(metainfo).getroot().iter("release")]
    if not releases or releases[0] != c.version:
        c.fail(f"{metainfo.name}: the newest release is {releases[:1]}, not {c.version}")


# ---- data -------------------------------------------------------------------

def check_data(c: Checks) -> None:
    for path in (c.root / "usr/share/metainfo").glob("*.xml"):
        v = run(["appstreamcli", "validate", "--no-net", "--pedantic", str(path)])
        if v.returncode != 0 or re.search(r"^[EW]:", v.stdout, re.M):
            c.fail(f"appstreamcli validate {path.name}:\n{v.stdout}{v.stderr}")
    for path in (c.root / "usr/share/applications").glob("*.desktop"):
        v = run(["desktop-file-validate", str(path)])
        if v.returncode != 0 or v.stdout.strip():
            c.fail(f"desktop-file-validate {path.name}:\n{v.stdout}{v.stderr}")

    # What the AppStream data and the desktop entry name is installed.
    for path in (c.root / "usr/share/metainfo").glob("*.xml"):
        component = ET.parse(path).getroot()
        for launchable in component.iter("launchable"):
            if not (c.root / "usr/share/applications" / launchable.text).exists():
                c.fail(f"{path.name}: launches {launchable.text}, which is not installed")
        for binary in component.iter("binary"):
            if not (c.bin / binary.text).exists():
                c.fail(f"{path.name}: provides {binary.text}, which is not installed")
    for path in (c.root / "usr/share/applications").glob("*.desktop"):
        entry = dict(re.findall(r"^(\w+)=(.*)$", path.read_text(), re.M))
        if not (c.bin / entry.get("Exec", "").split()[0]).exists():
            c.fail(f"{path.name}: Exec={entry.get('Exec')} is not installed")
        if not list((c.root / "usr/share/icons/hicolor").glob(f"*/apps/{entry.get('Icon')}.*")):
            c.fail(f"{path.name}: Icon={entry.get('Icon')} is not installed")
    mime = list((c.root / "usr/share/mime/packages").glob("*.xml"))
    if not mime:
        c.fail("no file types are installed in usr/share/mime/packages")
    for path in (c.root / "usr/share/applications").glob("*.desktop"):
        entry = dict(re.findall(r"^(\w+)=(.*)$", path.read_text(), re.M))
        types = "".join(p.read_text() for p in mime)
        for t in filter(None, entry.get("MimeType", "").split(";")):
            if t != "audio/midi" and f'type="{t}"' not in types:
                c.fail(f"{path.name}: MimeType {t} is not among the installed file types")
        if "%f" not in entry.get("Exec", "").split():
            c.fail(f"{path.name}: Exec does not take a file (%f)")
    for size in (16, 24, 32, 48, 64, 128, 256):
        png = c.root / f"usr/share/icons/hicolor/{size}x{size}/apps/ondrix.png"
        if not png.exists():
            c.fail(f"no {size}x{size} PNG icon")
        elif struct.unpack(">II", png.read_bytes()[16:24]) != (size, size):
            c.fail(f"{png.name} of {size}x{size} has another size")
    # The program looks for its manual in share/doc/ondrix/manual beside its folder.
    if not (c.bin / "../share/doc/ondrix/manual/index.html").exists():
        c.fail("the manual is not installed where the program looks for it")

    man1 = c.root / "usr/share/man/man1"
    cli_page = man_text(man1 / "ondrix-cli.1.gz")
    main_help = c.installed("ondrix-cli", "--help").stdout
    listed = main_help.partition("Subcommands:")[2].partition("\n\n")[0]
    commands = re.findall(r"^\s{2}(\w+)\s{2,}", listed, re.M)
    if len(commands) < 2:
        c.fail(f"ondrix-cli --help lists no commands:\n{main_help}")
    documented = lambda text, page: re.search(rf"(^|\s){re.escape(text)}(\s|$)", page, re.M)
    for cmd in commands:
        if not re.search(rf"^\.TP\n\.B[IR]? {cmd}\b", cli_page, re.M):
            c.fail(f"ondrix-cli.1: no entry for the command {cmd}")
        cmd_help = c.installed("ondrix-cli", cmd, "--help").stdout
        for option in sorted(set(re.findall(r"--[a-z][a-z-]*", cmd_help))):
            if not documented(option, cli_page):
                c.fail(f"ondrix-cli.1: {cmd} {option} is not documented")
    for code in (0, 1, 2):
        if not re.search(rf"^\.B {code}$", section(cli_page, "EXIT STATUS"), re.M):
            c.fail(f"ondrix-cli.1: exit code {code} is not documented")

    program_page = man_text(man1 / "ondrix.1.gz")
    usage = c.installed("ondrix", "--help", QT_QPA_PLATFORM="offscreen").stdout
    for option in sorted(set(re.findall(r"--[a-z][a-z-]*", usage))):
        if not documented(option, program_page):
            c.fail(f"ondrix.1: {option} is not documented")
    for page, name in ((cli_page, "ondrix-cli.1"), (program_page, "ondrix.1")):
        for heading in ("EXIT STATUS", "ENVIRONMENT", "FILES"):
            if not section(page, heading):
                c.fail(f"{name}: no {heading} section")
        if "ONDRIX_MIDI_API" not in section(page, "ENVIRONMENT"):
            c.fail(f"{name}: ONDRIX_MIDI_API is not documented")
        if "ONDRIX.INI" not in section(page, "FILES"):
            c.fail(f"{name}: the configuration file is not documented")


def man_text(path: Path) -> str:
    """The manual page source with its escaped minus signs as plain hyphens."""
    return gzip.open(path, "rt").read().replace("\\-", "-")


def section(page: str, heading: str) -> str:
    m = re.search(rf"^\.SH {heading}\n(.*?)(?=^\.SH |\Z)", page, re.M | re.S)
    return m.group(1) if m else ""


# ---- libraries --------------------------------------------------------------

def check_libraries(c: Checks) -> None:
    programs = [p for p in sorted(c.bin.iterdir()) if p.read_bytes()[:4] == b"\x7fELF"]
    if {p.name for p in programs} != {"ondrix", "ondrix-cli"}:
        c.fail(f"usr/bin holds {[p.name for p in programs]}")
    libs = [p for p in sorted(c.private.glob("*")) if p.read_bytes()[:4] == b"\x7fELF"]
    if {p.name for p in libs} != set(PRIVATE_LIBS):
        c.fail(f"{c.private.relative_to(c.root)} holds {[p.name for p in libs]}")
    elves = programs + libs
    program_runpath = "$ORIGIN/" + os.path.relpath(c.private, c.bin)
    cached = run(["/sbin/ldconfig", "-p"]).stdout
    for lib in PRIVATE_LIBS:
        if lib in cached:
            c.fail(f"{lib} is in the system's library cache: the run path test would prove nothing")

    outside: set[str] = set()
    for elf in elves:
        if str(c.source).encode() in elf.read_bytes():
            c.fail(f"{elf.name}: names a path in the source or build tree ({c.source})")
        dynamic = run(["readelf", "-d", str(elf)]).stdout
        runpath = re.findall(r"\((?:RUNPATH|RPATH)\).*\[(.*)\]", dynamic)
        needs_private = set(re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic)) & set(PRIVATE_LIBS)
        wanted = [program_runpath] if elf in programs else ["$ORIGIN"]
        if needs_private and runpath != wanted:
            c.fail(f"{elf.name}: needs {sorted(needs_private)} but its run path is {runpath}")
        elif runpath not in ([], wanted):
            c.fail(f"{elf.name}: run path {runpath}, not {wanted[0]}")
        ldd = run(["ldd", str(elf)], env=c.env())
        for line in ldd.stdout.splitlines():
            m = re.match(r"\s*(\S+) => (.*) \(0x", line)
            if "not found" in line:
                c.fail(f"{elf.name}: {line.strip()}")
            elif m:
                name, where = m.group(1), m.group(2)
                if str(c.source) in where:
                    c.fail(f"{elf.name}: {name} from the source or build tree: {where}")
                elif name in PRIVATE_LIBS:
                    if Path(where).resolve() != (c.private / name).resolve():
                        c.fail(f"{elf.name}: {name} from {where}, not from the package")
                else:
                    outside.add(where)

    # The loader's own account: the playback library is found through the run path.
    trace = c.installed("ondrix-cli", "--help", LD_DEBUG="libs").stderr
    private = re.escape(str(c.bin / os.path.relpath(c.private, c.bin)))
    if not re.search(rf"trying file={private}/libseqplay\.so", trace):
        c.fail("ondrix-cli: the loader did not look for libseqplay.so in the package's folder")
    if not re.search(rf"search path={private}\s+\(RUNPATH from file ondrix-cli\)", trace):
        c.fail(f"ondrix-cli: the loader did not search the run path {program_runpath}")

    brought = dependency_closure(c)
    owners = owning_packages(outside)
    for lib in sorted(outside):
        if lib not in owners:
            c.fail(f"{lib}: no package owns it")
        elif owners[lib] not in brought:
            c.fail(f"{lib}: from {owners[lib]}, which the package's dependencies do not bring")


def owning_packages(libs: set[str]) -> dict[str, str]:
    """The package of each library, asked in one query. Debian 12 has merged
    /usr: a library may be listed under /lib but packaged under /usr/lib, or
    the other way round."""
    variants: dict[str, str] = {}
    for lib in libs:
        real = os.path.realpath(lib)
        for path in (lib, real, "/usr" + lib, "/usr" + real, lib.removeprefix("/usr"),
                     real.removeprefix("/usr")):
            variants.setdefault(path, lib)
    found = run(["dpkg-query", "-S", *variants]).stdout
    owners: dict[str, str] = {}
    for line in found.splitlines():
        packages, _, path = line.partition(": ")
        if path in variants:
            owners.setdefault(variants[path], packages.split(",")[0].split(":")[0].strip())
    return owners


def dependency_closure(c: Checks) -> set[str]:
    """Every installed package that the package's dependencies reach,
    alternatives and provided names included."""
    def names(field: str) -> list[str]:
        return [re.split(r"[\s:(]", alt.strip())[0] for alt in re.split(r"[,|]", field)
                if alt.strip()]

    relations: dict[str, list[str]] = {}
    listing = run(["dpkg-query", "-W", "-f", "${Package}\t${Depends},${Pre-Depends}\t${Provides}\n"])
    for line in listing.stdout.splitlines():
        pkg, deps, provides = line.split("\t")
        relations.setdefault(pkg, []).extend(names(deps))
        for virtual in names(provides):
            relations.setdefault(virtual, []).append(pkg)
    todo = [n for field in ("Depends", "Pre-Depends")
            for n in names(run(["dpkg-deb", "-f", str(c.deb), field]).stdout)]
    seen: set[str] = set()
    while todo:
        pkg = todo.pop()
        if pkg not in seen:
            seen.add(pkg)
            todo.extend(relations.get(pkg, []))
    return seen


# ---- run --------------------------------------------------------------------

def check_run(c: Checks) -> None:
    def cli(*args: str) -> bool:
        r = c.installed("ondrix-cli", *args)
        if r.returncode != 0:
            c.fail(f"ondrix-cli {' '.join(args)}: exit {r.returncode}\n{r.stderr}")
        return r.returncode == 0

    work = c.scratch
    if cli("new", "start.xgs", "--synth", "MU50"):
        size = (work / "start.xgs").stat().st_size
        if size != SETUP_FILE_SIZE:
            c.fail(f"new: {size} bytes, not {SETUP_FILE_SIZE}")
        if cli("syx", "start.xgs", "-o", "start.syx"):
            syx = (work / "start.syx").read_bytes()
            if len(syx) < 2 or syx[0] != SYX_START or syx[-1] != SYX_END:
                c.fail("syx: not a file of System Exclusive messages")
        if cli("mid", "start.xgs", "-o", "start.mid", "--format", "0"):
            mid = (work / "start.mid").read_bytes()
            if mid[:4] != b"MThd" or struct.unpack(">H", mid[8:10])[0] != 0:
                c.fail("mid: not a format 0 Standard MIDI File")

    # Without a display: no platform plugin is started for these.
    for program in ("ondrix", "ondrix-cli"):
        v = c.installed(program, "--version")
        if v.returncode != 0 or not v.stdout.startswith(f"{program} ") or \
                not all(lib in v.stdout for lib in ("Qt ", "RtMidi ", "JACK ")):
            c.fail(f"{program} --version: exit {v.returncode}\n{v.stdout}{v.stderr}")
    h = c.installed("ondrix", "--help")
    if h.returncode != 0 or "Usage" not in h.stdout:
        c.fail(f"ondrix --help without a display: exit {h.returncode}\n{h.stderr}")

    shot = c.installed("ondrix", "--screenshot", "shot.png", "--synth", "SW60",
                       QT_QPA_PLATFORM="offscreen")
    png = work / "shot.png"
    if shot.returncode != 0 or not png.exists():
        c.fail(f"ondrix --screenshot: exit {shot.returncode}\n{shot.stderr}")
    else:
        data = png.read_bytes()
        width, height = struct.unpack(">II", data[16:24])
        if data[:8] != PNG_SIGNATURE or width < 100 or height < 100:
            c.fail(f"ondrix --screenshot: not a picture of the window ({width}x{height})")


def main() -> int:
    deb, source = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    scratch = Path(tempfile.mkdtemp(prefix="ondrix-installed-"))
    try:
        root = scratch / "root"
        subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
        (scratch / "runtime").mkdir(mode=0o700)
        c = Checks(deb, source, root, scratch)
        for check in (check_package, check_data, check_libraries, check_run):
            check(c)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for p in c.problems:
        print(p)
    print(f"installed tree: {len(c.problems)} problem(s)")
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
