#!/usr/bin/env python3
"""sonvira-host.exe with the real gen_Sonvira.dll under Wine, checked against what a person and
the native sonvira-host see. Run by ctest inside scripts/wine-env.sh (Xvfb, 24-bit screen).

  host_tests.py end-to-end  --scenario DIR --native HOST --player DIR --artifacts DIR
      the scenario's session played by the native host, then by the Windows host in the same
      folder against the same servers: the deliveries, files, histories and log lines must match
  host_tests.py options-in-current-folder --player DIR --artifacts DIR
      a player called WinAmp.exe takes its options from the current folder, logs below its own
  host_tests.py screenshots --player DIR --artifacts DIR
      the song window slid in during a pass and the tray menu open, on the screen
"""
import argparse
import difflib
import json
import os
import re
import shutil
import subprocess
import sys
import time

import player_run
from player_run import Peers, lay_out, results, run_host, windows_host

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)


def same(native, wine, what):
    if native == wine:
        return
    native_text = native if isinstance(native, list) else json.dumps(native, indent=1).splitlines()
    wine_text = wine if isinstance(wine, list) else json.dumps(wine, indent=1).splitlines()
    diff = "\n".join(difflib.unified_diff([str(x) for x in native_text], [str(x) for x in wine_text],
                                          "native", "wine", lineterm=""))
    check(False, "%s differ:\n%s" % (what, diff))


def player_thread(line):
    """Whether the player's thread writes this line: the check, the reading of the song and the
    start of a pass."""
    return line.startswith(("DEBUG - Check song...", "DEBUG - Search folder.jpg", "DEBUG - Creating transferrer thread"))


def menu_lines(lines):
    return [line for line in lines if line.startswith("menu:")]


def end_to_end(args):
    with open(os.path.join(args.scenario, "scenario.json")) as f:
        scenario = json.load(f)
    scenario["folder"] = args.scenario
    base = os.path.join(args.artifacts, "end-to-end")
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(base)
    peers = Peers(os.path.join(base, "servers"))
    run = os.path.join(base, "run")
    try:
        outcome = {}
        for host in ("native", "wine"):
            print("== %s host" % host, flush=True)
            lay_out(run, scenario, peers.values(run))
            before = peers.deliveries()
            playlist = os.path.join(run, "playlist.txt")
            if host == "native":
                command = [args.native, "--host", run, "--playlist", playlist, "--script", scenario["script"]]
            else:
                command = [windows_host(run, args.player), "--playlist", playlist, "--script", scenario["script"]]
            status, lines = run_host(command, run, wine=host == "wine")
            check(status == 0, "the %s host ended with %s" % (host, status))
            outcome[host] = dict(results(run, peers, before), menu=menu_lines(lines))
            os.rename(run, os.path.join(base, host))
    finally:
        peers.close()

    native, wine = outcome["native"], outcome["wine"]
    check(native["http"] and native["ftp"] and native["files"], "the native session delivered nothing")
    check(all(through_proxy for _, _, through_proxy in native["http"] + wine["http"]),
          "an HTTP delivery went around the proxy")
    check(not any(" - " in line and line.startswith("ERROR") for line in native["log"]), "the native log has errors")
    for what in ("http", "ftp", "files", "menu"):
        same(native[what], wine[what], what)
    # A pass runs on a thread of its own: how its lines fall between the player's thread's lines
    # depends on how long it takes. Each thread's lines keep their order.
    same(sorted(native["log"]), sorted(wine["log"]), "log lines")
    for thread, lines in (("the player's thread", True), ("the passes", False)):
        same([line for line in native["log"] if player_thread(line) == lines],
             [line for line in wine["log"] if player_thread(line) == lines], "log lines of " + thread)


def options_in_current_folder(args):
    """Only a player whose path ends with "winamp.exe" exactly has its options below its folder."""
    base = os.path.join(args.artifacts, "options-in-current-folder")
    shutil.rmtree(base, ignore_errors=True)
    player, current = os.path.join(base, "Player"), os.path.join(base, "current")
    os.makedirs(os.path.join(player, "Plugins"))
    shutil.copytree(os.path.join(player_run.SOURCE, "dist", "Plugins", "Sonvira"),
                    os.path.join(player, "Plugins", "Sonvira"))
    shutil.copy(os.path.join(args.player, "sonvira-host.exe"), os.path.join(player, "WinAmp.exe"))
    shutil.copy(os.path.join(args.player, "Plugins", "gen_Sonvira.dll"), os.path.join(player, "Plugins"))
    os.makedirs(os.path.join(current, "music"))
    player_run.write_song(os.path.join(current, "music", "a.mp3"), "Alpha", "The Testers")

    def options(page):
        return ('<?xml version="1.0"?>\n<!DOCTYPE Sonvira PUBLIC "-//Sonvira//DTD Config 2.0//EN" "sonvira.dtd">\n'
                '<Sonvira><Connections><connection><method>Local Save</method><name>Page</name><path>%s</path>'
                '<filename>%s</filename><file format="xml"></file><history>1</history><frequency>1</frequency>'
                '<extensions><extension name="mp3">true</extension></extensions></connection></Connections>'
                '<Options><errors>true</errors><icon>false</icon><dialog>false</dialog><enabled>true</enabled>'
                '<updatetime>1</updatetime><image>small</image><amazon_id/><proxy><address/><username/><password/>'
                '<port/></proxy></Options></Sonvira>\n' % (player_run.windows_name(current), page))
    with open(os.path.join(current, "sonvira.xml"), "w") as out:
        out.write(options("from-current.xml"))
    with open(os.path.join(player, "Plugins", "Sonvira", "config", "sonvira.xml"), "w") as out:
        out.write(options("from-player.xml"))

    status, _ = run_host([os.path.join(player, "WinAmp.exe"), "--play", "music/a.mp3", "--script", "play; wait 2; quit"],
                         current, wine=True)
    check(status == 0, "the host ended with %s" % status)
    check(os.path.exists(os.path.join(current, "from-current.xml")), "no page from the current folder's options")
    check(not os.path.exists(os.path.join(current, "from-player.xml")), "the player folder's options were read")
    log = player_run.log_lines(player)
    check("DEBUG - Application exename: %s" % player_run.windows_name(os.path.join(player, "WinAmp.exe")) in log,
          "no log below the player's folder naming WinAmp.exe:\n%s" % "\n".join(log))


SKY_BLUE = (166, 202, 240)  # the song window's background
COVER = "#d02090"           # a cover no other part of the screen has
COVER_RGB = (0xd0, 0x20, 0x90)


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text)]


def mean_colour(shot, x, y, width, height):
    """The mean colour of a part of a screenshot, and how much it varies (0 for one colour)."""
    out = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-format",
                          "%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255] %[fx:standard_deviation*255]", "info:"],
                         check=True, stdout=subprocess.PIPE).stdout.decode().split()
    return [float(v) for v in out[:3]], float(out[3])


def near(colour, wanted, tolerance=12):
    return all(abs(c - w) <= tolerance for c, w in zip(colour, wanted))


def x_windows():
    """Every X window's geometry and name, as xwininfo lists them."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], check=True, stdout=subprocess.PIPE).stdout.decode()
    found = []
    for line in tree.splitlines():
        match = re.search(r'0x[0-9a-f]+ (\(has no name\)|"([^"]*)").*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
        if match:
            found.append((match.group(2) or "", int(match.group(5)), int(match.group(6)), int(match.group(3)),
                          int(match.group(4))))
    return found


def screenshots(args):
    base = os.path.join(args.artifacts, "screenshots")
    # Only its own: the dialogs' tests keep theirs below this folder too.
    for made in ("song-window.png", "tray-menu.png"):
        if os.path.exists(os.path.join(base, made)):
            os.remove(os.path.join(base, made))
    run = os.path.join(base, "player")
    scenario = {"folder": os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios", "screen"),
                "songs": {"music/c.mp3": {"title": "Rock & Roll", "artist": "The Testers", "album": "Firsts",
                                          "cover": COVER}}}
    lay_out(run, scenario, {"OUT": player_run.windows_name(os.path.join(run, "out"))})
    shots = {}
    seen = {}

    def on_line(line):
        for kind, start in (("song-window", "window: Sonvira plug-in at"), ("tray-menu", "menu window at")):
            if line.startswith(start) and kind not in shots:
                shots[kind] = os.path.join(base, kind + ".png")
                subprocess.run(["import", "-window", "root", shots[kind]], check=True)
                seen[kind] = (line, x_windows())

    status, lines = run_host([windows_host(run, args.player), "--playlist", os.path.join(run, "playlist.txt"),
                              "--script", "play; wait 2.5; windows; wait 5; menu; wait 2; quit"],
                             run, wine=True, on_line=on_line)
    check(status == 0, "the host ended with %s" % status)
    check(set(shots) == {"song-window", "tray-menu"}, "screenshots taken: %s" % sorted(shots))

    area = next((numbers(line) for line in lines if line.startswith("work area:")), None)
    if "song-window" in shots and area:
        line, windows = seen["song-window"]
        x, y, width, height, cx, cy, cwidth, cheight = numbers(line.split(" at ", 1)[1])
        # Fully slid in: 144 high, its bottom edge 6 pixels above the work area's, at its right edge.
        check(height == 144 and y + height == area[3] - 6 and x + width == area[2],
              "the song window is not in its place at the work area's bottom right (%s): %s" % (area, line))
        check(cwidth == 268, "the song window's client area is %d wide, not 268" % cwidth)
        check(("Sonvira plug-in", x, y, width, height) in windows,
              "no X window \"Sonvira plug-in\" at %d,%d %dx%d: %s" % (x, y, width, height, windows))
        for part, (px, py) in (("left margin", (1, 40)), ("between cover and captions", (83, 20))):
            colour, _ = mean_colour(shots["song-window"], cx + px, cy + py, 3, 3)
            check(near(colour, SKY_BLUE), "the background (%s) is %s, not sky blue" % (part, colour))
        colour, spread = mean_colour(shots["song-window"], cx + 10, cy + 10, 69, 69)
        check(near(colour, COVER_RGB, 20), "the cover area shows %s (spread %.0f), not the cover" % (colour, spread))
        controls = [l for l in lines if l.startswith("control:")]
        check(any(l.startswith('control: Static "Rock & Roll" at 136,32') for l in controls),
              "no title label showing \"Rock & Roll\" at 136,32: %s" % controls)
        for caption, top in (("Playing", 16), ("Title", 32), ("Artist", 48), ("Album", 64)):
            check(any(l.startswith('control: Static "%s" at 88,%d' % (caption, top)) for l in controls),
                  "no caption \"%s\" at 88,%d" % (caption, top))
    if "tray-menu" in shots:
        line, windows = seen["tray-menu"]
        x, y, width, height = numbers(line)
        check(any(w[1:] == (x, y, width, height) for w in windows), "no X window for the menu at %s" % line)
        colour, spread = mean_colour(shots["tray-menu"], x + 2, y + 2, width - 4, height - 4)
        check(min(colour) > 150 and spread > 10, "the menu looks empty: mean %s, spread %.0f" % (colour, spread))
        check(menu_lines(lines) == ["menu: &Configuration...", "menu: Disable &plug-in", "menu: C&heck for updates",
                                    "menu: &Update Now", "menu: &Update Now > Update All\tCtrl+Shift+A",
                                    "menu: &Update Now > Page", "menu: Hide"],
              "the menu's entries: %s" % menu_lines(lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["end-to-end", "options-in-current-folder", "screenshots"])
    parser.add_argument("--scenario")
    parser.add_argument("--native")
    parser.add_argument("--player", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    for name in ("scenario", "native", "player", "artifacts"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.case == "end-to-end" and not (args.native and os.access(args.native, os.X_OK)):
        print("the native sonvira-host is needed: %s (build build/native first)" % args.native)
        return 1
    started = time.time()
    {"end-to-end": end_to_end, "options-in-current-folder": options_in_current_folder,
     "screenshots": screenshots}[args.case](args)
    print("%s: %.1f s, %s" % (args.case, time.time() - started, "failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
