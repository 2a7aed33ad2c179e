"""A file server and two PCs on this machine, for the tests of the data folder
on a share.

The server is Samba's smbd on the loopback with one share ("therapie") on a
temporary folder and a user of its own. Each PC is an smbnetfs mount (a FUSE
client of SMB) of that share in a mount namespace of its own; commands run
"on a PC" through nsenter into that namespace.

Everything runs in a private network and PID namespace (private_machine):
smbd listens on port 445 of a loopback no other test sees, and when the
harness ends, however it ends (a failure, ctest's time limit, a kill), the
kernel ends every process it started with it. Needs root; where a namespace
cannot be had the harness fails with the system's own message, it never
skips.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SHARE = "therapie"
SMB_USER = "kometora-smb"  # a system user of its own: Samba maps logons to one
SMB_PASSWORD = "Kometora-Test-1"
NESTED = "KOMETORA_SHARE_MACHINE"  # set inside the private namespaces


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def private_machine():
    """Runs this script again in private network and PID namespaces (in
    place of this process, so that whoever ends this process ends them);
    returns at once inside them, with the loopback up."""
    if os.environ.get(NESTED) != "1":
        command = ["unshare", "--net", "--pid", "--fork", "--kill-child",
                   "--mount-proc", sys.executable, *sys.argv]
        sys.stdout.flush()
        try:
            os.execvpe(command[0], command, dict(os.environ, **{NESTED: "1"}))
        except OSError as error:
            print(f"FAIL: unshare cannot be run: {error}", file=sys.stderr)
            sys.exit(1)
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)


def wait_until(condition, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise Failure(f"{what} within {timeout} s")


def ensure_smb_user():
    """The system user the share's files belong to; made when missing."""
    if subprocess.run(["id", SMB_USER], capture_output=True).returncode != 0:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", SMB_USER], check=True)


SMB_CONF = """[global]
  server role = standalone server
  interfaces = lo
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB2
  lock directory = {tmp}/lock
  state directory = {tmp}/state
  private dir = {tmp}/private
  cache directory = {tmp}/cache
  pid directory = {tmp}/pid
  ncalrpc dir = {tmp}/ncalrpc
  log file = {tmp}/log/smbd.log
  passdb backend = tdbsam:{tmp}/private/passdb.tdb
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
[{share}]
  path = {folder}
  read only = no
  valid users = {user}
  case sensitive = {case}
"""

# Answers of the clients: a lost server is noticed within seconds, not the
# default 20, so that a test of it stays short.
SMBNETFS_CONF = """auth "127.0.0.1" "{user}" "{password}"
smb_query_browsers "false"
smb_timeout {timeout_ms}
"""


# What a client keeps of the share between calls. smbnetfs's own choice
# keeps names and attributes for a second and a missing name for three: a
# file another PC made or removed, or a size it changed, is seen late. A
# client that asks the server each time stands for one that the server
# tells of every change, as Windows' own client with its leases.
CACHING = {
    "asks": ["entry_timeout=0", "attr_timeout=0", "negative_timeout=0", "direct_io"],
    "keeps": [],
}


class Pc:
    """One PC: an smbnetfs mount of the share in a mount namespace of its
    own. root is the share's folder as this PC sees it."""

    def __init__(self, machine, name, timeout_ms, caching):
        self.name = name
        self.home = os.path.join(machine.tmp, name)
        self.mount = os.path.join(self.home, "mnt")
        os.makedirs(os.path.join(self.home, ".smb"))
        os.makedirs(self.mount)
        conf = os.path.join(self.home, ".smb", "smbnetfs.conf")
        with open(conf, "w") as f:
            f.write(SMBNETFS_CONF.format(user=SMB_USER, password=SMB_PASSWORD,
                                         timeout_ms=timeout_ms))
        os.chmod(conf, 0o600)
        with open(os.path.join(self.home, ".smb", "smb.conf"), "w") as f:
            f.write("[global]\n  client min protocol = SMB2\n")
        self.log = open(os.path.join(self.home, "smbnetfs.log"), "wb")
        # unshare runs smbnetfs itself (no fork): its process holds the
        # namespace, and its end unmounts the share.
        self.proc = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "smbnetfs",
             self.mount, "-f", "-o", ",".join([f"config={conf}", *CACHING[caching]])],
            env=dict(os.environ, HOME=self.home), stdout=self.log,
            stderr=subprocess.STDOUT)
        self.root = os.path.join(self.mount, "127.0.0.1", SHARE)
        wait_until(lambda: self.run("test", "-d", self.root).returncode == 0, 30,
                   f"{name}: no share at {self.root}")

    def command(self, *command):
        """The arguments that run command on this PC."""
        return ["nsenter", "-t", str(self.proc.pid), "-m", "--", *command]

    def run(self, *command, timeout=60, **kwargs):
        return subprocess.run(self.command(*command), timeout=timeout,
                              capture_output=True, text=True, **kwargs)

    def path(self, relative):
        """A path as this PC sees it, to be read from outside: through the
        mount namespace of its smbnetfs."""
        return f"/proc/{self.proc.pid}/root{self.root}/{relative}"

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class Machine:
    """The server and its PCs; a context manager that ends them all."""

    def __init__(self, artifacts, name, case_sensitive=True, timeout_ms=5000,
                 caching="asks"):
        ensure_smb_user()
        self.artifacts = os.path.join(os.path.abspath(artifacts), name)
        self.tmp = tempfile.mkdtemp(prefix="kometora-share-")
        os.chmod(self.tmp, 0o755)
        self.folder = os.path.join(self.tmp, "server", SHARE)
        self.conf = os.path.join(self.tmp, "smb.conf")
        self.timeout_ms = timeout_ms
        self.caching = caching
        self.smbd = None
        self.pcs = []
        for sub in ("lock", "state", "private", "cache", "pid", "ncalrpc", "log"):
            os.makedirs(os.path.join(self.tmp, sub))
        os.makedirs(self.folder)
        shutil.chown(self.folder, SMB_USER)
        with open(self.conf, "w") as f:
            f.write(SMB_CONF.format(tmp=self.tmp, share=SHARE, folder=self.folder,
                                    user=SMB_USER,
                                    case="yes" if case_sensitive else "no"))
        subprocess.run(["smbpasswd", "-c", self.conf, "-s", "-a", SMB_USER],
                       input=f"{SMB_PASSWORD}\n{SMB_PASSWORD}\n", text=True,
                       check=True, capture_output=True)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        self.close(failed=kind is not None)
        return False

    # --- the server ---
    def start_server(self):
        started = time.monotonic()
        self.smbd = subprocess.Popen(
            ["smbd", "--foreground", "--no-process-group", "-s", self.conf],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        wait_until(self.listening, 30, "smbd is not listening")
        return time.monotonic() - started

    def listening(self):
        check(self.smbd.poll() is None, f"smbd ended ({self.smbd.returncode}); "
              f"see {os.path.join(self.tmp, 'log', 'smbd.log')}")
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", 445)) == 0

    def stop_server(self):
        """Ends smbd and every child it made for a client: the server is gone."""
        if self.smbd and self.smbd.poll() is None:
            os.killpg(self.smbd.pid, signal.SIGCONT)
            os.killpg(self.smbd.pid, signal.SIGKILL)
            self.smbd.wait()
        self.smbd = None

    def hold_server(self, held):
        """Stops smbd and its children where they are (SIGSTOP), or lets
        them go on: a server that no longer answers, as when the network
        drops its packets, against one that is gone."""
        os.killpg(self.smbd.pid, signal.SIGSTOP if held else signal.SIGCONT)

    def pc(self, name):
        pc = Pc(self, name, self.timeout_ms, self.caching)
        self.pcs.append(pc)
        return pc

    def close(self, failed=False):
        for pc in self.pcs:
            pc.close()
        self.stop_server()
        if failed:
            os.makedirs(self.artifacts, exist_ok=True)
            for pc in self.pcs:
                shutil.copy(os.path.join(pc.home, "smbnetfs.log"),
                            os.path.join(self.artifacts, f"{pc.name}-smbnetfs.log"))
            log = os.path.join(self.tmp, "log", "smbd.log")
            if os.path.exists(log):
                shutil.copy(log, self.artifacts)
            shutil.rmtree(os.path.join(self.artifacts, SHARE), ignore_errors=True)
            shutil.copytree(self.folder, os.path.join(self.artifacts, SHARE), symlinks=True)
            print(f"logs of the failing test: {self.artifacts}")
        shutil.rmtree(self.tmp, ignore_errors=True)


def two_pcs(artifacts, name, **kwargs):
    """A started server with PCs "pc1" and "pc2"; prints how long each took."""
    machine = Machine(artifacts, name, **kwargs)
    try:
        took = machine.start_server()
        started = time.monotonic()
        machine.pc("pc1")
        machine.pc("pc2")
        print(f"smbd listening after {took:.2f} s, both mounts after "
              f"{time.monotonic() - started:.2f} s more")
    except BaseException:
        machine.close(failed=True)
        raise
    return machine


def run_test(name, body, errors=(), tools=()):
    """The exit status of a share test: body() run in the private machine,
    "PASS" with its wall time or "FAIL" with the reason. It never skips:
    where a tool (of tools) or root is missing, it fails."""
    missing = [t for t in ("smbd", "smbnetfs", "nsenter", "unshare", *tools)
               if shutil.which(t) is None]
    if missing or os.geteuid() != 0:
        print(f"FAIL: needs root and {', '.join(missing) or 'nothing else'}")
        return 1
    private_machine()
    started = time.monotonic()
    try:
        body()
    except (Failure, subprocess.TimeoutExpired, *errors) as failure:
        print(f"FAIL: {failure}")
        return 1
    print(f"PASS: {name} in {time.monotonic() - started:.1f} s")
    return 0
