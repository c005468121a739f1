"""A player folder for sonvira-host, the servers it delivers to, and what a run leaves behind.

Both hosts run in the same folder (one after the other), so that every path the plug-in writes
is the same for both: the native sonvira-host plays the folder with --host, the Windows one is
copied into it as winamp.exe beside Plugins/gen_Sonvira.dll and runs under Wine.
"""
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PEERS = os.path.join(SOURCE, "tests", "peers")
PROXY_USER, PROXY_PASSWORD = "listener", "pr0xy-pass"
FTP_USER, FTP_PASSWORD = "sonvira", "s3cret-pw"


def windows_name(path):
    """The name the plug-in sees for a Unix path under Wine."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Peers:
    """The HTTP receiver, tinyproxy with basic authentication and the FTP server on 127.0.0.1,
    recording into `folder`; stopped by close()."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.http_record = os.path.join(folder, "http")
        self.ftp_record = os.path.join(folder, "ftp-uploads")
        self.ftp_root = os.path.join(folder, "ftproot")
        self.ftp_log = os.path.join(folder, "ftp.commands")
        for made in (self.http_record, self.ftp_record, os.path.join(self.ftp_root, "upload")):
            os.makedirs(made, exist_ok=True)
        self.http_port = self._peer(["http_receiver.py", "--record", self.http_record])
        self.ftp_port = self._peer(["ftp_server.py", "--root", self.ftp_root, "--user", FTP_USER, "--password",
                                    FTP_PASSWORD, "--log", self.ftp_log, "--record", self.ftp_record])
        self.proxy_port = free_port()
        conf = os.path.join(folder, "tinyproxy.conf")
        with open(conf, "w") as out:
            out.write('Port %d\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nBasicAuth %s %s\nLogLevel Info\n'
                      'LogFile "%s"\n' % (self.proxy_port, PROXY_USER, PROXY_PASSWORD,
                                          os.path.join(folder, "tinyproxy.log")))
        self._start(["/usr/bin/tinyproxy", "-d", "-c", conf], "tinyproxy")
        deadline = time.time() + 10
        while not self._accepts(self.proxy_port):
            if time.time() > deadline:
                raise RuntimeError("tinyproxy did not listen")
            time.sleep(0.05)

    def _start(self, command, name):
        error = open(os.path.join(self.folder, name + ".stderr"), "wb")
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=error)
        self.processes.append(process)
        return process

    def _peer(self, arguments):
        process = self._start(["/usr/bin/python3", os.path.join(PEERS, arguments[0])] + arguments[1:],
                              arguments[0])
        line = process.stdout.readline().decode()
        if not line.startswith("PORT "):
            raise RuntimeError("%s did not start: %r" % (arguments[0], line))
        return int(line.split()[1])

    @staticmethod
    def _accepts(port):
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", port)) == 0

    def values(self, run):
        return {"HTTP_URL": "http://127.0.0.1:%d" % self.http_port, "FTP_PORT": str(self.ftp_port),
                "PROXY_PORT": str(self.proxy_port), "PROXY_USER": PROXY_USER, "PROXY_PASSWORD": PROXY_PASSWORD,
                "FTP_USER": FTP_USER, "FTP_PASSWORD": FTP_PASSWORD, "OUT": windows_name(os.path.join(run, "out"))}

    def deliveries(self):
        """Counts of what the servers recorded so far, to tell one run's deliveries from the next's."""
        return len(os.listdir(self.http_record)), len(os.listdir(self.ftp_record))

    def close(self):
        for process in self.processes:
            process.terminate()
        for process in self.processes:
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def make_jpeg(colour, size=96):
    """A JPEG of one colour, made by ImageMagick."""
    return subprocess.run(["convert", "-size", "%dx%d" % (size, size), "xc:" + colour, "jpg:-"],
                          check=True, stdout=subprocess.PIPE).stdout


def write_song(path, title, artist="", album="", track="", cover=None):
    """An ID3v2.3 tag (with an APIC cover when given) in front of a few silent MPEG frames."""
    def frame(name, data):
        return name.encode() + len(data).to_bytes(4, "big") + b"\0\0" + data

    frames = b""
    for name, text in (("TIT2", title), ("TPE1", artist), ("TALB", album), ("TRCK", str(track))):
        if text:
            frames += frame(name, b"\0" + text.encode("latin-1"))
    if cover:
        frames += frame("APIC", b"\0image/jpeg\0\x03Cover\0" + make_jpeg(cover))
    size = bytes((len(frames) >> shift) & 0x7F for shift in (21, 14, 7, 0))
    audio = (b"\xff\xfb\x90\x00" + b"\0" * 413) * 4
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"ID3\x03\0\0" + size + frames + audio)


def lay_out(run, scenario, values):
    """A fresh player folder: the installed layout, the scenario's templates, options (with
    @NAME@ replaced by `values`), playlist and songs."""
    shutil.rmtree(run, ignore_errors=True)
    plugins = os.path.join(run, "Plugins", "Sonvira")
    shutil.copytree(os.path.join(SOURCE, "dist", "Plugins", "Sonvira"), plugins)
    for folder in ("templates",):
        if os.path.isdir(os.path.join(scenario["folder"], folder)):
            shutil.copytree(os.path.join(scenario["folder"], folder), os.path.join(plugins, folder), dirs_exist_ok=True)
    os.makedirs(os.path.join(run, "out"))
    with open(os.path.join(scenario["folder"], "sonvira.xml")) as template:
        options = template.read()
    for name, value in values.items():
        options = options.replace("@%s@" % name, value)
    with open(os.path.join(plugins, "config", "sonvira.xml"), "w") as out:
        out.write(options)
    shutil.copy(os.path.join(scenario["folder"], "playlist.txt"), os.path.join(run, "playlist.txt"))
    for name, tags in scenario.get("songs", {}).items():
        write_song(os.path.join(run, name), **tags)


def run_host(command, run, wine, timeout=120, on_line=None):
    """Runs a host; returns its exit status and standard output lines. `on_line` sees each line
    as it comes (screenshots are taken then)."""
    env = dict(os.environ)
    if wine:
        command = ["wine"] + command
    process = subprocess.Popen(command, cwd=run, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    lines = []
    deadline = time.time() + timeout
    for raw in process.stdout:
        line = raw.decode(errors="replace").rstrip("\r\n")
        lines.append(line)
        print("   | " + line, flush=True)
        if on_line:
            on_line(line)
        if time.time() > deadline:
            break
    try:
        status = process.wait(max(1, deadline - time.time()))
    except subprocess.TimeoutExpired:
        process.kill()
        status = "timed out"
    return status, lines


def windows_host(run, player):
    """The Windows host as the player folder's winamp.exe, with the plug-in in its Plugins."""
    shutil.copy(os.path.join(player, "sonvira-host.exe"), os.path.join(run, "winamp.exe"))
    shutil.copy(os.path.join(player, "Plugins", "gen_Sonvira.dll"), os.path.join(run, "Plugins", "gen_Sonvira.dll"))
    return os.path.join(run, "winamp.exe")


STAMPED = re.compile(r"^.*?:((ALL|DEBUG|INFO|WARN|ERROR|FATAL) - .*)$|^.*?: (### .*)$")


def log_lines(run):
    """The log's lines without their time stamps."""
    path = os.path.join(run, "Plugins", "Sonvira", "sv_plug_in.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as log:
        return [(lambda m: m.group(1) or m.group(3) if m else line)(STAMPED.match(line))
                for line in log.read().splitlines()]


START_TIME = re.compile(r"(<StartTime>)[^<]*(</StartTime>)|(%5BStartTime%5D=|\[StartTime\]=)[^&]*")


def without_start_times(text):
    """Song start times are the clock's: they differ from run to run."""
    return START_TIME.sub(lambda m: (m.group(1) + "TIME" + m.group(2)) if m.group(1) else m.group(3) + "TIME", text)


def results(run, peers, before):
    """What a run left: its deliveries to each server since `before`, the files in out/, the
    song histories and the log."""
    http_before, ftp_before = before
    http = []
    for n in range(http_before + 1, len(os.listdir(peers.http_record)) + 1):
        with open(os.path.join(peers.http_record, "request-%d" % n), "rb") as request:
            head, _, body = request.read().decode("latin-1").partition("\r\n\r\n")
        http.append((head.split("\r\n")[0], without_start_times(body), "tinyproxy" in head))
    ftp = []
    for n in range(ftp_before + 1, len(os.listdir(peers.ftp_record)) + 1):
        with open(os.path.join(peers.ftp_record, "upload-%d" % n), encoding="latin-1") as upload:
            ftp.append(upload.read())
    files = {}
    for folder in ("out", os.path.join("Plugins", "Sonvira", "connections")):
        for name in sorted(os.listdir(os.path.join(run, folder))):
            with open(os.path.join(run, folder, name), encoding="latin-1") as f:
                files[os.path.join(folder, name)] = without_start_times(f.read())
    return {"http": http, "ftp": ftp, "files": files, "log": log_lines(run)}
