#!/usr/bin/env python3
"""The Debian package as an administrator and the clinic's users meet it.

Builds the package (scripts/package.sh), and again with
`dpkg-buildpackage -b -us -uc` in a clean copy of the checkout, which must
give the same package and leave nothing behind that git does not ignore.
Checks it with lintian, desktop-file-validate and appstreamcli and checks
its file list. Then, in a
private mount namespace with overlays (upper layers on a tmpfs) over /usr,
/etc and /var and a tmpfs on /home, installs it with dpkg -i and plays it
under Xvfb as normal users made there: one in group "users" plays a run to
its end, a second one in "users" sees that player and adds a run to the
same protocol, one outside "users" is warned at start. dpkg --purge must
leave the data folder. `man kometora` must find the manual page on every
locale. Afterwards the machine must know nothing of it.

Needs root (unshare -m, dpkg, useradd). The keys and windows are driven with
the helpers of the program's end-to-end test (e2e_program.py).

usage: e2e_package.py --source DIR --work DIR --e2e DIR --artifacts DIR
"""

import argparse
import filecmp
import grp
import os
import pwd
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
DATA = "/var/lib/Velmora/Kometora"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
PLAYER = "Anna"
IN_USERS = ("pia", "ben")   # members of group "users"
OUTSIDER = "olaf"           # in no shared group
DESKTOP = "usr/share/applications/de.velmora.kometora.desktop"
METAINFO = "usr/share/metainfo/de.velmora.kometora.metainfo.xml"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def must(*cmd, **kw):
    out = run(*cmd, **kw)
    check(out.returncode == 0, f"{' '.join(cmd)} failed ({out.returncode}):\n"
          f"{out.stdout}{out.stderr}")
    return out.stdout


# --- the package and its static checks ---------------------------------

def build(source, work):
    start = time.monotonic()
    out = os.path.join(work, "dist")
    must("bash", os.path.join(source, "scripts", "package.sh"),
         os.path.join(work, "stage"), out)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    check(len(debs) == 1, f"expected one package, found {debs}")
    print(f"package built in {time.monotonic() - start:.0f} s: {debs[0]}")
    return os.path.join(out, debs[0])


def tracked_files(source):
    """The checkout's files that git keeps or would keep (not ignored)."""
    out = must("git", "-C", source, "ls-files", "-z", "--cached", "--others",
               "--exclude-standard")
    return [f for f in out.split("\0")
            if f and os.path.lexists(os.path.join(source, f))]


def build_in_clean_copy(source, work, deb):
    """dpkg-buildpackage in a copy of the checkout without any build output,
    as Debian's tools are used: the same package, a tree left clean."""
    start = time.monotonic()
    parent = os.path.join(work, "clean")
    shutil.rmtree(parent, ignore_errors=True)
    copy = os.path.join(parent, "kometora")
    for name in tracked_files(source):
        target = os.path.join(copy, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, name), target, follow_symlinks=False)
    must("git", "-C", copy, "init", "-q")
    must("git", "-C", copy, "add", "-A")
    env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={os.cpu_count()}")
    must("dpkg-buildpackage", "-b", "-us", "-uc", cwd=copy, env=env)
    again = os.path.join(parent, os.path.basename(deb))
    check(os.path.exists(again), f"dpkg-buildpackage made no {again}")
    check(filecmp.cmp(deb, again, shallow=False),
          f"{again} differs from {deb}")
    left = must("git", "-C", copy, "ls-files", "--others", "--exclude-standard")
    left += must("git", "-C", copy, "diff", "--name-status")
    check(left == "", f"the build left or changed in the checkout:\n{left}")
    print(f"the same package from a clean checkout in "
          f"{time.monotonic() - start:.0f} s")


def expected_name(source):
    version = must("dpkg-parsechangelog", "-l",
                   os.path.join(source, "debian", "changelog"),
                   "-S", "Version").strip()
    arch = must("dpkg", "--print-architecture").strip()
    return f"kometora_{version}_{arch}.deb"


def expected_files(source):
    """Every file the package must hold, without the leading "/"."""
    files = {"usr/bin/kometora", "usr/bin/kometora-score",
             "usr/lib/tmpfiles.d/kometora.conf", DESKTOP, METAINFO,
             "usr/share/man/man1/kometora.1.gz",
             "usr/share/man/man1/kometora-score.1.gz",
             "usr/share/doc/kometora/copyright",
             "usr/share/doc/kometora/changelog.gz",
             "usr/share/lintian/overrides/kometora"}
    files |= {f"usr/share/icons/hicolor/{n}x{n}/apps/kometora.png"
              for n in ICON_SIZES}
    assets = os.path.join(source, "Assets")
    for folder, _, names in os.walk(assets):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), assets)
            files.add("usr/share/kometora/Assets/" + rel)
    return files


def static_checks(source, deb, work):
    check(os.path.basename(deb) == expected_name(source),
          f"package named {os.path.basename(deb)}")
    lint = run("lintian", "--fail-on", "error,warning", deb)
    print(lint.stdout + lint.stderr, end="")
    check(lint.returncode == 0, "lintian reports errors or warnings")
    root = os.path.join(work, "contents")
    shutil.rmtree(root, ignore_errors=True)
    must("dpkg-deb", "-x", deb, root)
    must("desktop-file-validate", os.path.join(root, DESKTOP))
    must("appstreamcli", "validate", "--no-net", os.path.join(root, METAINFO))
    listing = must("dpkg-deb", "-c", deb).splitlines()
    files = {l.split()[5].lstrip("./") for l in listing if l.startswith("-")}
    want = expected_files(source)
    check(files == want, f"missing {sorted(want - files)}, "
          f"unexpected {sorted(files - want)}")
    check(not any(l.split()[5].startswith("./var") for l in listing),
          "the package ships something in /var")
    mode = next(l.split()[0] for l in listing if l.endswith("usr/bin/kometora"))
    check(mode == "-rwxr-xr-x", f"the program is {mode}")


# --- what the machine knows of the package -----------------------------

def machine_state():
    status = run("dpkg-query", "-W", "-f=${Status}", "kometora")
    users = [u for u in IN_USERS + (OUTSIDER,)
             if run("getent", "passwd", u).returncode == 0]
    paths = ["/usr/bin/kometora", "/usr/share/kometora",
             "/usr/lib/tmpfiles.d/kometora.conf", "/var/lib/dpkg/info/kometora.list",
             "/usr/share/applications/de.velmora.kometora.desktop"]
    velmora = []
    for folder, dirs, names in os.walk("/var/lib/Velmora"):
        velmora += [os.path.join(folder, n) for n in sorted(dirs + names)]
    return {"dpkg": (status.returncode, status.stdout), "users": users,
            "paths": [p for p in paths if os.path.lexists(p)],
            "velmora": sorted(velmora)}


# --- inside the namespace ----------------------------------------------

def private_system(layers):
    """Overlays whose upper layers live on a tmpfs: what dpkg and useradd
    change here disappears with the namespace."""
    script = (
        "set -e\n"
        "mount --make-rprivate /\n"
        "mount -t tmpfs tmpfs \"$T\"\n"
        "for d in usr etc var; do\n"
        "  mkdir -p \"$T/$d/u\" \"$T/$d/w\"\n"
        "  mount -t overlay overlay -o lowerdir=/$d,upperdir=\"$T/$d/u\","
        "workdir=\"$T/$d/w\" /$d\n"
        "done\n"
        "mount -t tmpfs tmpfs /home\n"
        # The machine's own data folder, if any, is hidden: the package
        # must make its own.
        "if [ -d /var/lib/Velmora ]; then\n"
        "  mount -t tmpfs -o mode=0755 tmpfs /var/lib/Velmora\n"
        "fi\n")
    os.makedirs(layers, exist_ok=True)
    return run("sh", "-c", script, env=dict(os.environ, T=layers)).returncode == 0


def check_data_folder():
    info = os.stat(DATA)
    check(info.st_gid == grp.getgrnam("users").gr_gid,
          f"data folder group {info.st_gid}")
    check(info.st_mode & 0o7777 == 0o2775, f"data folder mode {info.st_mode:o}")
    acl = must("getfacl", "-c", "-d", DATA).split()
    for entry in ("user::rwx", "group::rwx", "other::r-x"):
        check(entry in acl, f"default ACL {acl} lacks {entry}")


def check_shared_file(path, owner):
    info = os.stat(path)
    check(info.st_uid == pwd.getpwnam(owner).pw_uid, f"{path} not {owner}'s")
    check(info.st_gid == grp.getgrnam("users").gr_gid, f"{path} not in users")
    check(info.st_mode & 0o060 == 0o060, f"{path} mode {info.st_mode:o}")


def check_manual_page():
    """The German page is found and shown whatever the language."""
    for lang in ("C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"):
        env = {k: v for k, v in os.environ.items()
               if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
        env.update(LANG=lang, MANPAGER="cat", MANWIDTH="80")
        found = must("man", "-w", "kometora", env=env).strip()
        check(found == "/usr/share/man/man1/kometora.1.gz",
              f"LANG={lang}: man -w kometora gives {found!r}")
        shown = must("man", "kometora", env=env)
        check("optokinetische Stimulation" in shown,
              f"LANG={lang}: man kometora shows {shown[:300]!r}")


def make_users():
    for user in IN_USERS:
        must("useradd", "--create-home", "--groups", "users", user)
    must("useradd", "--create-home", OUTSIDER)


def user_session_class(e2e):
    class UserSession(e2e.Session):
        """The installed program, started as one of the users made here."""

        def __init__(self, *args):
            super().__init__(*args)
            self.data = os.path.dirname(DATA)  # the helpers add "Kometora"
            os.chmod(self.tmp, 0o711)  # the users' runtime folders are in it

        def start_as(self, user):
            entry = pwd.getpwnam(user)
            runtime = os.path.join(self.tmp, "run-" + user)
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            os.chown(runtime, entry.pw_uid, entry.pw_gid)
            env = dict(self.env, HOME=entry.pw_dir, USER=user, LOGNAME=user,
                       XDG_RUNTIME_DIR=runtime,
                       XDG_DATA_HOME=entry.pw_dir + "/.local/share",
                       XDG_CONFIG_HOME=entry.pw_dir + "/.config")
            self.log = open(os.path.join(self.tmp, "program.log"), "ab")
            self.proc = subprocess.Popen(
                ["setpriv", f"--reuid={user}", f"--regid={entry.pw_gid}",
                 "--init-groups", "/usr/bin/kometora"],
                env=env, cwd=entry.pw_dir, stdout=self.log,
                stderr=subprocess.STDOUT)

        def icon_sizes(self, wid):
            # xprop cuts long properties short unless told otherwise.
            out = run("xprop", "-len", "100000000", "-id", wid,
                      "_NET_WM_ICON", env=self.env).stdout
            return {int(w) for w, h in
                    re.findall(r"Icon \((\d+) x (\d+)\)", out) if w == h}

        def message_box(self, title, timeout=20):
            """A visible window with this title smaller than the screen."""
            end = time.time() + timeout
            while time.time() < end:
                for wid in self.xdo("search", "--onlyvisible", "--name",
                                    f"^{title}$").split():
                    size = dict(l.split("=") for l in self.xdo(
                        "getwindowgeometry", "--shell", wid).split())
                    if int(size["WIDTH"]) < e2e.SCREEN_W // 2:
                        return wid
                time.sleep(0.2)
            self.shot("no-box")
            raise Failure(f"no message box '{title}' within {timeout} s")

    return UserSession


def play_to_the_end(s):
    s.start_as(IN_USERS[0])
    wid = s.welcome_new_player(PLAYER)
    sizes = s.icon_sizes(wid)
    check(sizes == set(ICON_SIZES), f"window icon sizes {sorted(sizes)}")
    time.sleep(1)
    s.key("Right")
    time.sleep(1)
    # The default 10 minutes and the closing seconds take 11 minutes; more
    # presses land on the end screen, which ignores them.
    for _ in range(13):
        s.key("ctrl+shift+v")
        time.sleep(0.3)
    time.sleep(1)
    s.shot("end")
    s.key("Return")
    time.sleep(0.5)
    check(s.quit_with_esc() == 0, "unclean exit")
    runs = s.protocol(PLAYER)
    check(len(runs) == 1 and runs[0]["Ende"] == "vollständig",
          f"protocol after the first run: {runs}")
    check_shared_file(f"{DATA}/Protokolle/{PLAYER}.csv", IN_USERS[0])
    check_shared_file(f"{DATA}/users.ini", IN_USERS[0])


def second_user_sees_the_player(s):
    s.start_as(IN_USERS[1])
    s.welcome_known_player(PLAYER)  # the list holds her, selected as last
    time.sleep(0.5)
    s.key("Left")
    time.sleep(1.5)
    s.key("Escape")
    s.wait_window("Kometora")
    s.key("Alt+j")  # end the run: written to the same protocol file
    time.sleep(1)
    check(s.quit_with_esc() == 0, "unclean exit")
    runs = s.protocol(PLAYER)
    check(len(runs) == 2 and runs[1]["Ende"] == "abgebrochen",
          f"protocol after the second user's run: {runs}")


def outsider_is_warned(s):
    s.start_as(OUTSIDER)
    s.message_box("Kometora")
    check(not s.xdo("search", "--onlyvisible", "--name",
                    "^Kometora - Willkommen$"),
          "the welcome dialog came before the warning")
    s.shot("warning")
    s.key("Return")
    s.wait_window("Kometora - Willkommen")
    s.key("Escape")
    check(s.wait_exit() == 0, "unclean exit after the welcome was cancelled")


def purge_keeps_the_data():
    must("dpkg", "--purge", "kometora")
    check(not os.path.exists("/usr/bin/kometora"), "the program stayed")
    for path in ("users.ini", f"Protokolle/{PLAYER}.csv"):
        check(os.path.getsize(os.path.join(DATA, path)) > 0,
              f"{path} is gone after the purge")


def inside(args):
    if not private_system(os.path.join(args.work, "layers")):
        print("SKIP: no overlay file systems in a mount namespace here")
        return SKIP
    sys.path.insert(0, args.e2e)
    import e2e_program as e2e
    must("dpkg", "-i", args.deb, env=dict(os.environ,
                                          DEBIAN_FRONTEND="noninteractive"))
    check_data_folder()
    check_manual_page()
    print("installed; data folder and manual page ok")
    make_users()
    s = user_session_class(e2e)("/usr/bin/kometora", args.artifacts, "package")

    def scenario(s):
        for step in (play_to_the_end, second_user_sees_the_player,
                     outsider_is_warned):
            step(s)
            print(f"{step.__name__}: ok")
        purge_keeps_the_data()
        print("purge_keeps_the_data: ok")
    return e2e.run_scenario(s, scenario, (Failure, e2e.Failure))


# --- outside -----------------------------------------------------------

def outside(args):
    for tool in ("dpkg-buildpackage", "dh", "lintian", "appstreamcli", "git", "man",
                 "desktop-file-validate", "Xvfb", "xdotool", "xprop",
                 "setpriv", "useradd", "getfacl", "systemd-tmpfiles"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return SKIP
    if run("unshare", "-m", "true").returncode != 0:
        print("SKIP: no private mount namespace on this machine")
        return SKIP
    os.makedirs(args.work, exist_ok=True)
    deb = build(args.source, args.work)
    build_in_clean_copy(args.source, args.work, deb)
    static_checks(args.source, deb, args.work)
    before = machine_state()
    start = time.monotonic()
    code = subprocess.run(
        ["unshare", "-m", sys.executable, os.path.abspath(__file__), "inside",
         "--deb", deb, "--work", args.work, "--e2e", args.e2e,
         "--artifacts", args.artifacts]).returncode
    print(f"installed, played and purged in {time.monotonic() - start:.0f} s")
    after = machine_state()
    check(after == before, f"the machine changed: {before} -> {after}")
    return code


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("phase", nargs="?", default="outside",
                        choices=("outside", "inside"))
    parser.add_argument("--source")
    parser.add_argument("--work")
    parser.add_argument("--deb")
    parser.add_argument("--e2e", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("SKIP: needs root for dpkg, useradd and a mount namespace")
        return SKIP
    try:
        code = inside(args) if args.phase == "inside" else outside(args)
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    if code == 0 and args.phase == "outside":
        print("passed")
    return code


if __name__ == "__main__":
    sys.exit(main())
