#!/usr/bin/python3
"""Plays the window test game (tests/platform/linux/game) as a player would: starts its
own Xvfb, runs the game in a real window, and drives it with synthetic X input
(XTEST) and the messages a window manager sends (close, iconify, restore).

The game writes one log line per event its listeners receive and one per
frame's update; each step here waits for the lines it causes, or for frames
(bounded), so no step depends on fixed sleeps. A click and a key sent while
the game holds a frame before showing it reach their listeners before the
next frame's update.
At the end F12 makes the game compare every listener's record with what was
done here, and the window's close button must end the game with exit code 0.

Usage: window_input_test.py GAME_HOST_BINARY GAME_FOLDER
"""
import os
import shutil
import sys
import tempfile

from Xlib import X

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdriver import FRAME, Failure, Game, start_xvfb  # noqa: E402


def before_next_update(game, send, line):
    """Sends input while the game holds a frame before showing it: the
    listener that writes `line` runs before the next frame's update."""
    with game.hold() as held:
        send()
    game.wait(line)
    handled = game.handled_at(line, game.count(line))
    if handled != held:
        raise Failure('%r was handled after the update of frame %d; it came while frame %d was shown' %
                      (line, handled, held))


def play(game):
    game.find_window()
    ready = [l for l in game.lines() if l.startswith('ready ')][0]
    if ready != 'ready 960.0 640.0':
        raise Failure('the window opened at %s' % ready)

    # A click at window (100, 100): design (50, 270) in GL coordinates. Its
    # press comes while a frame is being shown.
    game.move(100, 100)
    game.wait('mouse move -1 50.0 270.0')
    before_next_update(game, lambda: game.button(1, True), 'mouse down 0 50.0 270.0')
    game.button(1, False)
    game.wait('mouse up 0 50.0 270.0')

    # A drag.
    game.move(200, 200)
    game.wait('mouse move -1 100.0 220.0')
    game.button(1, True)
    game.wait('mouse down 0 100.0 220.0')
    game.move(240, 260)
    game.wait('touch moved 0 120.0 190.0')
    game.move(300, 300)
    game.wait('touch moved 0 150.0 170.0')
    game.button(1, False)
    game.wait('touch ended 0 150.0 170.0')

    # Right and middle buttons, then one notch of the wheel each way.
    for number, engine in ((3, 1), (2, 2)):
        game.button(number, True)
        game.wait('mouse down %d 150.0 170.0' % engine)
        game.button(number, False)
        game.wait('mouse up %d 150.0 170.0' % engine)
    for number, amounts in ((4, '0.0 -1.0'), (5, '0.0 1.0'), (6, '1.0 0.0'), (7, '-1.0 0.0')):
        game.button(number, True)
        game.button(number, False)
        game.wait('mouse scroll -1 150.0 170.0 %s' % amounts)

    # A release outside the window ends the touch there.
    game.move(400, 400)
    game.wait('mouse move -1 200.0 120.0')
    game.button(1, True)
    game.wait('touch began 0 200.0 120.0')
    game.move(1000, 700)
    game.wait('mouse move -1 500.0 -30.0')
    game.button(1, False)
    game.wait('touch ended 0 500.0 -30.0')

    # Losing the focus mid-drag cancels the touch; the real release changes nothing.
    game.move(100, 500)
    game.wait('mouse move -1 50.0 70.0')
    game.button(1, True)
    game.wait('touch began 0 50.0 70.0')
    game.move(120, 500)
    game.wait('touch moved 0 60.0 70.0')
    game.root.set_input_focus(X.RevertToNone, X.CurrentTime)
    game.d.sync()
    game.wait('touch cancelled 0 60.0 70.0')
    game.wait('mouse up 0 60.0 70.0')
    game.button(1, False)
    game.focus()

    # Keys for keyboard listeners and the layer's keypad; the first press comes
    # while a frame is being shown.
    before_next_update(game, lambda: game.key('a', True), 'key pressed 124')
    game.key('a', False)
    game.wait('key released 124')
    for name, code in (('1', 77), ('F1', 47), ('Left', 26), ('Shift_L', 12), ('Return', 164),
                       ('Tab', 8), ('space', 59), ('Escape', 6), ('Menu', 18), ('F2', 48), ('BackSpace', 7),
                       ('b', 125)):
        game.tap_key(name, code)
    game.wait('keypad menuClicked')

    # The menu item, the ccui panel and the text field, clicked.
    for x, y, line in ((800, 240, 'menu activated'), (800, 400, 'panel 2'), (200, 560, 'field 0')):
        game.move(x, y)
        game.button(1, True)
        game.button(1, False)
        game.wait(line)
    # Keys typed into the text field: a, b, then c held until the server repeats it,
    # Backspace and Enter.
    for name, code, n in (('a', 124, 1), ('b', 125, 2)):
        game.tap_key(name, code)
        game.wait('field 2', n)
    game.key('c', True)
    game.wait('key pressed 126')
    game.wait('field 2', 4)  # the first c and at least one repeat, in later frames
    game.key('c', False)
    game.wait('key released 126')
    game.tap_key('BackSpace', 7)
    game.wait('field 3')
    game.tap_key('Return', 164)
    game.wait('field 1')
    game.tap_key('z', 149)  # no field takes it now

    # The edit box opens on the release of its click; Enter ends it.
    game.move(600, 560)
    game.button(1, True)
    game.button(1, False)
    game.wait('box began')
    game.tap_key('x', 147)
    game.wait('box changed', 1)
    game.tap_key('y', 148)
    game.wait('box changed', 2)
    game.tap_key('Return', 164)
    game.wait('box return')

    # The window grows to 1200 x 640: the frame follows, the 480 x 320 design
    # area stays, shown whole (SHOW_ALL) 120 pixels from the left edge.
    game.resize(1200, 640)
    game.tap_key('F3', 49)
    game.wait('view 1200.0 640.0 480.0 320.0 2')
    game.move(220, 100)
    game.wait('mouse move -1 50.0 270.0', 2)
    game.button(1, True)
    game.button(1, False)
    game.wait('mouse up 0 50.0 270.0', 2)

    # Frame sizes the window cannot take (not finite, or above the largest
    # viewport) are refused: the frame stays the window's, now and a frame later.
    game.tap_key('F4', 50)
    game.wait_text('refused ')
    game.wait_frame(game.frame() + 1)
    game.tap_key('F3', 49)
    game.wait('view 1200.0 640.0 480.0 320.0 2', 2)

    # Background and foreground: no frame runs while the window is iconified.
    # The X server sends the iconify before the keys after it. j's press, its
    # release and k's press reach the game in three polls, each sent once the
    # one before was handled: a game that ran frames would run one between
    # them (a frame's update lies between its start's poll and the one before
    # it is shown).
    game.tap_key('i', 132)
    game.wm_state(3)
    game.tap_key('j', 133)
    game.tap_key('k', 134)
    restored_after = game.frame()
    game.wm_state(1)
    game.wait_frame(restored_after + 1)
    game.tap_key('l', 135)

    game.key('F12', True)
    game.wait_text('RESULT ')
    game.key('F12', False)
    result = [l for l in game.lines() if l.startswith('RESULT ')]
    if result != ['RESULT PASS']:
        raise Failure('the game found: %s' % (result or ['no result']))

    # The close button ends the game with exit code 0.
    game.close()
    code = game.finish()
    if code != 0:
        raise Failure('the game ended with exit code %d' % code)


def main():
    binary, game_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix='window_input_')
    xvfb, disp_name = start_xvfb()
    game = None
    try:
        game = Game(binary, game_dir, disp_name, work, os.path.join(work, 'events.log'))
        play(game)
        print('window input: every listener received what was done')
        return 0
    except Failure as e:
        print('FAIL:', e)
        if game:
            print('--- events (frame lines left out)')
            print('\n'.join(l for l in game.lines() if not FRAME.match(l)))
        return 1
    finally:
        if game:
            tail = game.stop()[-3000:]
            if tail.strip():
                print('--- game output (tail)')
                print(tail)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
