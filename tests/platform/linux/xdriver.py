"""Shared by the window tests: an Xvfb of their own, the game-host in a real
window on it, synthetic X input through XTEST, the messages a window manager
sends (close, iconify, restore), and pictures of the screen.

The tests wait by frames, never for a fixed time: a game writes a line
"frame N" (N its director's frame count) in each frame's update, and the
test build's game holds a frame before showing it while the test asks
(Game.hold), so that input sent then reaches the game while a frame is
being shown.
"""
import contextlib
import os
import re
import subprocess
import time

from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import xtest

TIMEOUT = 60.0  # seconds for any one wait: a bound, never a pause (a loaded core starts the sanitizer build slowly)


FRAME = re.compile(r'^frame \d+$')


class Failure(Exception):
    pass


def start_xvfb():
    """An Xvfb on a free display number (it writes the number it took)."""
    read, write = os.pipe()
    # A held key starts repeating after 1.5 s (a tap is far shorter), every 0.1 s.
    proc = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x800x24', '-nolisten', 'tcp',
                             '-ardelay', '1500', '-arinterval', '100'],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b''
    deadline = time.time() + TIMEOUT
    while not number.endswith(b'\n') and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        proc.kill()
        raise Failure('Xvfb did not start')
    return proc, ':' + number.decode().strip()


class Picture:
    """The pixels of a picture of the screen, 32 bits each (blue, green, red)."""

    def __init__(self, data, width):
        self.data, self.width = data, width

    def pixel(self, x, y):
        """(r, g, b) at (x, y) of the picture, y down."""
        at = (y * self.width + x) * 4
        b, g, r = self.data[at:at + 3]
        return (r, g, b)


class Game:
    """The game-host in GAME_DIR under the display, its output in WORK/out.txt.
    Its log is the file at log_path (the game's own output when none is given)."""

    def __init__(self, binary, game_dir, disp_name, work, log_path=None, settings=None):
        """settings: GAME_HOST_ settings the run is given (none by default)."""
        self.log_path = log_path or os.path.join(work, 'out.txt')
        self.out_path = os.path.join(work, 'out.txt')
        self.hold_path = os.path.join(work, 'hold')
        self.out = open(self.out_path, 'wb')
        self._read, self._lines, self._partial = 0, [], b''
        env = dict(os.environ, DISPLAY=disp_name, WINDOW_TEST_LOG=self.log_path,
                   GAME_HOST_TEST_SWAP_HOLD=self.hold_path)
        for name in ('GAME_HOST_HEADLESS', 'GAME_HOST_FRAMES', 'GAME_HOST_DT', 'GAME_HOST_SCREENSHOT', 'WAYLAND_DISPLAY'):
            env.pop(name, None)
        env['ASAN_OPTIONS'] = 'detect_leaks=0'
        env.update(settings or {})
        self.d = xdisplay.Display(disp_name)
        self.root = self.d.screen().root
        # The pointer waits outside the window-to-be, so only the steps below move it over the game.
        xtest.fake_input(self.d, X.MotionNotify, x=1279, y=799)
        self.d.sync()
        self.proc = subprocess.Popen([binary], cwd=game_dir, env=env, stdout=self.out, stderr=subprocess.STDOUT)
        self.window = None
        self.origin = (0, 0)

    def lines(self):
        """The log's complete lines so far (read on from where the last call stopped)."""
        try:
            with open(self.log_path, 'rb') as f:
                f.seek(self._read)
                data = f.read()
        except FileNotFoundError:
            return list(self._lines)
        self._read += len(data)
        *complete, self._partial = (self._partial + data).split(b'\n')
        self._lines.extend(line.decode('utf-8', 'replace') for line in complete)
        return list(self._lines)

    # ------------------------------------------------------------ frames
    def frame(self):
        """The last frame whose update the log shows (0 before the first)."""
        for line in reversed(self.lines()):
            if FRAME.match(line):
                return int(line.split()[1])
        return 0

    def wait_frame(self, number):
        """Waits until the log shows the update of frame `number` (or a later one)."""
        deadline = time.time() + TIMEOUT
        while self.frame() < number:
            if self.proc.poll() is not None:
                raise Failure('the game ended early waiting for frame %d' % number)
            if time.time() > deadline:
                raise Failure('timed out waiting for frame %d (at frame %d)' % (number, self.frame()))
            time.sleep(0.01)

    @contextlib.contextmanager
    def hold(self):
        """Holds the game before it shows its next frame; gives that frame's
        number. Input sent in the block reaches the game while the frame is
        being shown; leaving the block lets the game go on."""
        with open(self.hold_path, 'w'):
            pass
        try:
            deadline = time.time() + TIMEOUT
            while True:
                with open(self.hold_path) as f:
                    text = f.read()
                if text.endswith('\n'):
                    break
                if self.proc.poll() is not None:
                    raise Failure('the game ended before it held a frame')
                if time.time() > deadline:
                    raise Failure('the game held no frame (a build without the test seams?)')
                time.sleep(0.005)
            yield int(text)
            # Whatever the block sent is in the game's queue before it goes on.
            self.d.sync()
        finally:
            os.remove(self.hold_path)

    def handled_at(self, line, count=1):
        """The frame in whose update the log last showed a frame before the
        `count`-th line equal to `line`: the handler that wrote it ran after
        that frame's update and before the next one's."""
        frame, seen = 0, 0
        for l in self.lines():
            if FRAME.match(l):
                frame = int(l.split()[1])
            elif l == line:
                seen += 1
                if seen == count:
                    return frame
        raise Failure('the log has no %r (x%d)' % (line, count))

    def wait(self, what, count=1):
        """Waits until the log holds `count` lines equal to `what`."""
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            if sum(1 for line in self.lines() if line == what) >= count:
                return
            if self.proc.poll() is not None:
                raise Failure('the game ended early waiting for %r' % what)
            time.sleep(0.01)
        raise Failure('timed out waiting for %r (x%d); log tail: %s' % (what, count, self.lines()[-8:]))

    def wait_text(self, text):
        """Waits until a line of the log holds the text."""
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            if any(text in line for line in self.lines()):
                return
            if self.proc.poll() is not None:
                raise Failure('the game ended early waiting for %r' % text)
            time.sleep(0.01)
        raise Failure('timed out waiting for %r; log tail: %s' % (text, self.lines()[-8:]))

    def find_window(self, ready=lambda lines: any(l.startswith("ready ") for l in lines)):
        """The game's window, once it is mapped and the game said it is ready."""
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            for child in self.root.query_tree().children:
                try:
                    if child.get_wm_name() == 'game-host' and child.get_attributes().map_state == X.IsViewable:
                        self.window = child
                except Exception:
                    continue
            if self.window and ready(self.lines()):
                break
            if self.proc.poll() is not None:
                raise Failure('the game ended before its window was ready')
            time.sleep(0.02)
        if not self.window:
            raise Failure('no game window appeared')
        self.focus()
        self.locate()

    def locate(self):
        c = self.window.translate_coords(self.root, 0, 0)
        self.origin = (c.x, c.y)

    def focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()

    # ------------------------------------------------------------ input
    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=self.origin[0] + x, y=self.origin[1] + y)
        self.d.sync()

    def button(self, number, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, number)
        self.d.sync()

    def keycode(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise Failure('the X server has no key %s' % name)
        return code

    def key(self, name, down):
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, self.keycode(name))
        self.d.sync()

    def count(self, line):
        return sum(1 for l in self.lines() if l == line)

    def tap_key(self, name, code):
        """Presses and releases a key, waiting for each of the two new events."""
        for down, what in ((True, 'key pressed %d' % code), (False, 'key released %d' % code)):
            n = self.count(what) + 1
            self.key(name, down)
            self.wait(what, n)

    # ------------------------------------------------------------ window manager
    def wm_state(self, state):
        """Sets WM_STATE as a window manager does when it iconifies (3) or restores (1)."""
        atom = self.d.intern_atom('WM_STATE')
        self.window.change_property(atom, atom, 32, [state, 0])
        self.d.sync()

    def close(self):
        protocols = self.d.intern_atom('WM_PROTOCOLS')
        delete = self.d.intern_atom('WM_DELETE_WINDOW')
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event)
        self.d.sync()

    def resize(self, width, height):
        self.window.configure(width=width, height=height)
        self.d.sync()

    def picture(self, x, y, width, height):
        """One picture of the screen over a rectangle of the window (the X
        server answers the request at once, so it shows one window image)."""
        image = self.root.get_image(self.origin[0] + x, self.origin[1] + y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Picture(image.data, width)

    def shot(self, x, y, width, height):
        """The screen's pixels over a rectangle of the window, as rows of (r, g, b)."""
        picture = self.picture(x, y, width, height)
        return [[picture.pixel(col, row) for col in range(width)] for row in range(height)]

    def finish(self):
        """Waits for the game to end; its exit code."""
        try:
            return self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure('the game did not end')

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        with open(self.out_path, errors='replace') as f:
            return f.read()
