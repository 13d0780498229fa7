#!/usr/bin/python3
"""The example game under Xvfb, played with the mouse: a click on the first
box turns it around, as pictures of the screen show (the box drifts one way,
then the other), and Escape ends the game with exit code 0.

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


def box_1_centre(game):
    """The centre of the first box in window pixels, or None when it is not seen.
    One row of the screen is read, so the picture is taken in a moment."""
    row = game.shot(0, ROW, 960, 1)[0]
    xs = [x for x, colour in enumerate(row) if all(abs(a - b) <= 2 for a, b in zip(colour, BOX_1))]
    if len(xs) < 50:  # the box is 60 pixels wide
        return None
    return (min(xs) + max(xs)) / 2, ROW


def direction(game):
    """+1 when the first box moves right, -1 when it moves left, from pictures
    taken until it has moved (bounded)."""
    first = box_1_centre(game)
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        time.sleep(0.05)
        second = box_1_centre(game)
        if first and second and second[0] != first[0]:
            return 1 if second[0] > first[0] else -1
        first = first or second
    raise Failure('the first box is not moving on the screen')


def play(game):
    game.find_window(lambda lines: any('hello: three boxes on their way' in l for l in lines))
    # Wait until the box is seen away from the edges, where it turns by itself.
    deadline = time.time() + TIMEOUT
    while True:
        centre = box_1_centre(game)
        if centre and 150 < centre[0] < 810:
            break
        if time.time() > deadline:
            raise Failure('the first box never showed away from the edges (%s)' % (centre,))
        time.sleep(0.02)
    before = direction(game)
    x, y = box_1_centre(game)
    game.move(int(x), int(y))
    game.button(1, True)
    game.button(1, False)
    game.wait_text('hello: box 1 turned around')
    if direction(game) != -before:
        raise Failure('the first box did not turn around on the screen')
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
    xvfb, disp_name = start_xvfb()
    game = None
    try:
        game = Game(binary, example, disp_name, work)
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
