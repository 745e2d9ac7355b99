#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the files installed beside the program: the HTML manual, the
desktop entry and the icon.

    check_resources.py SOURCE_ROOT links|menus|wording|desktop|mime|icon|license
    check_resources.py SOURCE_ROOT cli ONDRIX_CLI

links    every link and anchor inside the manual resolves, nothing is loaded
         from outside it, every page can be reached from the contents
menus    every menu command appears in the manual exactly as the menus show it:
         the typed list below, and every entry of the program's command table
         (src/app/MenuCommands.cpp), so that a new command cannot go
         undescribed
cli      (with the path of ondrix-cli) every command and option its --help
         lists is named in the manual's page on it
wording  the manual speaks of the program only, not of documents behind it
desktop  the desktop entry has the keys the desktop needs to list and start us,
         opens a file given (%f), offers the file types of the MIME data and is
         named after the AppStream id
mime     the file types are valid shared-mime-info with a glob for each
icon     the icon is a self-contained SVG and matches what tools/gen_icon.py draws
license  every source file starts with the SPDX line of GPL-3.0-or-later; the
         Debian copyright file and the AppStream data name the same licence

Prints one line per problem and exits 1 when there is any.
"""

import html
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import urlsplit, unquote

# The menu commands as the menus show them: the texts of the command table
# with their mnemonic ampersands removed (the letter is underlined instead).
# Typed from the command table, not taken from the program's code.
MENU_TEXTS = [
    "Save",
    "Save As...",
    "Load Editor File...",
    "Compare With File...",
    "Merge Midi",
    "Clear Midi",
    "Exit",
    "Undo",
    "Redo",
    "Copy",
    "Paste",
    "Compare With Saved",
    "Save Midi Files",
    "Setup Midi",
    "Save SYX",
    "Select Synth...",
    "SW Mixer",
    "Built-in Synth...",
    "Refresh Synth",
    "Play Midi",
    "Stop Midi",
    "Reset All",
    "Ondrix Help",
    "About...",
    "Open Recent",
]


def table_menu_texts(root: Path) -> list[str]:
    """The texts of the program's command table, as the menus show them."""
    source = (root / "src" / "app" / "MenuCommands.cpp").read_text(encoding="utf-8")
    texts = []
    for text in re.findall(r'\{cmd::k\w+,\s*"([^"]*)"', source):
        texts.append(text.split("\\t")[0].replace("&", ""))
    return texts
# Shown at the right of "Exit" in the File menu.
ACCELERATOR_TEXTS = ["Alt+F4"]

VOID_TAGS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
             "meta", "source", "track", "wbr"}


class Page(HTMLParser):
    """What the checks need from one HTML page."""

    def __init__(self) -> None:
        super().__init__(convert_charrefs=True)
        self.ids: list[str] = []
        self.refs: list[tuple[str, str]] = []  # (tag, url)
        self.scripts = 0
        self.styles = 0
        self.ui_texts: list[str] = []  # texts shown as on screen (class ui)
        self.msg_texts: list[str] = []  # messages (class msg)
        self.text_parts: list[str] = []
        self._ui_stack: list[list[str]] = []  # open ui/msg elements, their text
        self._depth_of_ui: list[tuple[int, str]] = []
        self._depth = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.append(a["id"] or "")
        for key in ("href", "src"):
            if a.get(key) is not None:
                self.refs.append((tag, a[key]))
        if tag == "script":
            self.scripts += 1
        if tag == "style" or "style" in a:
            self.styles += 1
        if tag in VOID_TAGS:
            return
        self._depth += 1
        classes = (a.get("class") or "").split()
        for kind in ("ui", "msg"):
            if kind in classes:
                self._ui_stack.append([])
                self._depth_of_ui.append((self._depth, kind))

    def handle_endtag(self, tag):
        if tag in VOID_TAGS:
            return
        while self._depth_of_ui and self._depth_of_ui[-1][0] == self._depth:
            _, kind = self._depth_of_ui.pop()
            text = "".join(self._ui_stack.pop())
            (self.ui_texts if kind == "ui" else self.msg_texts).append(text)
        self._depth -= 1

    def handle_data(self, data):
        self.text_parts.append(data)
        for texts in self._ui_stack:
            texts.append(data)

    def text(self) -> str:
        return re.sub(r"\s+", " ", html.unescape(" ".join(self.text_parts)))


def parse_pages(manual: Path) -> dict[str, Page]:
    pages = {}
    for path in sorted(manual.glob("*.html")):
        page = Page()
        page.feed(path.read_text(encoding="utf-8"))
        page.close()
        pages[path.name] = page
    return pages


def check_links(root: Path) -> list[str]:
    manual = root / "resources" / "manual"
    pages = parse_pages(manual)
    problems = []
    if "index.html" not in pages:
        return [f"{manual}: no index.html"]

    for name, page in pages.items():
        seen = set()
        for i in page.ids:
            if i in seen:
                problems.append(f"{name}: id '{i}' is used twice")
            seen.add(i)
        if page.scripts:
            problems.append(f"{name}: has a script")
        if page.styles:
            problems.append(f"{name}: has inline style; styles belong in manual.css")

    links: dict[str, set[str]] = {name: set() for name in pages}
    for name, page in pages.items():
        for tag, url in page.refs:
            parts = urlsplit(url)
            if parts.scheme or parts.netloc or url.startswith("//"):
                problems.append(f"{name}: <{tag}> points outside the manual: {url}")
                continue
            target = unquote(parts.path) or name
            if "/" in target or "\\" in target:
                problems.append(f"{name}: <{tag}> leaves the manual folder: {url}")
                continue
            if not (manual / target).is_file():
                problems.append(f"{name}: <{tag}> to a missing file: {url}")
                continue
            if target in pages:
                links[name].add(target)
                if parts.fragment and parts.fragment not in pages[target].ids:
                    problems.append(f"{name}: link to a missing anchor: {url}")
            elif parts.fragment:
                problems.append(f"{name}: anchor into a file that is not a page: {url}")

    reached, todo = {"index.html"}, ["index.html"]
    while todo:
        for nxt in links[todo.pop()]:
            if nxt not in reached:
                reached.add(nxt)
                todo.append(nxt)
    for name in sorted(set(pages) - reached):
        problems.append(f"{name}: cannot be reached from index.html")

    css = manual / "manual.css"
    if not css.is_file():
        problems.append("manual.css is missing")
    elif re.search(r"@import|url\(", css.read_text(encoding="utf-8")):
        problems.append("manual.css loads something from outside")
    for other in sorted(manual.iterdir()):
        if other.suffix not in (".html", ".css"):
            problems.append(f"{other.name}: not part of the manual (only .html and .css are installed)")
    return problems


def check_menus(root: Path) -> list[str]:
    pages = parse_pages(root / "resources" / "manual")
    ui_texts = {t for page in pages.values() for t in page.ui_texts}
    all_text = " ".join(page.text() for page in pages.values())
    problems = []
    table = table_menu_texts(root)
    if len(table) < 20:
        problems.append(f"the command table gave only {len(table)} texts: the pattern is stale")
    for text in table:
        if text not in MENU_TEXTS:
            MENU_TEXTS.append(text)
    for text in MENU_TEXTS:
        if text not in ui_texts:
            problems.append(f"menu command not shown as on screen: {text!r}")
    for text in ACCELERATOR_TEXTS:
        if text not in all_text:
            problems.append(f"accelerator not mentioned: {text!r}")
    # On-screen texts keep their spaces as they are (" 16" is not "16"), so a
    # line break in the page source would show as one.
    for name, page in pages.items():
        for text in page.ui_texts + page.msg_texts:
            if "\n" in text:
                problems.append(f"{name}: on-screen text broken over lines: {text!r}")
    menus = pages.get("menus.html")
    if menus is None:
        problems.append("menus.html is missing")
    else:
        for text in MENU_TEXTS:
            if text not in menus.ui_texts:
                problems.append(f"menus.html does not describe {text!r}")
    return problems


APPSTREAM = "io.github.ondrix.ondrix"
MIME_NS = "{http://www.freedesktop.org/standards/shared-mime-info}"
SPDX_LINE = "SPDX-License-Identifier: GPL-3.0-or-later"
LICENSE = "GPL-3.0-or-later"


def appstream_id(root: Path) -> str:
    metainfo = root / "resources" / f"{APPSTREAM}.metainfo.xml"
    return ET.parse(metainfo).getroot().findtext("id") or ""


def mime_types(root: Path) -> dict[str, list[str]]:
    """Each type of the MIME data with its glob patterns."""
    tree = ET.parse(root / "resources" / f"{APPSTREAM}.mime.xml")
    return {t.get("type"): [g.get("pattern") for g in t.iter(MIME_NS + "glob")]
            for t in tree.getroot().iter(MIME_NS + "mime-type")}


def check_desktop(root: Path) -> list[str]:
    path = root / "resources" / f"{appstream_id(root)}.desktop"
    if not path.is_file():
        return [f"no desktop entry named after the AppStream id: {path.name}"]
    lines = path.read_text(encoding="utf-8").splitlines()
    problems = []
    if not lines or lines[0] != "[Desktop Entry]":
        problems.append("the first line is not [Desktop Entry]")
    keys = {}
    for line in lines[1:]:
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            break
        key, sep, value = line.partition("=")
        if not sep:
            problems.append(f"not a key=value line: {line!r}")
            continue
        if key in keys:
            problems.append(f"key {key} given twice")
        keys[key] = value
    expected = {"Type": "Application", "Name": "Ondrix", "Exec": "ondrix %f", "Icon": "ondrix"}
    for key, value in expected.items():
        if keys.get(key) != value:
            problems.append(f"{key} is {keys.get(key)!r}, expected {value!r}")
    if not keys.get("Comment"):
        problems.append("no Comment")
    categories = [c for c in keys.get("Categories", "").split(";") if c]
    for c in ("AudioVideo", "Audio", "Midi"):
        if c not in categories:
            problems.append(f"Categories lacks {c}")
    if not keys.get("Categories", "").endswith(";"):
        problems.append("Categories must end with ';'")
    offered = [t for t in keys.get("MimeType", "").split(";") if t]
    own = mime_types(root)
    for t in own:
        if t not in offered:
            problems.append(f"MimeType lacks {t}, a type of the MIME data")
    for t in offered:
        if t not in own and t != "audio/midi":
            problems.append(f"MimeType {t} is neither ours nor audio/midi")
    if "audio/midi" not in offered:
        problems.append("MimeType lacks audio/midi: MIDI files would not open")
    for a in (root / "resources").glob("*.desktop"):
        if a != path:
            problems.append(f"{a.name}: a second desktop entry")
    return problems


def check_mime(root: Path) -> list[str]:
    problems = []
    try:
        types = mime_types(root)
    except (ET.ParseError, OSError) as e:
        return [f"MIME data: {e}"]
    wanted = {"*.xgs", "*.xgp", "*.xgd", "*.syx"}
    globs = {g for patterns in types.values() for g in patterns}
    for g in sorted(wanted - globs):
        problems.append(f"no type has the glob {g}")
    for t, patterns in types.items():
        if not patterns:
            problems.append(f"{t}: no glob")
        if not re.fullmatch(r"[a-z]+/[a-z0-9.+-]+", t or ""):
            problems.append(f"{t!r}: not a media type name")
    return problems


def source_files(root: Path) -> list[Path]:
    """The files of the repository that are program or build source."""
    listed = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True,
                            text=True, check=True).stdout.split()
    out = []
    for name in listed:
        path = root / name
        if not path.is_file():
            continue
        if path.suffix in (".cpp", ".h", ".c", ".py", ".cmake", ".inc", ".in") or \
                path.name == "CMakeLists.txt":
            out.append(path)
        elif name.startswith(("scripts/", ".ci/", "bench/")) and not path.suffix:
            out.append(path)
    return out


def check_license(root: Path) -> list[str]:
    problems = []
    for path in source_files(root):
        head = path.read_text(encoding="utf-8", errors="replace").splitlines()[:3]
        if not any(SPDX_LINE in line for line in head):
            problems.append(f"{path.relative_to(root)}: no '{SPDX_LINE}' line at its head")
    if not (root / "LICENSE").is_file() or "GNU GENERAL PUBLIC LICENSE" not in \
            (root / "LICENSE").read_text(encoding="utf-8")[:200]:
        problems.append("LICENSE does not hold the GNU GPL")
    copyright = (root / "packaging" / "copyright").read_text(encoding="utf-8")
    if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                "copyright-format/1.0/"):
        problems.append("packaging/copyright is not in the machine-readable format")
    if not re.search(rf"^License: {re.escape(LICENSE)}$", copyright, re.M):
        problems.append(f"packaging/copyright does not name {LICENSE}")
    metainfo = ET.parse(root / "resources" / f"{APPSTREAM}.metainfo.xml").getroot()
    if metainfo.findtext("project_license") != LICENSE:
        problems.append(f"the AppStream data's project_license is not {LICENSE}")
    return problems


def check_icon(root: Path) -> list[str]:
    icon = root / "resources" / "icons" / "ondrix.svg"
    problems = []
    try:
        tree = ET.parse(icon)
    except (ET.ParseError, OSError) as e:
        return [f"{icon}: {e}"]
    svg = tree.getroot()
    if svg.tag != "{http://www.w3.org/2000/svg}svg":
        problems.append(f"root element is {svg.tag}, not svg")
    if "viewBox" not in svg.attrib:
        problems.append("no viewBox: the icon would not scale")
    for el in svg.iter():
        for key, value in el.attrib.items():
            if key.endswith("href") and not value.startswith("#"):
                problems.append(f"refers to something outside the icon: {value}")
        if el.tag.endswith("image"):
            problems.append("holds a picture; the icon is drawn from shapes")
    with tempfile.TemporaryDirectory() as tmp:
        fresh = Path(tmp) / "ondrix.svg"
        subprocess.run([sys.executable, str(root / "tools" / "gen_icon.py"), str(fresh)],
                       check=True)
        if fresh.read_bytes() != icon.read_bytes():
            problems.append("resources/icons/ondrix.svg differs from what tools/gen_icon.py "
                            "draws; run tools/gen_icon.py")
    return problems


def check_wording(root: Path) -> list[str]:
    # The manual is the program's own: it speaks of the program, not of the
    # documents it was built from.
    problems = []
    for name, page in parse_pages(root / "resources" / "manual").items():
        text = page.text()
        for pattern in (r"\bspec(ification)?s?\b", r"\bParts? \d+\.\d+"):
            for m in re.finditer(pattern, text, re.IGNORECASE):
                problems.append(f"{name}: mentions {m.group(0)!r}")
    return problems


def check_cli(root: Path, cli: str) -> list[str]:
    page = parse_pages(root / "resources" / "manual")["cli.html"]
    text = page.text()
    problems = []
    main_help = subprocess.run([cli, "--help"], capture_output=True, text=True).stdout
    listed = main_help.partition("Subcommands:")[2].partition("\n\n")[0]
    commands = re.findall(r"^\s{2}(\w+)\s{2,}", listed, re.M)
    if len(commands) < 5:
        return [f"ondrix-cli --help lists no commands:\n{main_help}"]
    options = set(re.findall(r"--[a-z][a-z-]*", main_help))
    for cmd in commands:
        if cmd not in page.ids or f"ondrix-cli {cmd}" not in text:
            problems.append(f"cli.html has no section (id {cmd!r}) showing ondrix-cli {cmd}")
        cmd_help = subprocess.run([cli, cmd, "--help"], capture_output=True, text=True).stdout
        for option in sorted(set(re.findall(r"--[a-z][a-z-]*", cmd_help))):
            if not re.search(rf"(^|[\s(\[]){re.escape(option)}\b", text):
                problems.append(f"cli.html does not name {cmd} {option}")
    for option in sorted(options):
        if not re.search(rf"(^|[\s(\[]){re.escape(option)}\b", text):
            problems.append(f"cli.html does not name {option}")
    return problems


CHECKS = {"links": check_links, "menus": check_menus, "wording": check_wording,
          "desktop": check_desktop, "mime": check_mime, "icon": check_icon,
          "license": check_license}


def main(argv: list[str]) -> int:
    if len(argv) == 4 and argv[2] == "cli":
        problems = check_cli(Path(argv[1]), argv[3])
    elif len(argv) != 3 or argv[2] not in CHECKS:
        print(f"usage: {argv[0]} SOURCE_ROOT {'|'.join(CHECKS)} | cli ONDRIX_CLI", file=sys.stderr)
        return 2
    else:
        problems = CHECKS[argv[2]](Path(argv[1]))
    for p in problems:
        print(p)
    print(f"{argv[2]}: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
