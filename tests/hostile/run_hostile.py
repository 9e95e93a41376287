#!/usr/bin/env python3
"""Hostile job directories, run against the real converter.

Each row of TABLE builds a job directory that someone else made, or that an
unlucky user has: links to files elsewhere, FIFOs and devices, a deleted
current directory, closed standard descriptors, two runs at once, a directory
it may not write. It then starts the program there (with a time limit) and
checks
  - the messages it writes on standard error (the job directory as <job>);
  - its exit code (0; a run ended by a signal: that signal);
  - the names left in the job directory;
  - Image.img, when the row says what it must hold;
  - that nothing outside the job directory changed: a directory `outside`
    beside it holds the files the links point to.

    run_hostile.py PROGRAM

Rows of a read-only directory need a user that may not write it: run as
root, the test starts the program there as user nobody (through setpriv, and
skips those rows without it).
"""

import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

TIME_LIMIT = 20  # seconds a row's run may take

# The messages, as the POSIX program writes them.
NO_CONTROL = "Quendrix: error: 制御コマンドファイル(Tavik.cmd)がカレントに存在しません。"
CONTROL_READ = "Quendrix: error: 制御コマンドファイル(Tavik.cmd)が読み込めません。"
NO_LINK = "Quendrix: error: 連結定義ファイルが定義されていないか、ディレクトリに存在しません。"
NO_CWD = "Quendrix: error: カレントディレクトリが取得できません。"


def definition_open(name):
    return f"Quendrix: error: 定義ファイル　{name} がオープンできません。"


def bitmap_read(name):
    return f"Quendrix: warning: ビットマップファイル　{name} が読み込めません。"


def bitmap_open(name):
    return f"Quendrix: warning: ビットマップファイル　{name} がオープンできません。"


def output_delete(path):
    return f"Quendrix: error: 出力ファイル　{path} が削除できません。"


def output_create(path):
    return f"Quendrix: error: 出力ファイル　{path} が作成できません。"


# --- Bitmaps ------------------------------------------------------------------

def bitmap(width, height, bits, index_of):
    """A bottom-up bitmap; index_of(x, y) gives the colour index, y from the top."""
    colours = 1 << bits
    palette = b"".join(struct.pack("<BBBB", g, g, g, 0)
                       for g in (255 * i // (colours - 1) for i in range(colours)))
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        value, row = 0, bytearray()
        for x in range(width):
            value = (value << bits) | index_of(x, y)
            if (x + 1) * bits % 8 == 0:
                row.append(value)
                value = 0
        if width * bits % 8:
            row.append(value << (8 - width * bits % 8))
        rows.append(bytes(row).ljust(stride, b"\0"))
    pixels = b"".join(rows)
    offset = 14 + 40 + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels),
                        2835, 2835, colours, 0) + palette + pixels)


# 8 x 1, all black: with headers, Image.img is its header, one byte of 0xFF
# and the fill.
SMALL = bitmap(8, 1, 1, lambda x, y: 0)
SMALL_OUTPUT = (bytes([0, 1, 0, 8, 0, 1, 0, 0]) + bytes(8) + b"\xff").ljust(256, b"\0")

CONTROL = b"[Convert]\r\nCtrlFile=link.txt\r\n"
JOB_FILES = ["Tavik.cmd", "a.bmp", "link.txt"]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def small_job(job, listed=b"load a.bmp\r\n"):
    write(os.path.join(job, "Tavik.cmd"), CONTROL)
    write(os.path.join(job, "link.txt"), listed)
    write(os.path.join(job, "a.bmp"), SMALL)


def big_job(job, count=99, last=None):
    """`count` pictures of 2048 x 2048 at 8 bits (a run that writes for a
    while), then the bitmap `last`, if given."""
    big = bitmap(2048, 2048, 8, lambda x, y: (x ^ y) & 0xFF)
    write(os.path.join(job, "big.bmp"), big)
    write(os.path.join(job, "Tavik.cmd"), CONTROL)
    listed = b"load big.bmp\r\n" * count
    if last:
        write(os.path.join(job, last), SMALL)
        listed += b"load " + last.encode() + b"\r\n"
    write(os.path.join(job, "link.txt"), listed)


def signal_sender(number):
    def send(process, job):
        process.send_signal(number)  # taken when the process goes on
    return send


def swap_for_fifo(name):
    """Puts a FIFO in the place of a bitmap whose header was read: its
    second opening must not wait for a writer."""
    def swap(process, job):
        os.remove(os.path.join(job, name))
        os.mkfifo(os.path.join(job, name), 0o600)
    return swap


def shrink(name):
    """Cuts a bitmap short after its header was read: the output pass then
    has a message to give."""
    def cut(process, job):
        os.truncate(os.path.join(job, name), 60)
    return cut


# --- The rows -------------------------------------------------------------------
#
# build(job, outside) makes the job directory (and what lies outside it);
# `shell` runs in the job directory just before the program, in the shell
# that then becomes the program (so $$ is the program's process id).
# expect(job) gives (messages, names left in the job directory, Image.img or
# None when it need not be compared, exit code).

class Row:
    def __init__(self, name, build, expect, shell="", stderr="capture",
                 as_nobody=False, runs=1, while_writing=None):
        self.name = name
        self.build = build
        self.expect = expect
        self.shell = shell
        self.stderr = stderr
        self.as_nobody = as_nobody
        self.runs = runs
        # Called with the first process and the job directory once the
        # output's temporary file has appeared.
        self.while_writing = while_writing


def converted(extra=(), messages=()):
    """A run that writes the one small picture and leaves `extra` as they were."""
    return lambda job: (list(messages), sorted(JOB_FILES + ["Image.img"] + list(extra)),
                        SMALL_OUTPUT, 0)


def ended(messages, names=JOB_FILES):
    """A run that ends with its message(s) and writes nothing."""
    return lambda job: (messages(job) if callable(messages) else messages,
                        sorted(names), None, 0)


def planted_links(job, outside):
    small_job(job)
    write(os.path.join(outside, "profile"), b"keep me")
    write(os.path.join(outside, "victim"), b"keep me too")
    os.symlink(os.path.join(outside, "profile"), os.path.join(job, "Image.img.quendrix-tmp"))


def deep_job(job, outside):
    """A job 25 directories of 200 characters below `job`: a path longer
    than the system opens files by."""
    back = os.open(".", os.O_RDONLY)
    try:
        os.chdir(job)
        for _ in range(25):
            os.mkdir("d" * 200)
            os.chdir("d" * 200)
        small_job(".")
    finally:
        os.fchdir(back)
        os.close(back)


def fifo(path):
    os.mkfifo(path, 0o600)


def tavik_as(make):
    def build(job, outside):
        small_job(job)
        os.remove(os.path.join(job, "Tavik.cmd"))
        make(os.path.join(job, "Tavik.cmd"))
    return build


def sparse(size):
    def make(path):
        with open(path, "wb") as f:
            f.write(CONTROL)
            f.truncate(size)
    return make


def listing(listed):
    def build(job, outside):
        small_job(job, listed)
    return build


TABLE = [
    # The output while it is written: links under the names it uses are
    # never followed (the first name this run tries, a hard link under the
    # second, and the fixed name of older versions).
    Row("links-under-temporary-names", planted_links,
        converted(["Image.img.quendrix-tmp", "Image.img.quendrix-tmp-$-0",
                   "Image.img.quendrix-tmp-$-1"]),
        shell='ln -s "$OUTSIDE/profile" "Image.img.quendrix-tmp-$$-0" && '
              'ln "$OUTSIDE/victim" "Image.img.quendrix-tmp-$$-1"'),
    Row("output-is-a-link-outside",
        lambda job, outside: (planted_links(job, outside),
                              os.symlink(os.path.join(outside, "profile"),
                                         os.path.join(job, "Image.img"))),
        converted(["Image.img.quendrix-tmp"])),
    Row("output-is-a-directory",
        lambda job, outside: (small_job(job), os.mkdir(os.path.join(job, "Image.img"))),
        ended(lambda job: [output_delete(job + "/Image.img")], JOB_FILES + ["Image.img"])),
    # Tavik.cmd that cannot be read, whatever it is.
    Row("control-file-is-a-fifo", tavik_as(fifo), ended([CONTROL_READ])),
    Row("control-file-is-dev-zero", tavik_as(lambda p: os.symlink("/dev/zero", p)),
        ended([CONTROL_READ])),
    Row("control-file-is-a-directory", tavik_as(os.mkdir), ended([CONTROL_READ])),
    Row("control-file-sparse-4-gib", tavik_as(sparse(4 << 30)), ended([CONTROL_READ])),
    Row("control-file-one-byte-over-1-mib", tavik_as(sparse((1 << 20) + 1)),
        ended([CONTROL_READ])),
    Row("control-file-exactly-1-mib", tavik_as(sparse(1 << 20)), converted()),
    Row("control-file-dangling-link", tavik_as(lambda p: os.symlink("/nonexistent/x", p)),
        ended([NO_CONTROL])),
    Row("ctrlfile-longer-than-100",
        lambda job, outside: (small_job(job),
                              write(os.path.join(job, "Tavik.cmd"),
                                    b"[Convert]\r\nCtrlFile=" + b"n" * 100 + b"x\r\n"),
                              write(os.path.join(job, "n" * 100), b"load a.bmp\r\n")),
        ended([NO_LINK], JOB_FILES + ["n" * 100])),
    # The link definition file and the bitmaps: special files are refused
    # without waiting, and the job goes on.
    Row("link-definition-is-a-fifo",
        lambda job, outside: (small_job(job), os.remove(os.path.join(job, "link.txt")),
                              fifo(os.path.join(job, "link.txt"))),
        ended([definition_open("link.txt")])),
    Row("link-definition-is-dev-zero",
        lambda job, outside: (small_job(job), os.remove(os.path.join(job, "link.txt")),
                              os.symlink("/dev/zero", os.path.join(job, "link.txt"))),
        ended([definition_open("link.txt")])),
    Row("bitmaps-that-are-special-files",
        lambda job, outside: (small_job(job, b"load fifo.bmp\r\nload /dev/zero\r\n"
                                             b"load /dev/tty\r\nload a.bmp\r\n"),
                              fifo(os.path.join(job, "fifo.bmp"))),
        converted(["fifo.bmp"], [bitmap_open("fifo.bmp"), bitmap_open("/dev/zero"),
                                 bitmap_open("/dev/tty")])),
    Row("bitmap-swapped-for-a-fifo-while-writing",
        lambda job, outside: big_job(job, 98, "last.bmp"),
        lambda job: ([bitmap_read("last.bmp")],
                     ["Image.img", "Tavik.cmd", "big.bmp", "last.bmp", "link.txt"], "big", 0),
        while_writing=swap_for_fifo("last.bmp")),
    # The current directory and the standard descriptors.
    Row("deleted-current-directory", lambda job, outside: None,
        lambda job: ([NO_CWD], None, None, 0), shell='rmdir "$PWD"'),
    Row("current-directory-path-too-long", deep_job,
        lambda job: ([NO_CWD], ["d" * 200], None, 0),
        shell="exec /usr/bin/python3 -c 'import os, sys\n"
              "for _ in range(25): os.chdir(\"d\" * 200)\n"
              "os.execv(sys.argv[1], sys.argv[1:])' \"$0\""),
    Row("all-standard-descriptors-closed", listing(b"load missing.bmp\r\nload a.bmp\r\n"),
        converted(), shell="exec 0<&- 1>&- 2>&-", stderr="none"),
    # The output pass has a message to give (the last bitmap shrank after
    # its header was read) while standard error is closed: it must not end
    # up in the output.
    Row("closed-standard-error-and-a-message-while-writing",
        lambda job, outside: big_job(job, 98, "last.bmp"),
        lambda job: ([], ["Image.img", "Tavik.cmd", "big.bmp", "last.bmp", "link.txt"],
                     "big", 0),
        shell="exec 2>&-", stderr="none", while_writing=shrink("last.bmp")),
    Row("standard-error-a-closed-pipe", listing(b"load missing.bmp\r\nload a.bmp\r\n"),
        converted(), stderr="closed-pipe"),
    # Two runs at once: each writes its own file; Image.img is whole.
    Row("four-runs-at-once", lambda job, outside: big_job(job),
        lambda job: ([], ["Image.img", "Tavik.cmd", "big.bmp", "link.txt"], "big", 0),
        runs=4),
    # Interrupted while writing: the partial file goes with the program.
    *[Row(f"interrupted-by-{signal.Signals(s).name}", lambda job, outside: big_job(job),
          lambda job, s=s: ([], ["Tavik.cmd", "big.bmp", "link.txt"], None, -s),
          while_writing=signal_sender(s))
      for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)],
    # A directory the user may not write: an old Image.img that cannot be
    # deleted ends the job, and so does an output that cannot be created.
    Row("read-only-directory-with-old-output",
        lambda job, outside: (small_job(job), write(os.path.join(job, "Image.img"), b"old"),
                              os.chmod(job, 0o555)),
        lambda job: ([output_delete(job + "/Image.img")], sorted(JOB_FILES + ["Image.img"]),
                     b"old", 0),
        as_nobody=True),
    Row("read-only-directory",
        lambda job, outside: (small_job(job), os.chmod(job, 0o555)),
        ended(lambda job: [output_create(job + "/Image.img")]),
        as_nobody=True),
]


# --- Running --------------------------------------------------------------------

def snapshot(root, skip):
    """Every path below `root` except `skip`, with its kind and content."""
    result = {}
    for directory, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.join(directory, d) != skip]
        for name in dirs + files:
            path = os.path.join(directory, name)
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                content = "-> " + os.readlink(path)
            elif stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    content = f.read()
            else:
                content = stat.S_IFMT(info.st_mode)
            result[os.path.relpath(path, root)] = (content, info.st_mode, info.st_mtime_ns)
    return result


def start(program, job, row, stderr):
    shell = row.shell + " && " if row.shell else ""
    command = ["/bin/sh", "-c", shell + 'exec "$0"', program]
    if row.as_nobody and os.geteuid() == 0:
        command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
    env = dict(os.environ, OUTSIDE=os.path.join(os.path.dirname(job), "outside"))
    return subprocess.Popen(command, cwd=job, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=stderr,
                            start_new_session=True)


def run_row(program, row, scratch):
    """Runs one row; returns a list of what went wrong."""
    problems = []
    os.makedirs(scratch, mode=0o755, exist_ok=True)
    os.chmod(scratch, 0o755)
    root = os.path.join(scratch, row.name)
    job = os.path.join(root, "job")
    outside = os.path.join(root, "outside")
    os.makedirs(job)
    os.makedirs(outside)
    write(os.path.join(outside, "bystander"), b"untouched")
    os.chmod(root, 0o755)
    row.build(job, outside)
    before = snapshot(root, job)
    messages, names, image, code = row.expect(job)

    missed = False  # the writing was over before the row could act
    if row.stderr == "capture":
        stderr = subprocess.PIPE
    elif row.stderr == "closed-pipe":
        read_end, stderr = os.pipe()
        os.close(read_end)  # every write into the pipe fails with EPIPE
    else:
        stderr = subprocess.DEVNULL

    processes = [start(program, job, row, stderr) for _ in range(row.runs)]
    if row.stderr == "closed-pipe":
        os.close(stderr)
    if row.while_writing:
        # The process is stopped while its temporary file is there, so that
        # what the row does happens in the middle of the writing.
        deadline = time.monotonic() + TIME_LIMIT
        while processes[0].poll() is None and time.monotonic() < deadline:
            if temporary_files(job):
                processes[0].send_signal(signal.SIGSTOP)
                if temporary_files(job):
                    row.while_writing(processes[0], job)
                else:
                    missed = True
                processes[0].send_signal(signal.SIGCONT)
                break
            time.sleep(0.0005)
        else:
            missed = True
    outputs = []
    for process in processes:
        try:
            err = process.communicate(timeout=TIME_LIMIT)[1]
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            problems.append(f"still running after {TIME_LIMIT} s")
            continue
        outputs.append(err)
        if process.returncode != code:
            problems.append(f"exit code {process.returncode}, expected {code}")
    if row.stderr == "capture":
        for err in outputs:
            text = err.decode("utf-8", "replace").replace(job, "<job>")
            want = "".join(m.replace(job, "<job>") + "\n" for m in messages)
            if text != want:
                problems.append(f"messages:\n{text}expected:\n{want}")

    if names is not None:
        left = sorted(os.listdir(job))
        # A process id in a temporary name reads as $.
        pid_free = sorted(re.sub(r"^(Image\.img\.quendrix-tmp-)\d+-", r"\1$-", n) for n in left)
        if pid_free != sorted(names):
            problems.append(f"left in the job directory: {left}, expected {names}")
    if image == "big":
        problems += check_big_output(job)
    elif image is not None:
        try:
            with open(os.path.join(job, "Image.img"), "rb") as f:
                got = f.read()
            if got != image:
                problems.append(f"Image.img: {len(got)} bytes, not the {len(image)} expected")
        except OSError as error:
            problems.append(f"Image.img: {error}")
    if snapshot(root, job) != before:
        problems.append("something outside the job directory changed")
    return "missed" if missed else problems


def temporary_files(job):
    return [n for n in os.listdir(job) if n.startswith("Image.img.quendrix-tmp")]


def check_big_output(job):
    """Image.img of big_job: as many headers and equal blocks as big.bmp is
    listed (the bitmap listed last is cut short where it is listed), then the
    fill; nothing else."""
    block = 2048 * 256
    with open(os.path.join(job, "link.txt"), "rb") as f:
        count = f.read().count(b"big.bmp")
    try:
        with open(os.path.join(job, "Image.img"), "rb") as f:
            data = f.read()
    except OSError as error:
        return [f"Image.img: {error}"]
    length = count * (16 + block)
    if len(data) != length + 256 - length % 256:
        return [f"Image.img of {len(data)} bytes"]
    first = data[16:16 + block]
    for i in range(count):
        start_of = i * (16 + block)
        if (data[start_of:start_of + 16] != bytes([0x20, 0x48, 0x20, 0x48, 0, 1]) + bytes(10)
                or data[start_of + 16:start_of + 16 + block] != first):
            return [f"picture {i + 1} of Image.img differs from the first"]
    if first.count(0) == len(first):
        return ["the pictures of Image.img are blank"]
    if data[length:].count(0) != len(data) - length:
        return ["the fill of Image.img is not all zero"]
    return []


def main():
    program = os.path.abspath(sys.argv[1])
    can_switch_user = os.geteuid() != 0 or shutil.which("setpriv")
    scratch = os.path.realpath(tempfile.mkdtemp(prefix="quendrix-hostile-"))
    os.chmod(scratch, 0o755)
    # The program is run from a copy that any user may start.
    copy = os.path.join(scratch, "quendrix")
    shutil.copy(program, copy)
    os.chmod(copy, 0o755)
    failed = 0
    try:
        for row in TABLE:
            if row.as_nobody and not can_switch_user:
                print(f"SKIP {row.name}: setpriv is missing")
                continue
            for attempt in range(3):
                problems = run_row(copy, row, scratch + f"/{attempt}")
                if problems != "missed":
                    break
            else:
                problems = ["the writing was always over before the row could act"]
            print(("FAIL " if problems else "ok   ") + row.name)
            for problem in problems:
                print("     " + problem.replace("\n", "\n     "))
            failed += bool(problems)
    finally:
        for directory, dirs, _ in os.walk(scratch):
            for d in dirs:
                try:
                    os.chmod(os.path.join(directory, d), 0o755)
                except OSError:
                    pass  # a path too long to name: not read-only either
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{len(TABLE) - failed} of {len(TABLE)} rows hold")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
