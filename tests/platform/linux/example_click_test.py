#!/usr/bin/python3
"""The example game under Xvfb, played with the mouse: a click on the first
box turns it around, as pictures of the screen show (the box drifts one way,
then the other), and Escape ends the game with exit code 0.

The example runs from its own entry script, unchanged; the entry this test
gives the game host runs it, then adds what the test reads beside it: the
frame number painted in the window's bottom right corner (a marker the
example does not have), and a line for each touch the example's listener
asks about, with the frame after whose update it came. So each picture says
which frame it shows, and the direction after the click is read only from
pictures of frames after the one whose turn it was. The clock steps by a
fixed 1/128 s a frame, so the box moves by about a pixel a frame.

Usage: example_click_test.py GAME_HOST_BINARY EXAMPLE_FOLDER
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdriver import TIMEOUT, Failure, Game, start_xvfb  # noqa: E402

BOX_1 = (220, 60, 80)  # the first box's colour
ROW = 640 - 150  # the window row through its centre (GL y 150)
BITS, SIDE = 16, 4  # the marker: 16 squares of 4 x 4 pixels, the lowest bit on the left
MARKER_X, MARKER_Y = 960 - BITS * SIDE, 640 - SIDE  # its top left corner in the window

ENTRY = """
local example = assert(os.getenv('EXAMPLE_DIR'))
package.path = example .. '/src/?.lua;' .. package.path
dofile(example .. '/mainEntry.lua')
local game = package.loaded.game
local director = cc.Director:getInstance()

-- The frame number in the bottom right corner: white squares for set bits.
local marker = cc.Node:create()
local squares = {}
for bit = 1, %(bits)d do
  local square = cc.Sprite:create()
  square:setTextureRect({ x = 0, y = 0, width = %(side)d, height = %(side)d })
  square:setAnchorPoint({ x = 0, y = 0 })
  square:setPosition(%(x)d + (bit - 1) * %(side)d, 0)
  marker:addChild(square)
  squares[bit] = square
end
director:setNotificationNode(marker)
director:getScheduler():scheduleScriptFunc(function()
  local n = director:getTotalFrames()
  for bit = 1, %(bits)d do
    local on = n %% 2 == 1
    n = math.floor(n / 2)
    local c = on and 255 or 0
    squares[bit]:setColor({ r = c, g = c, b = c })
  end
end, 0, false)

local touched = game.touched
game.touched = function(point)
  local hit = touched(point)
  release_print(string.format('touch %%s after frame %%d', hit and 'hit' or 'missed', director:getTotalFrames()))
  return hit
end
""" % {'bits': BITS, 'side': SIDE, 'x': MARKER_X}


def look(game):
    """(frame, x): the frame a picture shows and the centre of the first box
    in it (window pixels, None when the box is not seen). One picture holds
    the box's row and the marker."""
    picture = game.picture(0, ROW, 960, 640 - ROW)
    frame = 0
    for bit in range(BITS):
        if picture.pixel(MARKER_X + bit * SIDE + SIDE // 2, MARKER_Y - ROW + SIDE // 2)[1] > 127:
            frame |= 1 << bit
    xs = [x for x in range(960) if all(abs(a - b) <= 2 for a, b in zip(picture.pixel(x, 0), BOX_1))]
    if len(xs) < 50:  # the box is 60 pixels wide
        return frame, None
    return frame, (min(xs) + max(xs)) / 2


def direction(game, after):
    """+1 when the first box moves right, -1 when it moves left, from two
    pictures of frames after `after` that show it in different places (bounded)."""
    first = None
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        frame, x = look(game)
        if x is not None and frame > after:
            if first and frame > first[0] and x != first[1]:
                return 1 if x > first[1] else -1
            first = first or (frame, x)
        time.sleep(0.005)
    raise Failure('the first box is not moving on the screen after frame %d (first seen: %s)' % (after, first))


def touches(game):
    return [l for l in game.lines() if l.startswith('[LUA-print] touch ')]


def click_box(game):
    """Clicks the first box where the latest picture shows it, again when the
    box has moved away by the time the click arrives; the frame after whose
    update the hit came."""
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        _, x = look(game)
        if x is None or not 150 < x < 810:
            time.sleep(0.005)
            continue
        seen = len(touches(game))
        game.move(int(x), ROW)
        game.button(1, True)
        game.button(1, False)
        while len(touches(game)) == seen:
            if game.proc.poll() is not None or time.time() > deadline:
                raise Failure('the click reached no touch listener')
            time.sleep(0.005)
        answer = touches(game)[seen].split()
        if answer[2] == 'hit':
            game.wait_text('hello: box 1 turned around')
            return int(answer[-1])
    raise Failure('no click hit the first box')


def play(game):
    game.find_window(lambda lines: any('hello: three boxes on their way' in l for l in lines))
    # Wait until the box is seen away from the edges, where it turns by itself.
    deadline = time.time() + TIMEOUT
    while True:
        _, x = look(game)
        if x and 150 < x < 810:
            break
        if time.time() > deadline:
            raise Failure('the first box never showed away from the edges (%s)' % (x,))
        time.sleep(0.02)
    before = direction(game, look(game)[0])
    turned = click_box(game)
    if direction(game, turned) != -before:
        raise Failure('the first box did not turn around on the screen after frame %d' % turned)
    game.focus()
    game.key('Escape', True)
    game.key('Escape', False)
    code = game.finish()
    if code != 0:
        raise Failure('Escape ended the game with exit code %d' % code)
    if not any('hello: goodbye' in l for l in game.lines()):
        raise Failure('the game did not end through its keyboard listener')


def main():
    binary, example = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix='example_click_')
    entry = os.path.join(work, 'game')
    os.makedirs(entry)
    with open(os.path.join(entry, 'mainEntry.lua'), 'w') as f:
        f.write(ENTRY)
    xvfb, disp_name = start_xvfb()
    game = None
    try:
        game = Game(binary, entry, disp_name, work, settings={'EXAMPLE_DIR': example, 'GAME_HOST_DT': '0.0078125'})
        play(game)
        print('example: a click turned the first box around and Escape ended the game')
        return 0
    except Failure as e:
        print('FAIL:', e)
        return 1
    finally:
        if game:
            tail = game.stop()[-3000:]
            print('--- game output (tail)')
            print(tail)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
