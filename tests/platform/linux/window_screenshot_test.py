#!/usr/bin/python3
"""GAME_HOST_SCREENSHOT however the run ends: at the frame limit, when the
game calls endToLua, when Escape ends it, when the window is closed (in a
real window under an Xvfb of its own), and headless at the frame limit and
at endToLua. In every run the frame is kept once, at the run's end (one line
"GLContext: kept the last frame" in the game's output, where a copy at every
swap would give one line a frame), and the file shows the last frame the
game drew: each frame's colour says its number. Escape and the close also
come while the game holds a frame before showing it, so that the end is
seen once that frame is shown: the game then runs no update after it, and
the file shows that frame's scene, drawn once more.

Usage: window_screenshot_test.py GAME_HOST_BINARY
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdriver import TIMEOUT, Failure, Game, start_xvfb  # noqa: E402

# Frame n (the director's frame count) is drawn in the colour (n % 256,
# n // 256 % 256, 77); Escape or endToLua at frame END_AT (when set) ends
# the game.
GAME = """
local log = assert(io.open(os.getenv('WINDOW_TEST_LOG'), 'w'))
local function note(text) log:write(text, '\\n'); log:flush() end
local director = cc.Director:getInstance()
local scene = cc.Scene:create()
local layer = cc.LayerColor:create({ r = 0, g = 0, b = 77, a = 255 })
scene:addChild(layer)
director:runWithScene(scene)
local endAt = tonumber(os.getenv('END_AT') or '')
local frames = 0
director:getScheduler():scheduleScriptFunc(function()
  frames = director:getTotalFrames()
  layer:setColor({ r = frames % 256, g = math.floor(frames / 256) % 256, b = 77 })
  note('frame ' .. frames)
  if frames == 3 then note('ready') end
  if frames == endAt then director:endToLua() end
end, 0, false)
local EVENT_KEYBOARD_PRESSED, KEY_ESCAPE = 38, 6
local keys = cc.EventListenerKeyboard:create()
keys:registerScriptHandler(function(code)
  if code == KEY_ESCAPE then note('escape'); director:endToLua() end
end, EVENT_KEYBOARD_PRESSED)
director:getEventDispatcher():addEventListenerWithSceneGraphPriority(keys, scene)
"""

KEPT = 'GLContext: kept the last frame'


def first_pixel(path):
    """The (r, g, b) of the top left pixel of an 8-bit RGB or RGBA PNG file."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise Failure('%s is no PNG file' % path)
    at, idat, header = 8, b'', None
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], 'big')
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = body
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    channels = {2: 3, 6: 4}[header[9]]
    row = zlib.decompressobj().decompress(idat, 1 + channels)
    # Whatever the first row's filter, its first pixel is stored as it is.
    return tuple(row[1:4])


def colour_of(frame):
    return (frame % 256, frame // 256 % 256, 77)


def frames_drawn(lines):
    return [int(l.split()[1]) for l in lines if l.startswith('frame ')]


def check(what, out, lines, shot, code, last=None):
    """`last`: the frame whose update must be the run's last, when given."""
    if code != 0:
        raise Failure('%s: exit code %d' % (what, code))
    kept = [l for l in out.splitlines() if l.startswith(KEPT)]
    if len(kept) != 1:
        raise Failure('%s: the frame was kept %d times, not once at the end' % (what, len(kept)))
    drawn = frames_drawn(lines)
    if not drawn:
        raise Failure('%s: no frame was drawn' % what)
    if last is not None and drawn[-1] != last:
        raise Failure('%s: the game ended while frame %d was shown, but its last update was of frame %d' %
                      (what, last, drawn[-1]))
    got = first_pixel(shot)
    if got != colour_of(drawn[-1]):
        raise Failure('%s: the screenshot shows %s, the last frame (%d) was %s' %
                      (what, got, drawn[-1], colour_of(drawn[-1])))
    print('%s: frame %d saved, kept once' % (what, drawn[-1]))


def window_run(binary, game_dir, disp, work, what, settings, act):
    shot = os.path.join(work, 'shot.png')
    if os.path.exists(shot):
        os.remove(shot)
    log = os.path.join(work, 'game.log')
    if os.path.exists(log):
        os.remove(log)
    settings = dict(settings, GAME_HOST_DT='0.016', GAME_HOST_SCREENSHOT=shot)
    game = Game(binary, game_dir, disp, work, log_path=log, settings=settings)
    try:
        last = act(game) if act else None
        code = game.finish()
    finally:
        out = game.stop()
    check(what, out, game.lines(), shot, code, last)


def until_ready(game):
    game.find_window(lambda lines: 'ready' in lines)


def escape(game):
    until_ready(game)
    press_escape(game)


def close(game):
    until_ready(game)
    game.close()


def while_shown(end):
    """The end sent while the game holds a frame before showing it; gives
    that frame's number."""
    def act(game):
        until_ready(game)
        with game.hold() as held:
            end(game)
        return held
    return act


def press_escape(game):
    game.focus()
    game.key('Escape', True)
    game.key('Escape', False)


def headless_run(binary, game_dir, work, what, settings):
    shot = os.path.join(work, 'shot.png')
    log = os.path.join(work, 'game.log')
    env = dict(os.environ, GAME_HOST_HEADLESS='1', GAME_HOST_DT='0.016', GAME_HOST_SCREENSHOT=shot,
               WINDOW_TEST_LOG=log, ASAN_OPTIONS='detect_leaks=0', **settings)
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)
    run = subprocess.run([binary], cwd=game_dir, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=TIMEOUT * 3, text=True, errors='replace')
    with open(log) as f:
        lines = [l.rstrip('\n') for l in f]
    check(what, run.stdout, lines, shot, run.returncode)


def main():
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix='window_screenshot_')
    game_dir = os.path.join(work, 'game')
    os.makedirs(game_dir)
    with open(os.path.join(game_dir, 'mainEntry.lua'), 'w') as f:
        f.write(GAME)
    xvfb, disp = start_xvfb()
    many = '1000000'
    try:
        headless_run(binary, game_dir, work, 'headless, the frame limit', {'GAME_HOST_FRAMES': '12'})
        headless_run(binary, game_dir, work, 'headless, endToLua', {'GAME_HOST_FRAMES': many, 'END_AT': '9'})
        window_run(binary, game_dir, disp, work, 'window, the frame limit', {'GAME_HOST_FRAMES': '12'}, None)
        window_run(binary, game_dir, disp, work, 'window, endToLua', {'GAME_HOST_FRAMES': many, 'END_AT': '9'}, None)
        window_run(binary, game_dir, disp, work, 'window, Escape', {'GAME_HOST_FRAMES': many}, escape)
        window_run(binary, game_dir, disp, work, 'window, closed', {'GAME_HOST_FRAMES': many}, close)
        window_run(binary, game_dir, disp, work, 'window, Escape while a frame is shown', {'GAME_HOST_FRAMES': many},
                   while_shown(press_escape))
        window_run(binary, game_dir, disp, work, 'window, closed while a frame is shown', {'GAME_HOST_FRAMES': many},
                   while_shown(lambda game: game.close()))
        return 0
    except Failure as e:
        print('FAIL:', e)
        return 1
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
