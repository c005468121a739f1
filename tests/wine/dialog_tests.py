#!/usr/bin/env python3
"""The configuration dialog and the connection editor of the real gen_Sonvira.dll, opened by the
player's "configure" in sonvira-host.exe under Wine and driven by window messages (the host's
"dialog" actions). Run by ctest inside scripts/wine-env.sh (Xvfb, 24-bit screen).

  dialog_tests.py apply  --player DIR --artifacts DIR
      options changed, three connections added (HTTP Post, FTP, Local Save), one renamed, one
      removed, "Apply": the options file, its validity, the history files and the tray menu;
      a screenshot of every page and of the editor in each layout
  dialog_tests.py cancel --player DIR --artifacts DIR
      the same kind of edits, then Esc: no file changed
  dialog_tests.py failed-save --player DIR --artifacts DIR
      "Apply" cannot write the options file: the error shows and no file changed
  dialog_tests.py test-button --player DIR --artifacts DIR
      the editor's "Test" against the real HTTP receiver and FTP server: delivered, and refused,
      each said as it happened; no file but the delivered ones changed
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import player_run
from player_run import lay_out, run_host, windows_host

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "scenarios", "config")
DTD = os.path.join(player_run.SOURCE, "dist", "Plugins", "Sonvira", "dtd", "sonvira.dtd")
HISTORIES = {name: '<?xml version="1.0" encoding="UTF-8"?>\n<SVSongs><!-- %s --><Playing>0</Playing></SVSongs>\n' % name
             for name in ("Page.xml", "Old.xml")}
DEEP_BLUE = (30, 86, 160)  # the header band's left end

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)


def script(*steps):
    return "; ".join(steps)


def show(tag):
    # A screenshot is taken when the line comes; the dialog stays still meanwhile.
    return script("wait 0.3", "dialog show " + tag, "wait 0.6")


APPLY = script(
    "config", "wait 1", show("about"),
    "dialog tree Options", show("options"),
    "dialog click Notify song changes", "dialog click Retry failed deliveries", "dialog type Update after=7",
    "dialog tree Web services", "dialog click Large", "dialog type Access Key ID:=AKID-42", show("web-services"),
    "dialog tree Proxy settings", "dialog type Proxy Address=proxy.example.org", "dialog type Proxy Port=3128",
    "dialog type Proxy Username=listener", "dialog type Proxy Password=pr0xy", show("proxy-settings"),
    "dialog tree Connections", show("connections"),
    # "&New" with no type chosen: the editor shows the type list only and refuses to accept.
    "dialog click New", show("editor-no-type"),
    "dialog click Accept", show("warning"), "dialog click OK", "wait 0.3",
    "dialog pick HTTP Post", "dialog type Name:=Poster", "dialog type Url:=http://127.0.0.1:9/post",
    "dialog type Extra data:=key=1", "dialog type Song history:=4", "dialog type Update frequency:=2",
    "dialog click Audio only", show("editor-http-post"),
    # Nothing listens there: the test says why it could not deliver.
    "dialog click Test", "wait 0.5", show("test"), "dialog click OK", "wait 0.3",
    "dialog click Accept", "wait 0.5",
    "dialog popup New FTP", "wait 0.5", "dialog type Name:=Uploader", "dialog type Host:=127.0.0.1",
    "dialog type Folder:=/www", "dialog type File name:=now.xml", "dialog type Username:=me",
    "dialog type Password:=pw", "dialog click Use passive mode", "dialog click XML", "dialog type XSL file=sonvira.xsl",
    "dialog click All", show("editor-ftp"), "dialog key RETURN", "wait 0.5",
    "dialog popup New Local Save", "wait 0.5", "dialog type Name:=Disk", "dialog type Path:=@OUT@",
    "dialog type File name:=disk.html", "dialog pick template.html", "dialog click Video only",
    show("editor-local-save"), "dialog click Accept", "wait 0.5",
    "dialog row 0", "dialog click Edit", "wait 0.5", "dialog type Name:=Front", show("editor-edit"),
    "dialog click Accept", "wait 0.5",
    "dialog row 1", "dialog click Remove", show("confirm"), "dialog click Yes", "wait 0.5",
    show("connections-edited"),
    "dialog click Apply", "wait 1", "menu", "wait 0.5", "quit")

CANCEL = script(
    "config", "wait 1", "dialog tree Options", "dialog click Enabled", "dialog tree Connections",
    "dialog row 0", "dialog click Edit", "wait 0.5", "dialog type Name:=Renamed", "dialog click Accept", "wait 0.5",
    "dialog row 1", "dialog click Remove", "wait 0.5", "dialog click Yes", "wait 0.5",
    # "&New" by its access key; Esc leaves the editor without a connection.
    "dialog key ALT+N", "wait 0.5", "dialog show editor", "dialog pick Local Save", "dialog type Name:=Extra",
    "dialog key ESCAPE", "wait 0.5", "dialog show connections",
    "dialog key ESCAPE", "wait 1", "menu", "wait 0.5", "quit")

# The options file cannot be replaced: a folder stands where its new copy would be written.
FAILED_SAVE = script(
    "config", "wait 1", "dialog tree Options", "dialog click Enabled", "dialog click Apply", "wait 1",
    show("error"), "dialog click OK", "wait 1", "menu", "wait 0.5", "quit")


def flat(text):
    """The document without the layout whitespace between its elements."""
    return re.sub(r">\s+<", "><", text).strip()


def files(run):
    """The options file and the history files, as they are."""
    config = os.path.join(run, "Plugins", "Sonvira", "config", "sonvira.xml")
    connections = os.path.join(run, "Plugins", "Sonvira", "connections")
    with open(config, "rb") as f:
        state = {"sonvira.xml": f.read()}
    for name in os.listdir(connections):
        if not name.startswith("."):
            with open(os.path.join(connections, name), "rb") as f:
                state[name] = f.read()
    return state


def session(args, case, steps, prepare=None):
    base = os.path.join(args.artifacts, "screenshots", "dialogs", case)
    shutil.rmtree(base, ignore_errors=True)
    run = os.path.join(base, "player")
    out = player_run.windows_name(os.path.join(run, "out"))
    lay_out(run, {"folder": SCENARIO}, {"OUT": out})
    for name, text in HISTORIES.items():
        with open(os.path.join(run, "Plugins", "Sonvira", "connections", name), "w") as f:
            f.write(text)
    if prepare:
        prepare(run)
    before = files(run)
    shots, after = {}, {}

    def on_line(line):
        if line.startswith("dialog: "):
            shots[line[8:]] = os.path.join(base, line[8:] + ".png")
            subprocess.run(["import", "-window", "root", shots[line[8:]]], check=True)
        # The dialog has closed once the tray menu opens; the final pass of quit writes histories.
        if line.startswith("menu window at") and not after:
            after.update(files(run))

    status, lines = run_host([windows_host(run, args.player), "--playlist", os.path.join(run, "playlist.txt"),
                              "--script", steps.replace("@OUT@", out)], run, wine=True, on_line=on_line)
    check(status == 0, "the host ended with %s" % status)
    check(not [l for l in lines if l.startswith("dialog failed")], "actions failed: %s"
          % [l for l in lines if l.startswith("dialog failed")])
    check(bool(after), "the tray menu did not open after the dialog")
    return run, out, lines, before, after, shots


def shown(lines, tag):
    """The lines "dialog show TAG" printed: the window and its controls."""
    start = lines.index("dialog: " + tag) + 1 if "dialog: " + tag in lines else len(lines)
    end = start
    while end < len(lines) and lines[end].startswith(("window:", "control:")):
        end += 1
    return lines[start:end]


def mean_colour(shot, x, y, width, height):
    out = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-format",
                          "%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]", "info:"],
                         check=True, stdout=subprocess.PIPE).stdout.decode().split()
    return [float(v) for v in out]


def apply(args):
    run, out, lines, before, after, shots = session(args, "apply", APPLY)
    with open(os.path.join(SCENARIO, "expected.xml")) as f:
        expected = f.read().replace("@OUT@", out)
    written = after.get("sonvira.xml", b"").decode("utf-8")
    check(flat(written) == flat(expected), "the options file:\n%s\nexpected:\n%s" % (written, expected))
    check(written.startswith('<?xml version="1.0" encoding="UTF-8"?>'), "no UTF-8 declaration: %r" % written[:60])
    config = os.path.join(run, "Plugins", "Sonvira", "config", "sonvira.xml")
    valid = subprocess.run(["xmllint", "--noout", "--dtdvalid", DTD, config], stderr=subprocess.PIPE)
    check(valid.returncode == 0, "not valid against the DTD: %s" % valid.stderr.decode())
    # The renamed connection's history followed its name, the removed one's went.
    # (The connections the plug-in made anew have started histories of their own.)
    check("Page.xml" not in after and "Old.xml" not in after and b"<!-- Page.xml -->" in after.get("Front.xml", b""),
          "the history files after Apply: %s" % sorted(after))
    menu = [l for l in lines if l.startswith("menu:")]
    check([l for l in menu if l.startswith("menu: &Update Now > ")] ==
          ["menu: &Update Now > Update All\tCtrl+Shift+A"] +
          ["menu: &Update Now > " + name for name in ("Front", "Poster", "Uploader", "Disk")],
          "the tray menu after Apply: %s" % menu)

    # What the person saw on the way.
    check(any('"Specify connection type"' in l for l in shown(lines, "warning")), "no warning for a missing type: %s"
          % shown(lines, "warning"))
    check(shown(lines, "test")[:1] and shown(lines, "test")[0].startswith("window: Test at"),
          "no answer from the editor's Test: %s" % shown(lines, "test"))
    check(any('"Do you really want to remove connection Old?"' in l for l in shown(lines, "confirm")),
          "no confirmation for the removal: %s" % shown(lines, "confirm"))
    pages = ("about", "options", "web-services", "proxy-settings", "connections")
    editors = ("editor-no-type", "editor-http-post", "editor-ftp", "editor-local-save", "editor-edit")
    check(set(pages + editors) <= set(shots), "screenshots taken: %s" % sorted(shots))
    for tag in pages:
        window = shown(lines, tag)[:1]
        check(window and re.match(r"window: Sonvira - Config at .* client (\d+),(\d+) size 500 x 263$", window[0]),
              "the %s page's dialog: %s" % (tag, window))
        if window and tag in shots:
            x, y = (int(n) for n in re.search(r"client (\d+),(\d+)", window[0]).groups())
            colour = mean_colour(shots[tag], x + 2, y + 2, 6, 40)
            check(all(abs(c - d) <= 16 for c, d in zip(colour, DEEP_BLUE)), "the header band of %s is %s" % (tag, colour))
    heights = {tag: shown(lines, tag)[0] for tag in editors if shown(lines, tag)}
    check(len(set(heights.values())) >= 4, "the editor's layouts look alike: %s" % heights)


def cancel(args):
    run, _, lines, before, after, _ = session(args, "cancel", CANCEL)
    check(after == before, "files changed though the dialog was cancelled: %s" %
          sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n)))
    menu = [l for l in lines if l.startswith("menu: &Update Now > ")]
    check(menu[1:] == ["menu: &Update Now > Page", "menu: &Update Now > Old"], "the tray menu: %s" % menu)
    check(shown(lines, "editor")[:1] and "Add Connection" in shown(lines, "editor")[0],
          "the access key did not open the editor: %s" % shown(lines, "editor")[:1])
    rows = [l for l in shown(lines, "connections") if l.startswith("control: SysListView32")]
    check(rows, "the editor left by Esc did not give the dialog back: %s" % shown(lines, "connections")[:1])


def failed_save(args):
    def block(run):
        os.mkdir(os.path.join(run, "Plugins", "Sonvira", "config", "sonvira.xml.tmp"))

    run, _, lines, before, after, _ = session(args, "failed-save", FAILED_SAVE, block)
    check(any('"Cannot create file' in l and "sonvira.xml.tmp" in l for l in shown(lines, "error")),
          "no error shown: %s" % shown(lines, "error"))
    check(after == before, "files changed though the save failed")


def test_button(args):
    peers = player_run.Peers(tempfile.mkdtemp(prefix="sonvira-test-button-"))
    try:
        http = "http://127.0.0.1:%d/form" % peers.http_port
        refused = "http://127.0.0.1:%d/form" % player_run.free_port()
        ftp = "ftp://%s@127.0.0.1:%d/upload/now.xml" % (player_run.FTP_USER, peers.ftp_port)
        steps = script(
            "config", "wait 1", "dialog tree Connections",
            "dialog popup New HTTP Post", "wait 0.5", "dialog type Name:=Web", "dialog type Url:=" + http,
            "dialog click Test", "wait 1", show("http-delivered"), "dialog click OK", "wait 0.3",
            "dialog type Url:=" + refused,
            "dialog click Test", "wait 1", show("http-failed"), "dialog click OK", "wait 0.3",
            "dialog key ESCAPE", "wait 0.5",
            "dialog popup New FTP", "wait 0.5", "dialog type Name:=Site", "dialog type Host:=127.0.0.1",
            "dialog type Port:=%d" % peers.ftp_port, "dialog type Folder:=upload", "dialog type File name:=now.xml",
            "dialog type Username:=" + player_run.FTP_USER, "dialog type Password:=" + player_run.FTP_PASSWORD,
            "dialog click Use passive mode", "dialog click XML",
            "dialog click Test", "wait 1", show("ftp-delivered"), "dialog click OK", "wait 0.3",
            "dialog type Password:=wrong-pw",
            "dialog click Test", "wait 2", show("ftp-failed"), "dialog click OK", "wait 0.3",
            "dialog key ESCAPE", "wait 0.5", "dialog key ESCAPE", "wait 1", "menu", "wait 0.5", "quit")
        _, _, lines, before, after, _ = session(args, "test-button", steps)

        def says(tag, text):
            check(any(text in l for l in shown(lines, tag)), "%s does not say %r: %s" % (tag, text, shown(lines, tag)))

        says("http-delivered", '"Delivered to %s."' % http)
        says("http-failed", '"The delivery to %s failed: ' % refused)
        says("ftp-delivered", '"Delivered to %s."' % ftp)
        says("ftp-failed", '"The delivery to %s failed: ' % ftp)
        check(not any("wrong-pw" in l or player_run.FTP_PASSWORD in l for l in lines), "a password was shown")
        requests = sorted(os.listdir(peers.http_record))
        check(len(requests) == 1, "the receiver got %s" % requests)
        if requests:
            with open(os.path.join(peers.http_record, requests[0]), "rb") as f:
                check(b"Song[0][Title]=Sonvira+test" in f.read(), "the receiver did not get the sample song")
        uploaded = os.path.join(peers.ftp_root, "upload", "now.xml")
        check(os.path.exists(uploaded) and b"<Title>Sonvira test</Title>" in open(uploaded, "rb").read(),
              "the FTP server has no page with the sample song")
        check(after == before, "a test changed the options or the histories: %s" %
              sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n)))
    finally:
        peers.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["apply", "cancel", "failed-save", "test-button"])
    parser.add_argument("--player", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    args.player, args.artifacts = os.path.abspath(args.player), os.path.abspath(args.artifacts)
    started = time.time()
    {"apply": apply, "cancel": cancel, "failed-save": failed_save, "test-button": test_button}[args.case](args)
    print("%s: %.1f s, %s" % (args.case, time.time() - started, "failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
